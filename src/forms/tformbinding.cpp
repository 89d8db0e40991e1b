// SPDX-License-Identifier: MIT
// What both backends share of binding a form to its description.
#include "forms/tform.h"

#include <utility>

namespace forms {

void TForm::Fail(std::string message)
{
    throw EReadError(std::move(message));
}

} // namespace forms
