// SPDX-License-Identifier: MIT
// The program's own resources: the description's bytes and the buttons' pictures.
#pragma once

#include "forms/win32/text.h"

#include <optional>
#include <string_view>
#include <vector>

namespace forms::win32 {

// The bytes of an RCDATA resource of the exe; nullopt if there is none.
std::optional<std::string_view> ResourceBytes(const char* name);

// A picture as colours, top row first, with the colour that lets the face show through: the
// bottom-left pixel's.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF transparent = 0;
};

// Reads an uncompressed 1-, 4-, 8- or 24-bit .bmp file's bytes; nullopt if they are not one.
std::optional<Picture> ReadBmp(std::string_view bytes);

} // namespace forms::win32
