// SPDX-License-Identifier: MIT
#include "forms/qt/tformwindow.h"

#include <QApplication>
#include <QShortcutEvent>

namespace forms {

TFormWindow::TFormWindow()
{
    // With no window manager to take Alt+F4, the window closes itself on it; with one, the
    // manager's own binding sees the key first and asks for the same close.
    close_key_id_ = grabShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), Qt::WindowShortcut);
    ApplyColor();
}

void TFormWindow::SetColor(TColor color)
{
    color_ = color;
    ApplyColor();
}

void TFormWindow::SetStoredPosition(int left, int top)
{
    left_ = left;
    top_ = top;
}

void TFormWindow::ApplyColor()
{
    QPalette own = palette();
    own.setColor(QPalette::Window,
                 QApplication::palette().color(color_ == clBtnFace ? QPalette::Button : QPalette::Base));
    setPalette(own);
}

bool TFormWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(event)->shortcutId() == close_key_id_) {
        close();
        return true;
    }
    return QWidget::event(event);
}

} // namespace forms
