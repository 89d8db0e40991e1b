// SPDX-License-Identifier: MIT
#include "calc/errors.h"

namespace calc {

std::string_view KindName(const rtl::Exception& error) noexcept
{
    // Most derived first: EDivByZero is also an EIntError.
    if (dynamic_cast<const EConvertError*>(&error))
        return "EConvertError";
    if (dynamic_cast<const EDivByZero*>(&error))
        return "EDivByZero";
    if (dynamic_cast<const EIntOverflow*>(&error))
        return "EIntOverflow";
    if (dynamic_cast<const EIntError*>(&error))
        return "EIntError";
    return "Exception";
}

} // namespace calc
