// SPDX-License-Identifier: MIT
#include "forms/win32/wincontrol.h"

namespace forms::win32 {

WindowControl* WindowControl::Of(HWND handle)
{
    // User data that was never set reads as zero, hence null.
    return reinterpret_cast<WindowControl*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

void WindowControl::Attach(HWND handle)
{
    handle_ = handle;
    // Stores a bare pointer, so this object must keep its address while Of may look it up.
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

} // namespace forms::win32
