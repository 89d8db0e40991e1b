// SPDX-License-Identifier: MIT
// Keyboard entry selects the whole text and a click does not; QLineEdit already behaves so for
// Tab, Shift+Tab and the arrow-key moves, which all arrive as tab-focus changes.
#include "forms/qt/tedit.h"

#include "forms/qt/text.h"

#include <limits>

namespace forms {

QtEdit::QtEdit(QWidget* parent) : QtControl(parent)
{
    // Typed texts have no length limit of their own; a long text is simply not a valid number.
    setMaxLength(std::numeric_limits<int>::max());
}

std::string QtEdit::Text() const
{
    return ToWindowText(text());
}

} // namespace forms
