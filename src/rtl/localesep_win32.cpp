// SPDX-License-Identifier: MIT
#include "rtl/localesep.h"

#include <windows.h>

namespace rtl {

char LocaleDecimalSeparator()
{
    // The symbol in the ANSI code page, at most three characters; only its first one counts,
    // and a non-ASCII byte there gives the point as on Linux.
    char symbol[5] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol, sizeof symbol) == 0)
        return '.';
    return DecimalSeparatorFromSymbol({symbol, symbol[0] == '\0' ? 0u : 1u});
}

} // namespace rtl
