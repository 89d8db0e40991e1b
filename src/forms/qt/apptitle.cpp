// SPDX-License-Identifier: MIT
// The title's case rule on this platform: the file name's bytes decoded as the file system's
// encoding, as Qt decodes it, and Unicode's lower case after the first character.
#include "forms/backend.h"
#include "forms/qt/text.h"

#include <QFile>

namespace forms::backend {

std::string TitleCase(std::string_view base)
{
    const QString name = QFile::decodeName(QByteArray(base.data(), static_cast<qsizetype>(base.size())));
    if (name.isEmpty())
        return {};
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return ToWindowText(name.left(first) + name.mid(first).toLower());
}

} // namespace forms::backend
