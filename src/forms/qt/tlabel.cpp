// SPDX-License-Identifier: MIT
// Labels keep their left and top when they size themselves, and never wrap: a result longer
// than its box is cut at the box's edge.
#include "forms/qt/tlabel.h"

#include "forms/qt/text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>

namespace forms {

namespace {

// Qt's own interface for a label shows its caption only as the name, and hides it once the label
// has an accessible name of its own, as the result boxes have: then a screen reader could not
// read the result at all. Here the caption is the value wherever the name does not say it already.
class TLabelAccessible : public QAccessibleWidget {
public:
    explicit TLabelAccessible(QtLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* label = static_cast<const QtLabel*>(widget());
        switch (t) {
        case QAccessible::Name:
            return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
        case QAccessible::Value:
            return label->accessibleName().isEmpty() || label->accessibleName() == label->text() ? QString()
                                                                                                 : label->text();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
};

QAccessibleInterface* LabelInterface(const QString& class_name, QObject* object)
{
    if (class_name != QLatin1String(QtLabel::staticMetaObject.className()))
        return nullptr;
    return new TLabelAccessible(static_cast<QtLabel*>(object));
}

} // namespace

QtLabel::QtLabel(QWidget* parent) : QtControl(parent)
{
    // Only a function pointer added to a list; nothing is loaded until something asks.
    static const bool registered = (QAccessible::installFactory(LabelInterface), true);
    (void)registered;
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
}

void QtLabel::SetAutoSize(bool on)
{
    auto_size_ = on;
    AdjustBounds();
}

std::string QtLabel::Caption() const
{
    return ToWindowText(text());
}

void QtLabel::SetHint(std::string_view hint)
{
    setToolTip(FromWindowText(hint));
}

void QtLabel::SetCaption(std::string_view utf8)
{
    const QString caption = FromWindowText(utf8);
    if (caption == text())
        return;
    setText(caption);
    AdjustBounds();
    QAccessibleValueChangeEvent announce(this, caption);
    QAccessible::updateAccessibility(&announce);
}

void QtLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
}

void QtLabel::AdjustBounds()
{
    if (auto_size_)
        resize(sizeHint());
}

} // namespace forms
