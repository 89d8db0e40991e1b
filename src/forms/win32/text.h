// SPDX-License-Identifier: MIT
// Every text of the model, of the program's source and of the window is UTF-8 here; everything
// shown or read goes through the W functions as UTF-16, so no text passes the ANSI code page.
#pragma once

#include "forms/win32/winapi.h"

#include <string>
#include <string_view>

namespace forms::win32 {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
// A window's whole text, read as UTF-16: the ANSI reading would pass it through the code page's
// best-fit mapping, which makes a full-width digit a digit and a letter the code page lacks a "?".
std::wstring WideWindowText(HWND handle);

} // namespace forms::win32
