// SPDX-License-Identifier: MIT
// What the check must refuse: the runtime library asking the window layer for the separator.
#include "rtl/localesep.h"
#include "forms/tapplication.h"

namespace rtl {

char LocaleDecimalSeparator()
{
    return forms::Application->DecimalSeparator();
}

} // namespace rtl
