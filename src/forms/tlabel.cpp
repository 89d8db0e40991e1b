// SPDX-License-Identifier: MIT
// Labels keep their left and top when they size themselves, and never wrap: a result longer
// than its box is cut at the box's edge.
#include "forms/tlabel.h"

#include "forms/accessibility.h"

#include <QEvent>

namespace forms {

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    InstallAccessibleInterfaces();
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
    const QString before = text();
    setText(caption);
    AdjustBounds();
    AnnounceCaption(this, before);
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
