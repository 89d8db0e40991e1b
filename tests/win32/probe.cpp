// SPDX-License-Identifier: MIT
// The driver's probe inside the program under test: a WH_GETMESSAGE hook, so it runs on the
// window thread between two of the program's own messages, and answers what another process
// cannot read there (a font's requested height: a GDI handle means nothing outside its process)
// or does what Wine only lets a process do to itself (its locale data is kept from its start, so
// a change made elsewhere reaches a running program only through its own process).
#include "probe.h"

#include <algorithm>

namespace {

// What ProbeWatch saw.
int boxes_made = 0;
int boxes_up = 0;
int boxes_at_once = 0;

bool IsDialog(HWND window)
{
    wchar_t name[16] = {};
    return GetClassNameW(window, name, 16) > 0 && lstrcmpW(name, L"#32770") == 0;
}

HMENU MenuOf(LPARAM menu_window)
{
    return reinterpret_cast<HMENU>(SendMessageW(reinterpret_cast<HWND>(menu_window), MN_GETHMENU, 0, 0));
}

INT_PTR Answer(unsigned question, LPARAM argument)
{
    switch (question) {
    case kFontHeight: {
        auto* font = reinterpret_cast<HFONT>(SendMessageW(reinterpret_cast<HWND>(argument), WM_GETFONT, 0, 0));
        LOGFONTW face{};
        if (font == nullptr || GetObjectW(font, sizeof face, &face) != sizeof face)
            return kNoFont;
        return face.lfHeight;
    }
    case kSetDecimal: {
        const wchar_t symbol[2] = {static_cast<wchar_t>(argument), 0};
        return SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol) ? 1 : 0;
    }
    case kBoxesMade:
        return boxes_made;
    case kBoxesAtOnce:
        return boxes_at_once;
    case kMenuItems: {
        HMENU menu = MenuOf(argument);
        return menu == nullptr ? -1 : GetMenuItemCount(menu);
    }
    case kMenuFirstCharacter: {
        HMENU menu = MenuOf(argument);
        wchar_t caption[8] = {};
        return menu != nullptr && GetMenuStringW(menu, 0, caption, 8, MF_BYPOSITION) > 0 ? caption[0] : 0;
    }
    default:
        return 0;
    }
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeHook(int code, WPARAM removed, LPARAM data)
{
    static const UINT probe = RegisterWindowMessageW(kProbeMessage);
    auto* msg = reinterpret_cast<MSG*>(data);
    if (code == HC_ACTION && removed == PM_REMOVE && msg->message == probe) {
        const INT_PTR answer = Answer(static_cast<unsigned>(msg->wParam & 0xFF), msg->lParam);
        SetPropW(msg->hwnd, kProbeAnswer, reinterpret_cast<HANDLE>(answer + kProbeBias));
        SetPropW(msg->hwnd, kProbeSequence, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(msg->wParam >> 8)));
        // Answered: the program itself never sees it.
        msg->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, removed, data);
}

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeWatch(int code, WPARAM window, LPARAM data)
{
    // A window's class is known at its creation only from what it is created with.
    if (code == HCBT_CREATEWND) {
        const auto* created = reinterpret_cast<CBT_CREATEWNDW*>(data)->lpcs;
        if (HIWORD(reinterpret_cast<ULONG_PTR>(created->lpszClass)) == 0
                ? LOWORD(reinterpret_cast<ULONG_PTR>(created->lpszClass)) == 32770
                : lstrcmpW(created->lpszClass, L"#32770") == 0) {
            ++boxes_made;
            boxes_at_once = std::max(boxes_at_once, ++boxes_up);
        }
    } else if (code == HCBT_DESTROYWND && IsDialog(reinterpret_cast<HWND>(window))) {
        --boxes_up;
    }
    return CallNextHookEx(nullptr, code, window, data);
}
