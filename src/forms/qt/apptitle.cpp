// SPDX-License-Identifier: MIT
#include "forms/qt/apptitle.h"

#include "forms/qt/text.h"
#include "forms/title.h"

#include <QFile>

namespace forms {

std::string TitleFromPath(std::string_view path)
{
    // The file name's bytes in the file system's encoding, as Qt decodes it.
    const std::string_view base = TitleBase(path, "/");
    const QString name = QFile::decodeName(QByteArray(base.data(), static_cast<qsizetype>(base.size())));
    if (name.isEmpty())
        return {};
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return ToWindowText(name.left(first) + name.mid(first).toLower());
}

} // namespace forms
