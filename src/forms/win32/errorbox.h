// SPDX-License-Identifier: MIT
// The message boxes: the error box and the start-up failure's box, with the stop icon and one OK
// button, whose text is always whole and readable inside the screen's work area.
#pragma once

#include "forms/dispatch.h"
#include "forms/win32/text.h"
#include "forms/win32/winapi.h"

#include <string>

namespace forms::win32 {

// The error box's text as it is shown, in UTF-16, with the typed text between the isolate marks
// where the shared rule sets it apart.
std::wstring DisplayText(const ErrorBoxDisplay& display);

// Shows the box modal over owner (none: over nothing) and returns once it is dismissed. The
// system's message box where the text fits it; it cannot break a word wider than itself nor
// scroll, so a longer text (a long paste quoted in a conversion message) gets a box of the same
// parts (caption, stop icon, text, one OK button, the same owner and modality) whose text wraps
// anywhere and scrolls within the work area.
void ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption);

} // namespace forms::win32
