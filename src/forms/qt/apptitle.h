// SPDX-License-Identifier: MIT
// The application title from the executable's path on this platform.
#pragma once

#include <string>
#include <string_view>

namespace forms {

// The file name after the last '/', cut at its first point, every character after the first in
// lower case; UTF-8. "/usr/bin/GCD.EXE" -> "Gcd".
std::string TitleFromPath(std::string_view path);

} // namespace forms
