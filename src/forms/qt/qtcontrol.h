// SPDX-License-Identifier: MIT
// What every control of this backend does alike: a Qt widget that is also one of the program's
// controls, named by its object name, with its context-menu requests and popup menus.
#pragma once

#include "forms/qt/popupmenu.h"
#include "forms/qt/text.h"
#include "forms/tcontrols.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

#include <string>
#include <vector>

namespace forms {

template <class Widget, class Control>
class QtControl : public Widget, public Control {
public:
    using Widget::Widget;

    std::string Name() const override { return ToWindowText(this->objectName()); }
    void PopupMenu(std::vector<TMenuItem> items) override { ShowPopupMenu(*this, std::move(items)); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (!RunContextPopup(*this, *event))
            Widget::contextMenuEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!IsContextMenuKey(*event)) {
            Widget::keyPressEvent(event);
            return;
        }
        // The request the Menu key makes, at the same place.
        const QPoint centre = this->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, this->mapToGlobal(centre));
        contextMenuEvent(&request);
        event->accept();
    }
};

} // namespace forms
