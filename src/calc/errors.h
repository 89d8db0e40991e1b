// SPDX-License-Identifier: MIT
// The error kinds a command can end with. Each carries the English message the user reads;
// the error box adds the closing point (see rtl::ErrorBoxText).
//
//   rtl::Exception
//   ├── EConvertError          "'12a' is not a valid integer value"
//   └── EIntError
//       ├── EDivByZero         "Division by zero"
//       └── EIntOverflow       "Integer overflow"
#pragma once

#include "rtl/exception.h"

#include <string_view>

namespace calc {

class EConvertError : public rtl::Exception {
    using rtl::Exception::Exception;
};
class EIntError : public rtl::Exception {
    using rtl::Exception::Exception;
};
class EDivByZero : public EIntError {
    using EIntError::EIntError;
};
class EIntOverflow : public EIntError {
    using EIntError::EIntError;
};

// The class name of the most derived kind ("EConvertError", ...), for tools that report the kind
// next to the message. "Exception" for the base or an unknown kind.
std::string_view KindName(const rtl::Exception& error) noexcept;

} // namespace calc
