// SPDX-License-Identifier: MIT
#include "forms/qt/popupmenu.h"

#include "forms/dispatch.h"
#include "forms/qt/text.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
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
    // The menu is a child of the widget, so it goes with the widget if that dies first; otherwise
    // closing deletes it.
    auto* menu = new QMenu(&over);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (TMenuItem& item : items) {
        QAction* action = menu->addAction(FromWindowText(item.Caption));
        action->setEnabled(item.Enabled);
        // Each handler moves into its own connection and lives as long as the menu, since the
        // items are gone when this call returns.
        QObject::connect(action, &QAction::triggered, menu,
                         [handler = std::move(item.OnClick)] { RunHandler(handler); });
    }
    menu->popup(request_at.value_or(QCursor::pos()));
}

bool RunContextPopup(TControl& control, QContextMenuEvent& event)
{
    TControl* target = &control;
    // Null when no target is set or the target is not a widget; the request then stays with the
    // control it came to.
    auto* target_widget = dynamic_cast<QWidget*>(control.KeyboardPopupTarget);
    if (event.reason() == QContextMenuEvent::Keyboard && target_widget != nullptr)
        target = control.KeyboardPopupTarget;
    if (!target->OnContextPopup)
        return false;
    event.accept();
    // From the keyboard on another control: under the control whose menu it is.
    request_at =
        target == &control ? event.globalPos() : target_widget->mapToGlobal(QPoint(0, target_widget->height()));
    RunHandler([target] { target->OnContextPopup(target); });
    // Cleared so that a menu opened later, outside a request, appears at the mouse pointer and not
    // at this old point.
    request_at.reset();
    return true;
}

bool IsContextMenuKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier;
}

} // namespace forms
