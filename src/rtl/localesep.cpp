// SPDX-License-Identifier: MIT
#include "rtl/localesep.h"

namespace rtl {

char DecimalSeparatorFromSymbol(std::string_view symbol) noexcept
{
    // The cast matters where char is signed: byte 0xD9 would otherwise be negative and pass.
    if (symbol.size() == 1 && static_cast<unsigned char>(symbol[0]) < 0x80)
        return symbol[0];
    return '.';
}

} // namespace rtl
