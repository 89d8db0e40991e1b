// SPDX-License-Identifier: MIT
// The popup menus of the controls.
#pragma once

#include "forms/tcontrols.h"
#include "forms/win32/winapi.h"

#include <vector>

namespace forms::win32 {

// Shows the items over the window of the control where the interaction layer puts the menu (under
// a control, or at the mouse pointer), tells the layer when it has closed, and runs the chosen
// one's handler.
void ShowPopupMenu(HWND over, const std::vector<TMenuItem>& items);

} // namespace forms::win32
