// SPDX-License-Identifier: MIT
// What the check must refuse: the runtime library writing a number with the core's conversion.
#include "rtl/exception.h"
#include "calc/convert.h"

#include <string>

std::string RangeMessage(int value)
{
    return "Range check error at " + calc::IntToStr(value);
}
