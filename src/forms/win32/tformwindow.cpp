// SPDX-License-Identifier: MIT
// The form's window over Win32 once it is built: showing and hiding it, the focus and the keys
// the dialog manager would not give as the form wants, and what the window menu sends it.
#include "forms/win32/tformwindow.h"

#include "forms/dispatch.h"
#include "forms/tapplication.h"
#include "forms/tform.h"
#include "forms/win32/apphooks.h"
#include "forms/win32/popupmenu.h"
#include "forms/win32/wincontrol.h"

#include <cwctype>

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

WindowControl* TFormWindow::FocusedControl() const
{
    // Only a child's window data is a control's: the form's own is this window.
    HWND focus = GetFocus();
    return focus != nullptr && IsChild(handle_, focus) ? WindowControl::Of(focus) : nullptr;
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

void TFormWindow::RestoreFocus()
{
    if (saved_focus_ != nullptr && IsWindow(saved_focus_))
        SetFocus(saved_focus_);
    else if (!tab_order_.empty())
        FocusControl(tab_order_.front(), true);
}

void TFormWindow::FocusControl(HWND control, bool by_keyboard)
{
    SetFocus(control);
    // Entering an edit by keyboard takes its whole text.
    if (by_keyboard && WindowControl::Of(control) != nullptr && WindowControl::Of(control)->IsEdit())
        SendMessageW(control, EM_SETSEL, 0, -1);
}

void TFormWindow::FocusNext(bool backward)
{
    const auto count = tab_order_.size();
    if (count == 0)
        return;
    HWND focus = GetFocus();
    std::size_t at = count;
    for (std::size_t i = 0; i < count; ++i)
        if (tab_order_[i] == focus)
            at = i;
    std::size_t next = 0;
    if (at == count)
        next = backward ? count - 1 : 0;
    else
        next = backward ? (at + count - 1) % count : (at + 1) % count;
    FocusControl(tab_order_[next], true);
}

bool TFormWindow::PreTranslate(const MSG& msg)
{
    if (msg.hwnd != handle_ && !IsChild(handle_, msg.hwnd))
        return false;
    // Arrows on a button go to the next or previous control in tab order; the dialog manager
    // would walk the labels too.
    if (msg.message == WM_KEYDOWN
        && (msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT || msg.wParam == VK_UP || msg.wParam == VK_DOWN)) {
        const WindowControl* focused = FocusedControl();
        if (focused == nullptr || !focused->IsButton())
            return false;
        FocusNext(msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        return true;
    }
    if (msg.message != WM_SYSCHAR && msg.message != WM_CHAR)
        return false;
    // Alt+letter anywhere in the window; the plain letter only where no edit takes it.
    if (msg.message == WM_CHAR) {
        const WindowControl* focused = FocusedControl();
        if (focused == nullptr || !focused->IsButton())
            return false;
    }
    const auto key = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(msg.wParam)));
    for (const auto& control : controls_) {
        auto& window = dynamic_cast<WindowControl&>(*control);
        if (window.Mnemonic() != 0 && window.Mnemonic() == key && IsWindowEnabled(window.Handle())) {
            window.Press();
            return true;
        }
    }
    return false;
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
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(handle_, &client);
        FillRect(reinterpret_cast<HDC>(wparam), &client, face_brush_);
        return 1;
    }
    case WM_COMMAND: {
        const WORD code = HIWORD(wparam);
        const WORD id = LOWORD(wparam);
        auto* from = reinterpret_cast<HWND>(lparam);
        if (from != nullptr && GetParent(from) == handle_) {
            if (WindowControl* control = WindowControl::Of(from))
                control->Command(code);
            return 0;
        }
        // The dialog manager's Enter: there is no default button, so only a focused button
        // takes it. Esc (IDCANCEL) presses nothing.
        if (id == IDOK && from == nullptr) {
            WindowControl* focused = FocusedControl();
            if (focused != nullptr && focused->IsButton())
                focused->Press();
        }
        return 0;
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (WindowControl* control = WindowControl::Of(item.hwndItem)) {
            control->Draw(item);
            return TRUE;
        }
        break;
    }
    case WM_NEXTDLGCTL:
        if (LOWORD(lparam) != 0)
            FocusControl(reinterpret_cast<HWND>(wparam), true);
        else
            FocusNext(wparam != 0);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && IsChild(handle_, focus))
                saved_focus_ = focus;
        } else if (HIWORD(wparam) == 0) {
            RestoreFocus();
        }
        return 0;
    case WM_SETFOCUS:
        RestoreFocus();
        return 0;
    case WM_CLOSE:
        CloseRequested();
        return 0;
    case WM_CONTEXTMENU:
        // From the keyboard (no position) on a control that names where its menu request goes.
        if (lparam == -1 && RunKeyboardPopup(reinterpret_cast<HWND>(wparam)))
            return 0;
        break;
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
