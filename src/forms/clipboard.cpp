// SPDX-License-Identifier: MIT
#include "forms/clipboard.h"

#include "forms/backend.h"

namespace forms {

void SetClipboardText(std::string_view text)
{
    backend::SetClipboardText(text);
}

} // namespace forms
