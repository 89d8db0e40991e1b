// SPDX-License-Identifier: MIT
#include "forms/locale/localesep.h"

#include "calc/convert.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

// The browser's language: its number format's decimal part, as UTF-8 (malloc'ed; freed below).
EM_JS(char*, nodnok_intl_decimal_symbol, (), {
    let symbol = "";
    try {
        const part = new Intl.NumberFormat().formatToParts(1.5).find(p => p.type === "decimal");
        symbol = part ? part.value : "";
    } catch (e) {
        symbol = "";
    }
    const size = lengthBytesUTF8(symbol) + 1;
    const bytes = _malloc(size);
    stringToUTF8(symbol, bytes, size);
    return bytes;
});

namespace forms {

char LocaleDecimalSeparator()
{
    char* bytes = nodnok_intl_decimal_symbol();
    const std::string symbol(bytes);
    std::free(bytes);
    return calc::DecimalSeparatorFromSymbol(symbol);
}

} // namespace forms
