// SPDX-License-Identifier: MIT
// The clipboard takes the window text as CF_TEXT, the ANSI code page's bytes it already is.
#include "forms/backend.h"
#include "forms/win32/winapi.h"

#include <cstring>

namespace forms::backend {

void SetClipboardText(std::string_view text)
{
    if (!OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (memory != nullptr) {
        auto* bytes = static_cast<char*>(GlobalLock(memory));
        std::memcpy(bytes, text.data(), text.size());
        bytes[text.size()] = '\0';
        GlobalUnlock(memory);
        if (SetClipboardData(CF_TEXT, memory) == nullptr)
            GlobalFree(memory);
    }
    CloseClipboard();
}

} // namespace forms::backend
