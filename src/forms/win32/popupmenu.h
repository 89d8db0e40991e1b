// SPDX-License-Identifier: MIT
// The popup menus of the controls.
#pragma once

#include "forms/tcontrols.h"
#include "forms/win32/winapi.h"

#include <vector>

namespace forms::win32 {

// Shows the items at the mouse pointer (or where the keyboard's request put it), over the window
// of the control, and runs the chosen one's handler.
void ShowPopupMenu(HWND over, const std::vector<TMenuItem>& items);

// A context-menu request from the keyboard (WM_CONTEXTMENU with no position) on the control of
// the window from: if the control names a KeyboardPopupTarget, runs that one's OnContextPopup
// with its menu under it, and is true.
bool RunKeyboardPopup(HWND from);

} // namespace forms::win32
