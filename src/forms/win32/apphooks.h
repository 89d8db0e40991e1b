// SPDX-License-Identifier: MIT
// What the form's window asks of the application (defined with it): its window and icon, the
// session's end, a change of the locale, and the main form's minimising, which is the
// application's.
#pragma once

#include "forms/win32/text.h"

namespace forms {
class TForm;
}

namespace forms::win32 {

HWND ApplicationHandle();
HICON ApplicationIcon();
// The program agrees to the session's end and halts, with the same end as after a close.
[[noreturn]] void EndSession();
void LocaleChanged();
void Minimize();
bool IsMainForm(const TForm& form);
// The form may close: the main form's close is the application's end, another form hides.
void CloseForm(TForm& form);

} // namespace forms::win32
