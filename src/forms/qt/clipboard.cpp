// SPDX-License-Identifier: MIT
#include "forms/backend.h"
#include "forms/qt/text.h"

#include <QClipboard>
#include <QGuiApplication>

namespace forms::backend {

// Converts the text to Qt's string form and makes it the clipboard's new content.
void SetClipboardText(std::string_view text)
{
    QGuiApplication::clipboard()->setText(FromWindowText(text));
}

} // namespace forms::backend
