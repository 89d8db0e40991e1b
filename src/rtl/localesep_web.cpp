// SPDX-License-Identifier: MIT
#include "rtl/localesep.h"

#include <cstdlib>
#include <string>

// localesep.js: the browser language's decimal symbol as UTF-8, malloc'ed.
extern "C" char* nodnok_intl_decimal_symbol();

namespace rtl {

char LocaleDecimalSeparator()
{
    char* bytes = nodnok_intl_decimal_symbol();
    const std::string symbol(bytes);
    std::free(bytes);
    return DecimalSeparatorFromSymbol(symbol);
}

} // namespace rtl
