// SPDX-License-Identifier: MIT
// What the check must refuse: the core taking the separator from the window layer.
#include "calc/convert.h"
#include "forms/tapplication.h"

#include <cstdint>
#include <string>

std::string ShownLcm(std::int64_t value)
{
    return calc::FormatLcm(value, forms::Application->DecimalSeparator());
}
