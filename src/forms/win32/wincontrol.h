// SPDX-License-Identifier: MIT
// A control as a window: its handle, what the form does with the messages it gets about it, and
// what the control answers assistive technology.
#pragma once

#include "forms/win32/accessible.h"
#include "forms/win32/winapi.h"

#include <memory>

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
    // Takes the window as this control's, its accessible object answered as accessibility says.
    void Attach(HWND handle, std::unique_ptr<Accessibility> accessibility);
    HWND handle_ = nullptr;
    std::unique_ptr<Accessibility> accessibility_;

private:
    // In front of the window's own procedure: the answer to WM_GETOBJECT.
    static LRESULT CALLBACK Proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
    WNDPROC own_proc_ = nullptr;
};

} // namespace forms::win32
