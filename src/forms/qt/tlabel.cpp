// SPDX-License-Identifier: MIT
// Labels keep their left and top when they size themselves, and never wrap: a result longer
// than its box is cut at the box's edge.
#include "forms/qt/tlabel.h"

#include "forms/qt/accessibility.h"
#include "forms/qt/text.h"

#include <QEvent>

#include <utility>

namespace forms {

QtLabel::QtLabel(QWidget* parent) : QtControl(parent)
{
    InstallAccessibleInterfaces();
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

void QtLabel::ShowCaption(std::string_view utf8)
{
    before_ = text();
    setText(FromWindowText(utf8));
    AdjustBounds();
}

void QtLabel::Announce()
{
    AnnounceCaption(this, std::exchange(before_, text()));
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
