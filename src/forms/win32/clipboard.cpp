// SPDX-License-Identifier: MIT
// The clipboard takes the window text as CF_UNICODETEXT; the system offers it as CF_TEXT in the
// ANSI code page to a program that asks for that.
#include "forms/backend.h"
#include "forms/win32/text.h"
#include "forms/win32/winapi.h"

#include <cstring>

namespace forms::backend {

void SetClipboardText(std::string_view text)
{
    if (!OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    const std::wstring wide = win32::WideFromUtf8(text);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (memory != nullptr) {
        auto* units = static_cast<wchar_t*>(GlobalLock(memory));
        std::memcpy(units, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(memory);
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
            GlobalFree(memory);
    }
    CloseClipboard();
}

} // namespace forms::backend
