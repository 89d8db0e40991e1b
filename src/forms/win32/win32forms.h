// SPDX-License-Identifier: MIT
// What the Win32 backend's files share: text conversions, the program's resources, the controls
// as window objects, and the form's window. Nothing above forms/ sees these.
#pragma once

#include "forms/tcontrols.h"
#include "forms/tform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms::win32 {

// Texts of the description and of the program's source are UTF-8; window texts are the ANSI
// code page's bytes. Everything shown goes through the W functions.
std::wstring WideFromUtf8(std::string_view utf8);
std::wstring WideFromAnsi(std::string_view ansi);
std::string AnsiFromWide(std::wstring_view wide);
std::string Utf8FromWide(std::wstring_view wide);

HINSTANCE Instance();

// The bytes of an RCDATA resource of the exe; empty if there is none.
std::optional<std::string_view> ResourceBytes(const char* name);

// A picture of a button: the cells of one row, each width x height, as colours, with the colour
// that lets the face show through (the bottom-left pixel).
struct Picture {
    int width = 0; // of the whole bitmap
    int height = 0;
    std::vector<COLORREF> pixels; // top row first
    COLORREF transparent = 0;
};

// Reads a 1-, 4-, 8- or 24-bit .bmp file's bytes; nullopt if they are not one.
std::optional<Picture> ReadBmp(std::string_view bytes);

// The application's window, its icon and its title, for the form and the box.
HWND ApplicationHandle();
HICON ApplicationIcon();

// The application's side of what a form receives: the session's end, which does not return; a
// change of the locale; the main form's minimising, which is the application's.
[[noreturn]] void EndSession();
void LocaleChanged();
void Minimize();

// A control as a window: its handle, and what the form does with the messages it gets about it.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    HWND Handle() const { return handle_; }
    virtual bool TakesFocus() const { return false; }
    // WM_COMMAND from the control.
    virtual void Command(WORD /*code*/) {}
    // WM_DRAWITEM for the control.
    virtual void Draw(const DRAWITEMSTRUCT& /*item*/) {}
    // WM_CTLCOLOREDIT/STATIC for the control; null for the system's colours.
    virtual HBRUSH Colour(HDC /*dc*/) { return nullptr; }
    // The mnemonic of its caption, lower-cased; 0 if none.
    virtual wchar_t Mnemonic() const { return 0; }
    virtual void Press() {}
    virtual bool IsButton() const { return false; }
    virtual bool IsEdit() const { return false; }

    static WindowControl* Of(HWND handle);

protected:
    void Attach(HWND handle);
    HWND handle_ = nullptr;
};

// Shows items as a popup menu at the mouse pointer and runs the chosen one's handler.
void ShowPopupMenu(HWND owner, const std::vector<TMenuItem>& items);

// Sets a property (PROPID_ACC_NAME, PROPID_ACC_VALUE) of a control's accessible object, where
// the system offers the service.
void SetAccessibleProperty(HWND handle, const GUID& property, const std::wstring& text);

} // namespace forms::win32

namespace forms {

class TFormWindow {
public:
    TFormWindow(TForm& form);
    ~TFormWindow();
    TFormWindow(const TFormWindow&) = delete;
    TFormWindow& operator=(const TFormWindow&) = delete;

    HWND Handle() const { return handle_; }
    TForm& Form() const { return form_; }

    struct Made {
        TControl* control;
        std::string class_name;
        std::string on_click;
    };
    // Builds the window and its controls from a description's bytes; throws EReadError with the
    // plain sentence (the caller adds which description it was).
    std::vector<Made> Build(std::string_view bytes, std::string_view class_name);
    void Finish();
    void Show();
    void Hide();
    void Destroy();

    // Moves the focus as the dialog manager asks: to the next or previous tab stop, wrapping.
    void FocusNext(bool backward);
    void FocusControl(HWND control, bool by_keyboard);
    // A key the dialog manager would not give as we want: mnemonics. True if taken.
    bool PreTranslate(const MSG& msg);

    // The close request of the form (close box, Alt+F4, window menu, Close button).
    void CloseRequested();

    static LRESULT CALLBACK Proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);

private:
    LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

    TForm& form_;
    HWND handle_ = nullptr;
    std::vector<std::unique_ptr<TControl>> controls_;
    std::vector<HWND> tab_order_;
    std::vector<HFONT> fonts_;
    HBRUSH face_brush_ = nullptr;
    HWND saved_focus_ = nullptr;
    bool activated_once_ = false;
};

} // namespace forms
