// SPDX-License-Identifier: MIT
#include "forms/win32/wincontrol.h"

namespace forms::win32 {

WindowControl* WindowControl::Of(HWND handle)
{
    // User data that was never set reads as zero, hence null.
    return reinterpret_cast<WindowControl*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

void WindowControl::Attach(HWND handle, std::unique_ptr<Accessibility> accessibility)
{
    handle_ = handle;
    accessibility_ = std::move(accessibility);
    if (handle == nullptr)
        return;
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    own_proc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
}

LRESULT CALLBACK WindowControl::Proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    WindowControl* self = Of(handle);
    if (self == nullptr)
        return DefWindowProcW(handle, message, wparam, lparam);
    if (message == WM_GETOBJECT && self->accessibility_ != nullptr)
        if (const auto answer = self->accessibility_->Answer(handle, wparam, lparam))
            return *answer;
    return CallWindowProcW(self->own_proc_, handle, message, wparam, lparam);
}

} // namespace forms::win32
