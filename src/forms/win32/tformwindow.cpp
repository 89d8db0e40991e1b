// SPDX-License-Identifier: MIT
// The form's window over Win32 once it is built: showing and hiding it, and what the window menu
// sends it; its input goes to the interaction layer (forms/win32/input.cpp).
#include "forms/win32/tformwindow.h"

#include "forms/dispatch.h"
#include "forms/tapplication.h"
#include "forms/tform.h"
#include "forms/win32/apphooks.h"
#include "forms/win32/wincontrol.h"

namespace forms {

using namespace win32;

namespace {

std::vector<TFormWindow*>& Windows()
{
    static std::vector<TFormWindow*> windows;
    return windows;
}

} // namespace

TFormWindow::TFormWindow(TForm& form) : form_(form)
{
    Windows().push_back(this);
}

TFormWindow::~TFormWindow()
{
    std::erase(Windows(), this);
    Destroy();
    for (HFONT font : fonts_)
        DeleteObject(font);
    if (face_brush_ != nullptr)
        DeleteObject(face_brush_);
}

const std::vector<TFormWindow*>& TFormWindow::All()
{
    return Windows();
}

TFormWindow* TFormWindow::Of(HWND handle)
{
    if (handle == nullptr || reinterpret_cast<WNDPROC>(GetWindowLongPtrW(handle, GWLP_WNDPROC)) != Proc)
        return nullptr;
    return reinterpret_cast<TFormWindow*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

void TFormWindow::Show()
{
    ShowWindow(handle_, SW_SHOWNORMAL);
    UpdateWindow(handle_);
    SetForegroundWindow(handle_);
}

void TFormWindow::Hide()
{
    if (handle_ != nullptr)
        ShowWindow(handle_, SW_HIDE);
}

void TFormWindow::Destroy()
{
    if (handle_ == nullptr)
        return;
    HWND handle = handle_;
    handle_ = nullptr;
    SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
    DestroyWindow(handle);
}

void TFormWindow::CloseRequested()
{
    form_.Close();
}

LRESULT CALLBACK TFormWindow::Proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
        static_cast<TFormWindow*>(created->lpCreateParams)->handle_ = handle;
    }
    auto* self = reinterpret_cast<TFormWindow*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcW(handle, message, wparam, lparam);
    // Nothing may unwind through the system's frames: an error is shown around this message.
    LRESULT result = 0;
    RunHandler([&] { result = self->Handle(message, wparam, lparam); });
    return result;
}

LRESULT TFormWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (WindowMessage(handle_, message, wparam, lparam, DefWindowProcW, result))
        return result;
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(handle_, &client);
        FillRect(reinterpret_cast<HDC>(wparam), &client, face_brush_);
        return 1;
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (WindowControl* control = WindowControl::Of(item.hwndItem)) {
            control->Draw(item);
            return TRUE;
        }
        break;
    }
    case WM_CLOSE:
        CloseRequested();
        return 0;
    case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) == SC_MINIMIZE && Application->MainForm() == &form_) {
            Minimize();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(handle_, message, wparam, lparam);
}

} // namespace forms
