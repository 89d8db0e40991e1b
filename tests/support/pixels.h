// SPDX-License-Identifier: MIT
// Where a colour, or anything but a background, lies in a grabbed picture of a widget.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>
#include <vector>

// Visits every pixel of an area of the image (the whole image by default).
inline void ForEachPixel(const QImage& image, const std::function<void(int x, int y, const QColor&)>& visit,
                         QRect area = {})
{
    area = area.isNull() ? image.rect() : area & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            visit(x, y, image.pixelColor(x, y));
    }
}

// The bounding box of the pixels for which `match` holds; empty if none.
inline QRect PixelBounds(const QImage& image, const std::function<bool(const QColor&)>& match)
{
    QRect bounds;
    ForEachPixel(image, [&](int x, int y, const QColor& pixel) {
        if (match(pixel))
            bounds |= QRect(x, y, 1, 1);
    });
    return bounds;
}

// The colours of an area's pixels that are not its background.
inline std::vector<QColor> Ink(const QImage& image, const QRect& area, const QColor& background)
{
    std::vector<QColor> ink;
    ForEachPixel(
        image,
        [&](int, int, const QColor& pixel) {
            if (pixel != background)
                ink.push_back(pixel);
        },
        area);
    return ink;
}

// The bounding box of the pixels of one colour.
inline QRect Bounds(const QImage& image, const QColor& colour)
{
    return PixelBounds(image, [&colour](const QColor& pixel) { return pixel == colour; });
}

// The bounding box of what is drawn over a plain background.
inline QRect InkBounds(const QImage& image, const QColor& background)
{
    return PixelBounds(image, [&background](const QColor& pixel) { return pixel != background; });
}

inline bool Contains(const QImage& image, const QColor& colour)
{
    return !Bounds(image, colour).isEmpty();
}
