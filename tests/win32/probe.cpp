// SPDX-License-Identifier: MIT
// The driver's probe inside the program under test: a WH_GETMESSAGE hook, so it runs on the
// window thread between two of the program's own messages, and answers what another process
// cannot read there (a font's requested height: a GDI handle means nothing outside its process)
// or does what Wine only lets a process do to itself (its locale data is kept from its start, so
// a change made elsewhere reaches a running program only through its own process).
#include "probe.h"

namespace {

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
