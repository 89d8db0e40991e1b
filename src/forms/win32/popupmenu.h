// SPDX-License-Identifier: MIT
// The popup menus of the controls.
#pragma once

#include "forms/tcontrols.h"
#include "forms/win32/winapi.h"

#include <vector>

namespace forms::win32 {

// Shows the items at the mouse pointer, over the window of the control, and runs the chosen one's
// handler.
void ShowPopupMenu(HWND over, const std::vector<TMenuItem>& items);

} // namespace forms::win32
