// SPDX-License-Identifier: MIT
// The popup menus of the controls.
#pragma once

#include "forms/tcontrols.h"

#include <vector>

class QWidget;

namespace forms {

// Shows the items over the control without blocking, where the interaction layer says
// (input::CurrentMenuPlace: under a control, else at the pointer); gone once it closes, which it
// tells the layer.
void ShowPopupMenu(QWidget& over, std::vector<TMenuItem> items);

} // namespace forms
