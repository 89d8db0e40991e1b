// SPDX-License-Identifier: MIT
// The decimal separator of the user's locale, read one way for the window and the command-line
// tool alike, so both write the same least common multiple.
#pragma once

namespace forms {

// The system locale's decimal symbol as one character; the point when it has none that fits.
// QLocale::system() follows LC_ALL, LC_NUMERIC and LANG, and needs no generated C locales.
// On Windows it is the user locale's LOCALE_SDECIMAL, by the same rule.
char LocaleDecimalSeparator();

} // namespace forms
