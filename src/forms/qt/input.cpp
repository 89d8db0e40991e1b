// SPDX-License-Identifier: MIT
// What the interaction layer asks of Qt: the focus moved, an edit's text selected, a button drawn
// pressed.
#include "forms/backend.h"
#include "forms/qt/tbitbtn.h"
#include "forms/qt/tedit.h"

#include <QWidget>

namespace forms::backend {

void Focus(TControl& control)
{
    // A keyboard focus reason would have QLineEdit select its text by itself: the layer says when.
    if (auto* widget = dynamic_cast<QWidget*>(&control))
        widget->setFocus(Qt::OtherFocusReason);
}

void SelectAll(TEdit& edit)
{
    if (auto* line = dynamic_cast<QtEdit*>(&edit))
        line->selectAll();
}

void ShowPressed(TBitBtn& button, bool down)
{
    if (auto* qt = dynamic_cast<QtBitBtn*>(&button))
        qt->setDown(down);
}

} // namespace forms::backend
