// SPDX-License-Identifier: MIT
// What the form's window asks of the application (defined with it): its window and icon, and
// the main form's minimising, which is the application's.
#pragma once

#include "forms/win32/winapi.h"

namespace forms::win32 {

HWND ApplicationHandle();
HICON ApplicationIcon();
void Minimize();

} // namespace forms::win32
