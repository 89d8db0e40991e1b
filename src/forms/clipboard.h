// SPDX-License-Identifier: MIT
// The system clipboard, as the program's own code sees it.
#pragma once

#include <string_view>

namespace forms {

// Puts a window text on the system clipboard.
void SetClipboardText(std::string_view text);

} // namespace forms
