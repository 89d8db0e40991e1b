// SPDX-License-Identifier: MIT
// Keyboard entry selects the whole text and a click does not; QLineEdit already behaves so for
// Tab, Shift+Tab and the arrow-key moves, which all arrive as tab-focus changes.
#include "forms/tedit.h"

#include <limits>

namespace forms {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    // Typed texts have no length limit of their own; a long text is simply not a valid number.
    setMaxLength(std::numeric_limits<int>::max());
}

std::string TEdit::Text() const
{
    const QByteArray bytes = text().toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace forms
