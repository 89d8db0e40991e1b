// SPDX-License-Identifier: MIT
// Window texts are UTF-8 on this platform; Qt holds them as UTF-16.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace forms {

inline QString FromWindowText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToWindowText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace forms
