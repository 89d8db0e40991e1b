// SPDX-License-Identifier: MIT
#include "forms/win32/picture.h"

#include <cstdint>

namespace forms::win32 {

namespace {

// Finds data embedded in the program and decodes uncompressed BMP bytes into rows of COLORREF, top
// row first. ResourceBytes and ReadBmp are independent steps that each answer nullopt when they
// cannot deliver. Le reads the little-endian fields and checks no bounds, so its caller must know
// the bytes are there.
std::uint32_t Le(std::string_view bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

} // namespace

// The view points at the module's own resource memory: nothing is copied or to be freed, and it
// lasts while the module is loaded.
std::optional<std::string_view> ResourceBytes(const char* name)
{
    HRSRC found = FindResourceA(Instance(), name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (found == nullptr)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(Instance(), found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return std::nullopt;
    return std::string_view(static_cast<const char*>(bytes), SizeofResource(Instance(), found));
}

std::optional<Picture> ReadBmp(std::string_view bytes)
{
    // 54 bytes are the file header's 14 and the info header's 40, which cover the fixed fields
    // read below.
    if (bytes.size() < 54 || bytes.substr(0, 2) != "BM")
        return std::nullopt;
    const std::uint32_t offset = Le(bytes, 10, 4);
    const std::uint32_t header = Le(bytes, 14, 4);
    const auto width = static_cast<std::int32_t>(Le(bytes, 18, 4));
    const auto raw_height = static_cast<std::int32_t>(Le(bytes, 22, 4));
    const std::uint32_t bits = Le(bytes, 28, 2);
    const std::uint32_t compression = Le(bytes, 30, 4);
    std::uint32_t colours = Le(bytes, 46, 4);
    if (header < 40 || width <= 0 || raw_height == 0 || compression != 0 || width > 1024 || raw_height > 1024
        || raw_height < -1024 || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return std::nullopt;
    const bool bottom_up = raw_height > 0;
    const int height = bottom_up ? raw_height : -raw_height;
    // Zero stands for a full palette: 256 entries at 8 bits.
    if (bits <= 8 && colours == 0)
        colours = 1u << bits;
    const std::size_t palette_at = 14 + header;
    if (bits <= 8 && palette_at + 4 * colours > bytes.size())
        return std::nullopt;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 15 bytes, stored as 16.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    if (offset + stride * static_cast<std::size_t>(height) > bytes.size())
        return std::nullopt;

    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // A positive height means the bottom row is stored first: of 3 rows, y = 0 reads stored
        // row 2.
        const std::size_t row = offset + stride * static_cast<std::size_t>(bottom_up ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            COLORREF colour = 0;
            const auto ux = static_cast<std::size_t>(x);
            if (bits == 24) {
                const std::size_t at = row + 3 * ux;
                colour = RGB(Le(bytes, at + 2, 1), Le(bytes, at + 1, 1), Le(bytes, at, 1));
            } else {
                const std::size_t bit = ux * bits;
                const auto byte = static_cast<unsigned char>(bytes[row + bit / 8]);
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 1 shifts by 0 and
                // takes the low half.
                const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index >= colours)
                    return std::nullopt;
                const std::size_t at = palette_at + 4 * index;
                colour = RGB(Le(bytes, at + 2, 1), Le(bytes, at + 1, 1), Le(bytes, at, 1));
            }
            picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + ux] = colour;
        }
    }
    // The bottom-left pixel names the transparent colour.
    picture.transparent = picture.pixels[static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(width)];
    return picture;
}

} // namespace forms::win32
