// SPDX-License-Identifier: MIT
// The form's window over Win32 built from the form's model: its fonts scaled to the screen's
// resolution, the window itself, its controls and their tab order.
#include "forms/backend.h"
#include "forms/messages.h"
#include "forms/win32/apphooks.h"
#include "forms/win32/controls.h"
#include "forms/win32/text.h"
#include "forms/win32/tformwindow.h"

#include <algorithm>

namespace forms {

namespace {

using namespace win32;

// Ends the building of the window with an EReadError; callers need no return after it.
[[noreturn]] void Problem(std::string sentence)
{
    throw EReadError(std::move(sentence));
}

COLORREF ColourOf(const model::Rgb& rgb)
{
    return RGB(rgb.red, rgb.green, rgb.blue);
}

// A face at a character height in pixels.
HFONT MakeFont(const model::Font& face, int pixels)
{
    // The minus sign asks for a character height. A positive value would be taken as the cell
    // height, which includes the internal leading, and give smaller letters.
    return CreateFontW(-pixels, 0, 0, 0, face.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       WideFromUtf8(face.family).c_str());
}

// The height of "0" in a font: what the model's scaling is measured by.
int TextHeightOf(HFONT font)
{
    HDC dc = GetDC(nullptr);
    // The old font is put back before the DC is released, so that the measured font is no longer
    // selected when it is later deleted.
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, L"0", 1, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cy;
}

int ScreenPixelsPerInch()
{
    HDC dc = GetDC(nullptr);
    const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return ppi;
}

std::wstring RegisterFormClass(std::string_view class_name)
{
    std::wstring name = WideFromUtf8(class_name);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    if (GetClassInfoExW(Instance(), name.c_str(), &window_class))
        return name;
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = TFormWindow::Proc;
    window_class.hInstance = Instance();
    window_class.hIcon = ApplicationIcon();
    window_class.hIconSm = ApplicationIcon(); // scaled where drawn, as the application's
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.lpszClassName = name.c_str();
    RegisterClassExW(&window_class);
    return name;
}

// Starts above IDOK (1) and IDCANCEL (2), which the dialog manager sends as commands of its own.
constexpr int kFirstId = 100;

} // namespace

std::vector<TControl*> TFormWindow::Build(const model::Form& form)
{
    // At another resolution the form's font follows it; if the "0" of that font is then another
    // height than at design time, everything else is scaled by the two heights.
    HFONT form_font = MakeFont(form.font, model::ScreenFontPixels(form, ScreenPixelsPerInch()));
    fonts_.push_back(form_font);
    const model::Scaling scaled = model::ScalingFor(form, TextHeightOf(form_font));

    const int colour_index = form.color == model::FormColor::Window ? COLOR_WINDOW : COLOR_BTNFACE;
    face_brush_ = CreateSolidBrush(GetSysColor(colour_index));
    face_ = GetSysColor(colour_index);
    CreateFrame(form, scaled(form.client_width), scaled(form.client_height));

    std::vector<TControl*> made;
    int id = kFirstId;
    for (const model::AnyControl& control : form.controls)
        made.push_back(MakeControl(control, id++, scaled, form_font));

    // Whoever walks the controls in their Z order (a screen reader's review) meets them in the tab
    // order.
    HWND after = HWND_TOP;
    for (std::size_t index : form.tab_order) {
        HWND control = dynamic_cast<WindowControl&>(*made[index]).Handle();
        SetWindowPos(control, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = control;
    }
    return made;
}

void TFormWindow::CreateFrame(const model::Form& form, int client_width, int client_height)
{
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS;
    RECT frame{0, 0, client_width, client_height};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const std::wstring window_class = RegisterFormClass(form.class_name);
    handle_ = CreateWindowExW(0, window_class.c_str(), WideFromUtf8(form.caption).c_str(), style, CW_USEDEFAULT,
                              CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, ApplicationHandle(),
                              nullptr, Instance(), this);
    if (handle_ == nullptr)
        Problem(NotCreatedMessage(kTheWindow));
}

TControl* TFormWindow::MakeControl(const model::AnyControl& any, int id, const model::Scaling& scaled, HFONT form_font)
{
    const model::Control& common = model::Common(any);
    const model::Rect& b = common.bounds;
    Look look;
    look.bounds = {scaled(b.x), scaled(b.y), scaled(b.x) + scaled(b.width), scaled(b.y) + scaled(b.height)};
    look.font = form_font;
    look.scaling = scaled;
    if (common.own_font) {
        look.font = MakeFont(common.font, scaled(common.font.pixels));
        fonts_.push_back(look.font);
    }
    look.text_colour = common.text_color ? ColourOf(*common.text_color) : GetSysColor(COLOR_WINDOWTEXT);

    std::unique_ptr<TControl> control;
    if (const auto* label = std::get_if<model::Label>(&any)) {
        const COLORREF background = label->background ? ColourOf(*label->background) : face_;
        control = std::make_unique<WinLabel>(handle_, id, look, background, *label);
    } else if (const auto* button = std::get_if<model::BitBtn>(&any)) {
        control = std::make_unique<WinBitBtn>(handle_, id, look, *button);
    } else {
        control = std::make_unique<WinEdit>(handle_, id, std::get<model::Edit>(any), look);
    }
    auto* window = dynamic_cast<WindowControl*>(control.get());
    if (window->Handle() == nullptr)
        Problem(NotCreatedMessage(common.name));
    if (!std::holds_alternative<model::Label>(any))
        RouteInput(*window);
    controls_.push_back(std::move(control));
    return controls_.back().get();
}

namespace backend {

// The caller owns the new window and gives it back through DeleteWindow. It has no handle until
// BuildWindow.
TFormWindow* NewWindow(TForm& form)
{
    return new TFormWindow(form);
}

void DeleteWindow(TFormWindow* window)
{
    delete window;
}

std::vector<TControl*> BuildWindow(TFormWindow& window, const model::Form& form)
{
    return window.Build(form);
}

void ShowWindow(TFormWindow& window)
{
    window.Show();
}

void HideWindow(TFormWindow& window)
{
    window.Hide();
}

// A window that is not built yet, or already destroyed, has a null handle and counts as not shown.
bool IsShown(const TFormWindow& window)
{
    return window.Handle() != nullptr && IsWindowVisible(window.Handle());
}

} // namespace backend

} // namespace forms
