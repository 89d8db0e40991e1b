// SPDX-License-Identifier: MIT
// The error a form description can fail with: missing, unreadable, or not matching the form
// class it is read into. It is an error of the runtime library's kind so the start-up box shows it.
#pragma once

#include "rtl/exception.h"

namespace forms {

class EReadError : public rtl::Exception {
    using rtl::Exception::Exception;
};

} // namespace forms
