// SPDX-License-Identifier: MIT
#include "forms/qt/picture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace forms {

namespace {

// BMP and PNG are read by Qt's own handlers. Unless told the format and told not to look
// further, Qt first loads every image plugin installed to ask whether it knows the data.
const char* BuiltInFormat(const QByteArray& data)
{
    if (data.startsWith("BM"))
        return "BMP";
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return "PNG";
    return nullptr;
}

} // namespace

QPixmap ReadPicture(const QString& path)
{
    QFile file(path);
    QPixmap picture;
    if (!file.open(QIODevice::ReadOnly))
        return picture;
    QByteArray data = file.readAll();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const char* format = BuiltInFormat(data);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format == nullptr);
    const QImage image = reader.read();
    if (!image.isNull())
        picture = QPixmap::fromImage(image);
    return picture;
}

} // namespace forms
