// SPDX-License-Identifier: MIT
// The error a form description can fail with: missing, unreadable, or not matching the form
// class it is read into. It is an error of the runtime library's kind so the start-up box shows it.
#pragma once

#include "rtl/exception.h"

#include <initializer_list>
#include <string_view>

namespace forms {

class EReadError : public rtl::Exception {
    using rtl::Exception::Exception;
};

// Throws EReadError with the parts joined. Out of line and cold: a reading that fails is the only
// one that puts its sentence together, and the readings that do not carry none of that work.
[[noreturn]] void ThrowReadError(std::initializer_list<std::string_view> parts);

} // namespace forms
