// SPDX-License-Identifier: MIT
// The popup menus and context-menu requests of the controls, and the clipboard.
#pragma once

#include "forms/tcontrols.h"

#include <vector>

class QContextMenuEvent;
class QWidget;

namespace forms {

// Shows the items over the control without blocking, at the point of the context-menu request
// being handled, else at the mouse pointer; gone once it closes.
void ShowPopupMenu(QWidget& over, std::vector<TMenuItem> items);

// A control's context-menu request: runs its OnContextPopup and takes the event if it has one;
// false if it has none, and the widget's own menu, if any, is shown instead.
bool RunContextPopup(TControl& control, QContextMenuEvent& event);

} // namespace forms
