// SPDX-License-Identifier: MIT
// The form over Win32: its window built from the description, scaled to the screen's resolution,
// and what the dialog manager and the window menu send it.
#include "forms/tform.h"

#include "forms/dispatch.h"
#include "forms/formreader.h"
#include "forms/win32/accessible.h"
#include "forms/win32/apphooks.h"
#include "forms/win32/controls.h"
#include "forms/win32/popupmenu.h"
#include "forms/win32/tformwindow.h"

#include <oleacc.h>

#include <algorithm>
#include <cwctype>
#include <variant>

namespace forms {

namespace {

using namespace win32;

[[noreturn]] void Problem(std::string sentence)
{
    throw EReadError(std::move(sentence));
}

// The colour a palette gives a role in the active group.
std::optional<COLORREF> RoleColour(const desc::Palette& palette, std::string_view role)
{
    for (const desc::Palette::Entry& entry : palette.entries)
        if (entry.group == "active" && entry.role == role)
            return RGB(entry.color.red, entry.color.green, entry.color.blue);
    return std::nullopt;
}

struct FontFace {
    std::wstring family = L"MS Sans Serif";
    int height = -11; // pixels, negative: character height
    bool bold = false;
};

HFONT MakeFont(const FontFace& face)
{
    return CreateFontW(face.height, 0, 0, 0, face.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       face.family.c_str());
}

// The character height, in pixels at the description's resolution, of a size in points.
int DesignHeight(int points, int pixels_per_inch)
{
    return -MulDiv(points, pixels_per_inch, 72);
}

int TextHeightOf(HFONT font)
{
    HDC dc = GetDC(nullptr);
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
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.lpszClassName = name.c_str();
    RegisterClassExW(&window_class);
    return name;
}

constexpr int kFirstId = 100;
// Posted to the form once it is shown.
constexpr UINT kSetAccessibleNames = WM_APP + 1;

} // namespace

TFormWindow::TFormWindow(TForm& form) : form_(form)
{
}

TFormWindow::~TFormWindow()
{
    Destroy();
    for (HFONT font : fonts_)
        DeleteObject(font);
    if (face_brush_ != nullptr)
        DeleteObject(face_brush_);
}

std::vector<TFormWindow::Made> TFormWindow::Build(std::string_view bytes, std::string_view class_name)
{
    const desc::Document document = desc::Read(bytes);
    if (document.class_name != class_name)
        Problem("the description is of " + document.class_name + ", not of " + std::string(class_name));
    const desc::Widget& root = document.root;
    const std::string& form_name = root.name;

    // The form's own properties.
    int client_width = 0, client_height = 0;
    std::wstring caption;
    FontFace form_font;
    int font_points = 8;
    int colour_index = COLOR_BTNFACE;
    int design_ppi = 96;
    std::optional<int> text_height;
    for (const desc::Property& property : root.properties) {
        const std::string& p = property.name;
        if (p == "geometry") {
            const auto& rect = desc::ValueAs<desc::Rect>(property, form_name);
            client_width = rect.width;
            client_height = rect.height;
        } else if (p == "windowTitle") {
            caption = WideFromUtf8(desc::ValueAs<desc::String>(property, form_name).text);
        } else if (p == "font") {
            const auto& font = desc::ValueAs<desc::Font>(property, form_name);
            if (!font.family.empty())
                form_font.family = WideFromUtf8(font.family);
            if (font.point_size)
                font_points = *font.point_size;
            form_font.bold = font.bold.value_or(false);
        } else if (p == "Color") {
            const std::string& colour = desc::ValueAs<desc::String>(property, form_name).text;
            if (colour == "clBtnFace")
                colour_index = COLOR_BTNFACE;
            else if (colour == "clWindow")
                colour_index = COLOR_WINDOW;
            else
                Problem(form_name + ".Color: " + colour + " is not a colour of this program");
        } else if (p == "Left" || p == "Top") {
            // Kept, not used: the window system places the window.
            (void)desc::ValueAs<int>(property, form_name);
        } else if (p == "PixelsPerInch") {
            if (!std::holds_alternative<int>(property.value))
                Problem("PixelsPerInch is not a number");
            design_ppi = std::get<int>(property.value);
            if (design_ppi <= 0)
                Problem("PixelsPerInch is not positive");
        } else if (p == "TextHeight") {
            text_height = desc::ValueAs<int>(property, form_name);
        } else {
            Problem(p + " is not a property of " + document.class_name);
        }
    }

    // At another resolution the form's font follows it; if the "0" of that font is then another
    // height than at design time, everything else is scaled by the two heights.
    const int screen_ppi = ScreenPixelsPerInch();
    form_font.height = MulDiv(DesignHeight(font_points, design_ppi), screen_ppi, design_ppi);
    HFONT window_font = MakeFont(form_font);
    fonts_.push_back(window_font);
    int scale_to = 1, scale_from = 1;
    if (text_height && *text_height > 0) {
        const int measured = TextHeightOf(window_font);
        if (measured != *text_height) {
            scale_to = measured;
            scale_from = *text_height;
        }
    }
    const auto scaled = [&](int value) { return MulDiv(value, scale_to, scale_from); };

    face_brush_ = CreateSolidBrush(GetSysColor(colour_index));
    const COLORREF face = GetSysColor(colour_index);
    const COLORREF window_text = GetSysColor(COLOR_WINDOWTEXT);

    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS;
    RECT frame{0, 0, scaled(client_width), scaled(client_height)};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const std::wstring window_class = RegisterFormClass(class_name);
    handle_ = CreateWindowExW(0, window_class.c_str(), caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, ApplicationHandle(), nullptr,
                              Instance(), this);
    if (handle_ == nullptr)
        Problem("the window could not be created");

    std::vector<Made> made;
    int id = kFirstId;
    for (const desc::Widget& widget : root.children) {
        const std::string& name = widget.name;
        const std::string& kind = widget.class_name;
        const bool label = kind == TLabel::kClassName;
        const bool edit = kind == TEdit::kClassName;
        const bool button = kind == TBitBtn::kClassName;
        if (!label && !edit && !button)
            Problem("class " + kind + " of " + name + " is not a control of this program");
        if (!widget.children.empty())
            Problem(name + " holds controls, which a " + kind + " cannot");

        desc::Rect bounds;
        std::optional<std::wstring> text;
        std::wstring accessible_name;
        std::optional<FontFace> own_font;
        std::optional<COLORREF> own_text_colour, own_background;
        bool fill_background = false, auto_size = !label ? false : true;
        std::string on_click, layout = "blGlyphLeft", button_kind = "bkCustom";
        std::optional<std::string> glyph_path;
        int num_glyphs = 1;
        std::optional<int> given_num_glyphs;
        for (const desc::Property& property : widget.properties) {
            const std::string& p = property.name;
            const bool any = p == "geometry" || p == "accessibleName" || p == "font" || p == "palette";
            const bool of_label = label && (p == "text" || p == "autoFillBackground" || p == "AutoSize");
            const bool of_edit = edit && p == "text";
            const bool of_button =
                button
                && (p == "text" || p == "OnClick" || p == "Glyph" || p == "NumGlyphs" || p == "Layout" || p == "Kind");
            if (!any && !of_label && !of_edit && !of_button)
                Problem(p + " is not a property of " + kind);
            if (p == "geometry") {
                bounds = desc::ValueAs<desc::Rect>(property, name);
            } else if (p == "accessibleName") {
                accessible_name = WideFromUtf8(desc::ValueAs<desc::String>(property, name).text);
            } else if (p == "font") {
                const auto& font = desc::ValueAs<desc::Font>(property, name);
                FontFace font_face = form_font;
                if (!font.family.empty())
                    font_face.family = WideFromUtf8(font.family);
                font_face.height = scaled(DesignHeight(font.point_size.value_or(font_points), design_ppi));
                font_face.bold = font.bold.value_or(false);
                own_font = font_face;
            } else if (p == "palette") {
                const auto& palette = desc::ValueAs<desc::Palette>(property, name);
                own_text_colour = RoleColour(palette, button ? "ButtonText" : edit ? "Text" : "WindowText");
                own_background = RoleColour(palette, edit ? "Base" : "Window");
            } else if (p == "text") {
                text = WideFromUtf8(desc::ValueAs<desc::String>(property, name).text);
            } else if (p == "autoFillBackground") {
                fill_background = desc::ValueAs<bool>(property, name);
            } else if (p == "AutoSize") {
                auto_size = desc::ValueAs<bool>(property, name);
            } else if (p == "OnClick") {
                on_click = desc::ValueAs<desc::String>(property, name).text;
            } else if (p == "Glyph") {
                glyph_path = desc::ValueAs<desc::Pixmap>(property, name).path;
            } else if (p == "NumGlyphs") {
                given_num_glyphs = desc::ValueAs<int>(property, name);
            } else if (p == "Layout") {
                layout = desc::ValueAs<desc::String>(property, name).text;
                if (layout != "blGlyphLeft" && layout != "blGlyphRight")
                    Problem(name + ".Layout: " + layout + " is not a layout of this program");
            } else if (p == "Kind") {
                button_kind = desc::ValueAs<desc::String>(property, name).text;
                if (button_kind != "bkCustom" && button_kind != "bkClose")
                    Problem(name + ".Kind: " + button_kind + " is not a kind of this program");
            }
        }

        Look look;
        look.bounds = {scaled(bounds.x), scaled(bounds.y), scaled(bounds.x) + scaled(bounds.width),
                       scaled(bounds.y) + scaled(bounds.height)};
        look.font = window_font;
        if (own_font) {
            look.font = MakeFont(*own_font);
            fonts_.push_back(look.font);
        }
        look.text_colour = own_text_colour.value_or(window_text);

        std::unique_ptr<TControl> control;
        if (label) {
            const COLORREF background = fill_background && own_background ? *own_background : face;
            control = std::make_unique<WinLabel>(handle_, id, name, look, background, text.value_or(L""), auto_size);
        } else if (edit) {
            auto made_edit = std::make_unique<WinEdit>(handle_, id, name, look);
            if (text)
                SetWindowTextW(made_edit->Handle(), text->c_str());
            control = std::move(made_edit);
        } else {
            const bool closes = button_kind == "bkClose";
            std::wstring shown = text.value_or(closes ? L"&Close" : L"");
            std::optional<Picture> glyph;
            std::string picture = glyph_path.value_or(closes ? "BBCLOSE" : "");
            if (!picture.empty()) {
                // A picture path names the resource by its last part: ":/glyphs/ARROW" is ARROW.
                const std::string resource = picture.substr(picture.find_last_of(":/") + 1);
                const std::optional<std::string_view> file = ResourceBytes(resource.c_str());
                glyph = file ? ReadBmp(*file) : std::nullopt;
                if (!glyph)
                    Problem(name + ".Glyph: picture " + picture + " not found");
                num_glyphs = given_num_glyphs.value_or(closes && !glyph_path ? 2 : 1);
            }
            control = std::make_unique<WinBitBtn>(handle_, id, name, look, std::move(shown), std::move(glyph),
                                                  num_glyphs, layout == "blGlyphRight", closes);
        }
        auto* window = dynamic_cast<WindowControl*>(control.get());
        if (window->Handle() == nullptr)
            Problem(name + " could not be created");
        if (!accessible_name.empty())
            accessible_names_.emplace_back(window->Handle(), accessible_name);
        made.push_back({control.get(), kind, on_click});
        controls_.push_back(std::move(control));
        ++id;
    }

    // Tab order: the description's stops, then any other control that takes the focus.
    for (const std::string& stop : document.tab_stops) {
        HWND found = nullptr;
        for (const auto& control : controls_)
            if (control->Name() == stop && dynamic_cast<WindowControl&>(*control).TakesFocus())
                found = dynamic_cast<WindowControl&>(*control).Handle();
        if (found == nullptr)
            Problem("tab stop " + stop + " is not a control");
        tab_order_.push_back(found);
    }
    for (const auto& control : controls_) {
        const auto& window = dynamic_cast<WindowControl&>(*control);
        if (window.TakesFocus() && std::find(tab_order_.begin(), tab_order_.end(), window.Handle()) == tab_order_.end())
            tab_order_.push_back(window.Handle());
    }
    return made;
}

void TFormWindow::Finish()
{
    // The dialog manager walks the controls in their Z order: make it the tab order.
    HWND after = HWND_TOP;
    for (HWND control : tab_order_) {
        SetWindowPos(control, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = control;
    }
}

void TFormWindow::Show()
{
    ShowWindow(handle_, SW_SHOWNORMAL);
    UpdateWindow(handle_);
    SetForegroundWindow(handle_);
    if (!accessible_names_.empty())
        PostMessageW(handle_, kSetAccessibleNames, 0, 0);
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
        const WindowControl* focused = WindowControl::Of(GetFocus());
        if (focused == nullptr || !focused->IsButton() || !IsChild(handle_, GetFocus()))
            return false;
        FocusNext(msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        return true;
    }
    if (msg.message != WM_SYSCHAR && msg.message != WM_CHAR)
        return false;
    // Alt+letter anywhere in the window; the plain letter only where no edit takes it.
    if (msg.message == WM_CHAR) {
        const WindowControl* focused = WindowControl::Of(GetFocus());
        if (focused == nullptr || !focused->IsButton() || !IsChild(handle_, GetFocus()))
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
            WindowControl* focused = WindowControl::Of(GetFocus());
            if (focused != nullptr && focused->IsButton() && IsChild(handle_, GetFocus()))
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
    case kSetAccessibleNames:
        for (const auto& [control, name] : accessible_names_)
            SetAccessibleProperty(control, PROPID_ACC_NAME, name);
        accessible_names_.clear();
        return 0;
    case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) == SC_MINIMIZE && IsMainForm(form_)) {
            Minimize();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(handle_, message, wparam, lparam);
}

// The form's part of the neutral surface.

TForm::TForm(TObject* /*Owner*/) : window_(std::make_unique<TFormWindow>(*this))
{
}

TForm::~TForm() = default;

void TForm::Close()
{
    CloseForm(*this);
}

std::vector<TForm::Built> TForm::Build(std::string_view description, std::string_view class_name)
{
    const std::string name(description);
    const std::optional<std::string_view> bytes = ResourceBytes(name.c_str());
    if (!bytes)
        Fail("Resource " + name + " not found");
    std::vector<TFormWindow::Made> made;
    try {
        made = window_->Build(*bytes, class_name);
    } catch (const EReadError& error) {
        Fail("Error reading " + name + ": " + error.Message());
    }
    std::vector<Built> built;
    for (TFormWindow::Made& m : made)
        built.push_back({m.control, std::move(m.class_name), std::move(m.on_click)});
    return built;
}

void TForm::Finish()
{
    window_->Finish();
}

} // namespace forms
