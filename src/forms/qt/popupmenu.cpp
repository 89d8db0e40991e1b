// SPDX-License-Identifier: MIT
#include "forms/qt/popupmenu.h"

#include "forms/dispatch.h"
#include "forms/qt/text.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QWidget>

#include <optional>

namespace forms {

namespace {

// Where the request being handled asked for its menu; none outside a request.
std::optional<QPoint> request_at;

} // namespace

void ShowPopupMenu(QWidget& over, std::vector<TMenuItem> items)
{
    auto* menu = new QMenu(&over);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (TMenuItem& item : items) {
        QAction* action = menu->addAction(FromWindowText(item.Caption));
        action->setEnabled(item.Enabled);
        QObject::connect(action, &QAction::triggered, menu,
                         [handler = std::move(item.OnClick)] { RunHandler(handler); });
    }
    menu->popup(request_at.value_or(QCursor::pos()));
}

bool RunContextPopup(TControl& control, QContextMenuEvent& event)
{
    if (!control.OnContextPopup)
        return false;
    event.accept();
    request_at = event.globalPos();
    RunHandler([&control] { control.OnContextPopup(&control); });
    request_at.reset();
    return true;
}

} // namespace forms
