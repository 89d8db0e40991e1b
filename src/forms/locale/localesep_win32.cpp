// SPDX-License-Identifier: MIT
#include "forms/locale/localesep.h"

#include "calc/convert.h"

#include <windows.h>

namespace forms {

char LocaleDecimalSeparator()
{
    // The symbol in the ANSI code page, at most three characters; only its first one counts,
    // and a non-ASCII byte there gives the point as on Linux.
    char symbol[5] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol, sizeof symbol) == 0) return '.';
    return calc::DecimalSeparatorFromSymbol({symbol, symbol[0] == '\0' ? 0u : 1u});
}

} // namespace forms
