// SPDX-License-Identifier: MIT
// A control as a window: its handle, what the form does with the messages it gets about it, and
// how the window's input reaches the interaction layer (forms/win32/input.cpp), and what the
// control answers assistive technology.
#pragma once

#include "forms/win32/accessible.h"
#include "forms/win32/winapi.h"

#include <memory>

namespace forms::win32 {

class WindowControl {
public:
    virtual ~WindowControl() = default;
    HWND Handle() const { return handle_; }
    // WM_DRAWITEM for the control.
    virtual void Draw(const DRAWITEMSTRUCT& /*item*/) {}

    // The window procedure of the control's class, for what the layer leaves to it.
    WNDPROC ClassProc() const { return class_proc_; }
    void SetClassProc(WNDPROC proc) { class_proc_ = proc; }

    // The control of a window of this program; null for another window.
    static WindowControl* Of(HWND handle);

protected:
    // Takes the window as this control's, its accessible object answered as accessibility says.
    void Attach(HWND handle, std::unique_ptr<Accessibility> accessibility);
    HWND handle_ = nullptr;
    WNDPROC class_proc_ = DefWindowProcW;
    std::unique_ptr<Accessibility> accessibility_;

private:
    // In front of the window's own procedure: the answer to WM_GETOBJECT.
    static LRESULT CALLBACK Proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
    WNDPROC own_proc_ = nullptr;
};

// A key or mouse button message the message loop took, for a form window of this program: handed
// to the interaction layer. True if it is done with (dispatched, or taken by the layer, which the
// platform then never sees); false for any other message, which the loop dispatches as usual.
bool TranslateInput(MSG& msg);

// What a form's or a control's window procedure hands the layer: focus changes, activation,
// context requests, clicks with no pointer, and what the dialog manager sends. True if the
// message was handled there, with its result; next is the window's own handling, which a focus
// change still goes through.
bool WindowMessage(HWND handle, UINT message, WPARAM wparam, LPARAM lparam, WNDPROC next, LRESULT& result);

// The menu shown over the window of a control has closed, by a choice or dismissed.
void MenuClosed(HWND control);

// Has the control's window send its messages through WindowMessage first (a system class's
// EDIT and BUTTON; the label's own procedure calls it itself).
void RouteInput(WindowControl& control);

} // namespace forms::win32
