// SPDX-License-Identifier: MIT
// Keyboard entry selects the whole text and a click does not; QLineEdit already behaves so for
// Tab, Shift+Tab and the arrow-key moves, which all arrive as tab-focus changes.
#include "forms/qt/tedit.h"

#include "forms/qt/popupmenu.h"
#include "forms/qt/text.h"

#include <limits>

namespace forms {

QtEdit::QtEdit(QWidget* parent) : QLineEdit(parent)
{
    // Typed texts have no length limit of their own; a long text is simply not a valid number.
    setMaxLength(std::numeric_limits<int>::max());
}

std::string QtEdit::Name() const
{
    return ToWindowText(objectName());
}

void QtEdit::PopupMenu(std::vector<TMenuItem> items)
{
    ShowPopupMenu(*this, std::move(items));
}

std::string QtEdit::Text() const
{
    return ToWindowText(text());
}

void QtEdit::SetText(std::string_view text)
{
    setText(FromWindowText(text));
}

void QtEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (!RunContextPopup(*this, *event))
        QLineEdit::contextMenuEvent(event);
}

} // namespace forms
