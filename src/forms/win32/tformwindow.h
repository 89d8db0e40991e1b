// SPDX-License-Identifier: MIT
// The form's window: built from the description, it owns the controls, and turns what the
// window menu sends it into the form's requests; its input goes to the interaction layer
// (forms/win32/input.cpp).
#pragma once

#include "forms/formmodel.h"
#include "forms/tcontrols.h"
#include "forms/win32/winapi.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class TForm;
namespace win32 {
class WindowControl;
}

class TFormWindow {
public:
    TFormWindow(TForm& form);
    ~TFormWindow();
    TFormWindow(const TFormWindow&) = delete;
    TFormWindow& operator=(const TFormWindow&) = delete;

    HWND Handle() const { return handle_; }

    // Creates the window, hidden, and its controls from the model, scaled to the screen's
    // resolution, in the model's order and tab order. Throws EReadError if the system cannot.
    std::vector<TControl*> Build(const model::Form& form);
    void Show();
    void Hide();
    void Destroy();

    // The close request of the form (close box, Alt+F4, window menu, Close button).
    void CloseRequested();

    static LRESULT CALLBACK Proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);

    // The form window of a window handle; null for any other window.
    static TFormWindow* Of(HWND handle);
    // Every form window there is, in the order they were made.
    static const std::vector<TFormWindow*>& All();

private:
    win32::WindowControl* FocusedControl() const;

    LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
    void CreateFrame(const model::Form& form, int client_width, int client_height);
    TControl* MakeControl(const model::AnyControl& control, int id, const model::Scaling& scaled, HFONT form_font);

    TForm& form_;
    HWND handle_ = nullptr;
    std::vector<std::unique_ptr<TControl>> controls_;
    std::vector<HFONT> fonts_;
    HBRUSH face_brush_ = nullptr;
    COLORREF face_ = 0;
    HWND saved_focus_ = nullptr;
};

} // namespace forms
