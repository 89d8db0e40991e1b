// SPDX-License-Identifier: MIT
// What the form's window asks of the application (defined with it): its window and icon, and
// the main form's minimising and closing, which are the application's.
#pragma once

#include "forms/win32/text.h"

namespace forms {
class TForm;
}

namespace forms::win32 {

HWND ApplicationHandle();
HICON ApplicationIcon();
void Minimize();
bool IsMainForm(const TForm& form);
// The form may close: the main form's close is the application's end, another form hides.
void CloseForm(TForm& form);

} // namespace forms::win32
