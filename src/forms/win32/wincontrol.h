// SPDX-License-Identifier: MIT
// A control as a window: its handle, and what the form does with the messages it gets about it.
#pragma once

#include "forms/win32/winapi.h"

namespace forms::win32 {

class WindowControl {
public:
    virtual ~WindowControl() = default;
    HWND Handle() const { return handle_; }
    virtual bool TakesFocus() const { return false; }
    // WM_COMMAND from the control.
    virtual void Command(WORD /*code*/) {}
    // WM_DRAWITEM for the control.
    virtual void Draw(const DRAWITEMSTRUCT& /*item*/) {}
    // The mnemonic of its caption, lower-cased; 0 if none.
    virtual wchar_t Mnemonic() const { return 0; }
    virtual void Press() {}
    virtual bool IsButton() const { return false; }
    virtual bool IsEdit() const { return false; }

    // The control of a window of this program; null for another window.
    static WindowControl* Of(HWND handle);

protected:
    void Attach(HWND handle);
    HWND handle_ = nullptr;
};

} // namespace forms::win32
