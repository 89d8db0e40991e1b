// SPDX-License-Identifier: MIT
// Labels keep their left and top when they size themselves, and never wrap: a result longer
// than its box is cut at the box's edge.
#include "forms/tlabel.h"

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
    explicit TLabelAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* label = static_cast<const TLabel*>(widget());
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
    if (class_name != QLatin1String(TLabel::staticMetaObject.className()))
        return nullptr;
    return new TLabelAccessible(static_cast<TLabel*>(object));
}

} // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent)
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

void TLabel::SetAutoSize(bool on)
{
    auto_size_ = on;
    AdjustBounds();
}

void TLabel::SetCaption(std::string_view utf8)
{
    const QString caption = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (caption == text())
        return;
    setText(caption);
    AdjustBounds();
    QAccessibleValueChangeEvent announce(this, caption);
    QAccessible::updateAccessibility(&announce);
}

void TLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
}

void TLabel::AdjustBounds()
{
    if (auto_size_)
        resize(sizeHint());
}

} // namespace forms
