// SPDX-License-Identifier: MIT
// The application title from the executable's path. Every platform shares the cutting; the
// lower-casing of all but the first character is the platform's own, in its text encoding.
#pragma once

#include <string>
#include <string_view>

namespace forms {

// What follows the last of the separators ("/" on Linux, "\\" on Windows), cut at its first
// point. "C:\\Apps\\GCD.EXE" -> "GCD", "/opt/my.calc.exe" -> "my", "calc" -> "calc".
std::string_view TitleBase(std::string_view path, std::string_view separators);

// The application title of an executable's path on this platform: its TitleBase with every
// character after the first lower-cased, in UTF-8. Defined with the application object, as it
// asks the backend for the platform's separators and case rule.
std::string TitleFromPath(std::string_view path);

} // namespace forms
