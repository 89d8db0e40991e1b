// SPDX-License-Identifier: MIT
#include "forms/locale/localesep.h"

#include "calc/convert.h"

#include <cstdlib>
#include <string>

// localesep.js: the browser language's decimal symbol as UTF-8, malloc'ed.
extern "C" char* nodnok_intl_decimal_symbol();

namespace forms {

char LocaleDecimalSeparator()
{
    char* bytes = nodnok_intl_decimal_symbol();
    const std::string symbol(bytes);
    std::free(bytes);
    return calc::DecimalSeparatorFromSymbol(symbol);
}

} // namespace forms
