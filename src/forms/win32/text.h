// SPDX-License-Identifier: MIT
// Texts of the model and of the program's source are UTF-8; window texts are the ANSI code
// page's bytes; everything shown goes through the W functions as UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace forms::win32 {

std::wstring WideFromUtf8(std::string_view utf8);
std::wstring WideFromAnsi(std::string_view ansi);
std::string Utf8FromWide(std::wstring_view wide);

} // namespace forms::win32
