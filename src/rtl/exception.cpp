// SPDX-License-Identifier: MIT
#include "rtl/exception.h"

namespace rtl {

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    // Without the cast, a final UTF-8 byte could be negative where char is signed, and get no
    // point.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

} // namespace rtl
