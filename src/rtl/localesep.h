// SPDX-License-Identifier: MIT
// The decimal separator of the user's locale, read one way for the window and the command-line
// tool alike, so both write the same least common multiple. Each platform reads the locale's
// symbol its own way (localesep_<platform>.cpp); which character that symbol stands for is
// decided once, below.
#pragma once

#include <string_view>

namespace rtl {

// The system locale's decimal symbol as one character; the point when it has none that fits.
// With Qt, QLocale::system() follows LC_ALL, LC_NUMERIC and LANG, and needs no generated C
// locales; on Windows it is the user locale's LOCALE_SDECIMAL.
char LocaleDecimalSeparator();

// The separator a locale's decimal symbol (UTF-8) stands for: the symbol if it is one ASCII
// character, else the point.  "," -> ','   "" -> '.'   "٫" (two bytes) -> '.'
char DecimalSeparatorFromSymbol(std::string_view symbol) noexcept;

} // namespace rtl
