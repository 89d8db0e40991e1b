// SPDX-License-Identifier: MIT
#include "forms/qt/popupmenu.h"

#include "forms/dispatch.h"
#include "forms/interaction.h"
#include "forms/qt/text.h"
#include "forms/qt/tformwindow.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace forms {

// Builds a one-shot QMenu from the items, moving each handler into its action's connection so that
// it outlives this call, which returns with the menu still open.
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
    // Null if the window is no TFormWindow or is destroyed before the menu hides; the layer is
    // then told nothing.
    QPointer<TFormWindow> window = qobject_cast<TFormWindow*>(over.window());
    QObject::connect(menu, &QMenu::aboutToHide, menu, [window] {
        if (window != nullptr)
            input::MenuClosed(*window);
    });
    // For a control 20 pixels high the menu opens at its local (0, 20), the lower left corner.
    const auto* under = dynamic_cast<QWidget*>(input::CurrentMenuPlace().under);
    menu->popup(under != nullptr ? under->mapToGlobal(QPoint(0, under->height())) : QCursor::pos());
}

} // namespace forms
