// SPDX-License-Identifier: MIT
// Records every modal message box the code under test shows and dismisses it with a real click
// on its first button, so a test can run a command that ends in a box and look at the box after.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <functional>
#include <vector>

struct ShownBox {
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QPointer<QWidget> owner;
    bool modal = false;
    int open_boxes = 0; // message boxes visible when this one was seen, itself included
    // Where it stood: the box with its frame, the screen's available area, the OK button.
    QRect frame, available, button;
    bool button_visible = false;
    bool button_uncovered = false; // a click at the button's centre reaches the button
    // On the screen too: the box's inside, the stop icon, and the text, in its label or its view.
    QRect inside, icon_area, text_area;
    bool icon_shown = false;
    // The text shown in a scrolling view instead of the label, one line a block; empty if none.
    QStringList view_lines;
    int view_text_width = 0;       // the room a line has in it
    bool view_reaches_end = false; // scrolled to its end, the last character is in sight
};

// What a box shows and how it stands, read the moment it is seen.
inline ShownBox DescribeBox(QMessageBox* box)
{
    ShownBox seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    if (auto* view = box->findChild<QPlainTextEdit*>(QStringLiteral("nodnok_msgbox_text"))) {
        seen.view_lines = view->toPlainText().split(QLatin1Char('\n'));
        seen.text = seen.view_lines.join(QString());
        seen.view_text_width = view->viewport()->width() - 2 * static_cast<int>(view->document()->documentMargin());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QTextCursor end(view->document());
        end.movePosition(QTextCursor::End);
        seen.view_reaches_end = view->viewport()->rect().contains(view->cursorRect(end));
    }
    seen.frame = box->frameGeometry();
    seen.available = box->screen()->availableGeometry();
    const auto on_screen = [](const QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    };
    seen.inside = on_screen(box);
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        seen.button = on_screen(ok);
        seen.button_visible = ok->isVisible();
        seen.button_uncovered = box->childAt(ok->mapTo(box, ok->rect().center())) == ok;
    }
    if (auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
        seen.icon_area = on_screen(icon);
        seen.icon_shown = icon->isVisible() && !icon->pixmap().isNull();
    }
    if (auto* view = box->findChild<QPlainTextEdit*>(QStringLiteral("nodnok_msgbox_text")))
        seen.text_area = on_screen(view);
    else if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        seen.text_area = on_screen(label);
    seen.format = box->textFormat();
    seen.icon = box->icon();
    for (QAbstractButton* button : box->buttons())
        seen.buttons << button->text();
    seen.owner = box->parentWidget();
    seen.modal = box->isModal();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible())
            ++seen.open_boxes;
    }
    return seen;
}

class BoxWatcher : public QObject {
public:
    BoxWatcher()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Check(); });
        timer_.start();
    }

    std::vector<ShownBox> boxes;
    // Runs on each box as it is seen, before it is dismissed.
    std::function<void(QMessageBox*)> look;

private:
    void Check()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box->property("seen_by_test").toBool())
            return;
        box->setProperty("seen_by_test", true);
        boxes.push_back(DescribeBox(box));
        if (look)
            look(box);
        const QList<QAbstractButton*> buttons = box->buttons();
        if (buttons.isEmpty())
            box->reject();
        else
            QTest::mouseClick(buttons.first(), Qt::LeftButton);
    }

    QTimer timer_;
};
