// SPDX-License-Identifier: MIT
// The application title from the executable's path. Both platforms share the cutting; the
// lower-casing of all but the first character is the platform's own, in its text encoding.
#pragma once

#include <string_view>

namespace forms {

// What follows the last of the separators ("/" on Linux, "\\" on Windows), cut at its first
// point. "C:\\Apps\\GCD.EXE" -> "GCD", "/opt/my.calc.exe" -> "my", "nodnok" -> "nodnok".
std::string_view TitleBase(std::string_view path, std::string_view separators);

} // namespace forms
