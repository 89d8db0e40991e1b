// SPDX-License-Identifier: MIT
// What every control of this backend does alike: a Qt widget that is also one of the program's
// controls, named by its object name, with its popup menus. Its input goes to the interaction
// layer through its window's translation (forms/qt/input.h).
#pragma once

#include "forms/qt/popupmenu.h"
#include "forms/qt/text.h"
#include "forms/tcontrols.h"

#include <string>
#include <vector>

namespace forms {

template <class Widget, class Control>
class QtControl : public Widget, public Control {
public:
    using Widget::Widget;

    std::string Name() const override { return ToWindowText(this->objectName()); }
    void PopupMenu(std::vector<TMenuItem> items) override { ShowPopupMenu(*this, std::move(items)); }
};

} // namespace forms
