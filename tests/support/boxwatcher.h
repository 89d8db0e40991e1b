// SPDX-License-Identifier: MIT
// Records every modal message box the code under test shows and dismisses it with a real click
// on its first button, so a test can run a command that ends in a box and look at the box after.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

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
};

// What a box shows and how it stands, read the moment it is seen.
inline ShownBox DescribeBox(QMessageBox* box)
{
    ShownBox seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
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

private:
    void Check()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box->property("seen_by_test").toBool())
            return;
        box->setProperty("seen_by_test", true);
        boxes.push_back(DescribeBox(box));
        const QList<QAbstractButton*> buttons = box->buttons();
        if (buttons.isEmpty())
            box->reject();
        else
            QTest::mouseClick(buttons.first(), Qt::LeftButton);
    }

    QTimer timer_;
};
