// SPDX-License-Identifier: MIT
// The popup menus and context-menu requests of the controls, and the clipboard.
#pragma once

#include "forms/tcontrols.h"

#include <vector>

class QContextMenuEvent;
class QKeyEvent;
class QWidget;

namespace forms {

// Shows the items over the control without blocking, at the point of the context-menu request
// being handled, else at the mouse pointer; gone once it closes.
void ShowPopupMenu(QWidget& over, std::vector<TMenuItem> items);

// A control's context-menu request: runs its OnContextPopup and takes the event if it has one;
// false if it has none, and the widget's own menu, if any, is shown instead.
// From the keyboard on a control whose KeyboardPopupTarget is set, the target's instead.
bool RunContextPopup(TControl& control, QContextMenuEvent& event);

// Shift+F10, which asks for the focused control's context menu as the Menu key does; Qt turns
// only the Menu key into a context-menu request.
bool IsContextMenuKey(const QKeyEvent& event);

} // namespace forms
