// SPDX-License-Identifier: MIT
#include "forms/localesep.h"

#include "calc/convert.h"

#include <windows.h>

namespace forms {

// Passes the user's decimal symbol to calc without the terminator Windows counts, or as an empty
// symbol on failure.
char LocaleDecimalSeparator()
{
    char symbol[8] = {};
    const int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol, sizeof symbol);
    return calc::DecimalSeparatorFromSymbol({symbol, length > 0 ? static_cast<std::size_t>(length - 1) : 0});
}

} // namespace forms
