// SPDX-License-Identifier: MIT
// The error a form description can fail with: missing, unreadable, or not matching the form
// class it is read into. It is an ordinary command-style error so the start-up box shows it.
#pragma once

#include "calc/errors.h"

namespace forms {

class EReadError : public calc::Exception {
    using calc::Exception::Exception;
};

} // namespace forms
