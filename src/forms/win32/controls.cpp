// SPDX-License-Identifier: MIT
// The controls over Win32.
#include "forms/win32/controls.h"

#include "forms/win32/accessible.h"
#include "forms/win32/popupmenu.h"
#include "forms/win32/text.h"

#include <commctrl.h>

namespace forms::win32 {

namespace {

// The name ties RegisterLabelClass to the creation of a label's window: a window can be made only
// of a class already registered under that name.
constexpr wchar_t kLabelClass[] = L"TLabel";

// The id travels in the menu parameter, which for a child window holds its identifier. The bounds
// are edges, not sizes: left 10 and right 85 make a window 75 wide.
HWND MakeChild(const wchar_t* window_class, DWORD style, DWORD ex_style, HWND parent, int id, const Look& look,
               const wchar_t* text)
{
    const RECT& r = look.bounds;
    HWND handle = CreateWindowExW(ex_style, window_class, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                                  r.right - r.left, r.bottom - r.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
    // A new window has no font of its own. A label's window procedure doesn't handle this message,
    // so a label paints with the font in its look instead.
    if (handle != nullptr && look.font != nullptr)
        SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(look.font), FALSE);
    return handle;
}

// The text in UTF-8, read as Unicode.
std::string WindowTextOf(HWND handle)
{
    return Utf8FromWide(WideWindowText(handle));
}

// The tooltip's window class, from the common controls, loaded the first time a label has a
// tooltip: a start-up without one need not load them.
bool TooltipsReady()
{
    // The outcome is kept for the life of the process, a failure included, so a failed load isn't
    // tried again. The library is never freed, since the tooltip class lives in it.
    static const bool ready = [] {
        HMODULE controls = LoadLibraryW(L"comctl32.dll");
        using Init = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        auto init =
            controls == nullptr
                ? nullptr
                : reinterpret_cast<Init>(reinterpret_cast<void*>(GetProcAddress(controls, "InitCommonControlsEx")));
        const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
        return init != nullptr && init(&classes);
    }();
    return ready;
}

// Registers the label's window class once.
void RegisterLabelClass()
{
    // The static runs the registration once however many labels are made; registering the same
    // name again would fail. The class has no background brush, because each label fills its own
    // background in Paint.
    static const bool registered = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = WinLabel::Proc;
        window_class.hInstance = Instance();
        window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        window_class.lpszClassName = kLabelClass;
        return RegisterClassExW(&window_class) != 0;
    }();
    (void)registered;
}

} // namespace

// Edit

WinEdit::WinEdit(HWND parent, int id, const model::Edit& edit, const Look& look) : name_(edit.name)
{
    Attach(MakeChild(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, parent, id, look, L""),
           std::make_unique<Accessibility>(Accessibility::Kind::Edit, WideFromUtf8(edit.accessible_name),
                                           WideFromUtf8(edit.name), false));
}

void WinEdit::PopupMenu(std::vector<TMenuItem> items)
{
    ShowPopupMenu(handle_, items);
}

std::string WinEdit::Text() const
{
    return WindowTextOf(handle_);
}

// Label

WinLabel::WinLabel(HWND parent, int id, const Look& look, COLORREF background, const model::Label& label)
    : name_(label.name), look_(look), announces_(label.announces_changes), brush_(CreateSolidBrush(background))
{
    RegisterLabelClass();
    const std::wstring caption = WideFromUtf8(label.text);
    if (label.auto_size) {
        HDC dc = GetDC(parent);
        HGDIOBJ old = SelectObject(dc, look.font);
        RECT measured{0, 0, 0, 0};
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &measured, DT_CALCRECT | DT_SINGLELINE);
        SelectObject(dc, old);
        ReleaseDC(parent, dc);
        look_.bounds.right = look_.bounds.left + measured.right;
        look_.bounds.bottom = look_.bounds.top + measured.bottom;
    }
    Attach(MakeChild(kLabelClass, 0, 0, parent, id, look_, caption.c_str()),
           std::make_unique<Accessibility>(Accessibility::Kind::Label, WideFromUtf8(label.accessible_name),
                                           WideFromUtf8(label.name), label.announces_changes));
}

// The label owns its tooltip and the background brush made in its constructor, which Paint uses
// for every fill.
WinLabel::~WinLabel()
{
    if (tooltip_ != nullptr)
        DestroyWindow(tooltip_);
    DeleteObject(brush_);
}

void WinLabel::PopupMenu(std::vector<TMenuItem> items)
{
    ShowPopupMenu(handle_, items);
}

std::string WinLabel::Caption() const
{
    return WindowTextOf(handle_);
}

void WinLabel::ShowCaption(std::string_view text)
{
    SetWindowTextW(handle_, WideFromUtf8(text).c_str());
    InvalidateRect(handle_, nullptr, FALSE);
}

void WinLabel::Announce()
{
    if (announces_)
        accessibility_->Announce(handle_);
}

void WinLabel::SetHint(std::string_view text)
{
    hint_ = WideFromUtf8(text);
    HWND form = GetParent(handle_);
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = form;
    tool.uId = reinterpret_cast<UINT_PTR>(handle_);
    tool.lpszText = hint_.data();
    if (tooltip_ == nullptr) {
        if (hint_.empty() || !TooltipsReady())
            return;
        tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr,
                                   Instance(), nullptr);
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    SendMessageW(tooltip_, TTM_ACTIVATE, !hint_.empty(), 0);
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void WinLabel::Paint(HDC dc)
{
    RECT client;
    GetClientRect(handle_, &client);
    // This is the only fill the background gets, as WM_ERASEBKGND is answered without drawing. The
    // text then goes over it with a transparent background.
    FillRect(dc, &client, brush_);
    const int length = GetWindowTextLengthW(handle_);
    if (length == 0)
        return;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(handle_, text.data(), length + 1);
    HGDIOBJ old = SelectObject(dc, look_.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look_.text_colour);
    DrawTextW(dc, text.c_str(), length, &client, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_EXPANDTABS);
    SelectObject(dc, old);
}

LRESULT CALLBACK WinLabel::Proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* self = static_cast<WinLabel*>(WindowControl::Of(handle));
    if (self != nullptr) {
        switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(handle, &paint);
            self->Paint(dc);
            EndPaint(handle, &paint);
            return 0;
        }
        case WM_PRINTCLIENT:
            self->Paint(reinterpret_cast<HDC>(wparam));
            return 0;
        default:
            break;
        }
        LRESULT result = 0;
        if (WindowMessage(handle, message, wparam, lparam, DefWindowProcW, result))
            return result;
    }
    return DefWindowProcW(handle, message, wparam, lparam);
}

// Image button

WinBitBtn::WinBitBtn(HWND parent, int id, const Look& look, const model::BitBtn& button)
    : name_(button.name), look_(look), shown_(WideFromUtf8(button.caption.shown)),
      marked_(button.caption.marked == model::Caption::kUnmarked
                  ? -1
                  : static_cast<int>(
                      WideFromUtf8(std::string_view(button.caption.shown).substr(0, button.caption.marked)).size())),
      glyph_(button.glyph), num_glyphs_(button.num_glyphs), layout_(button.layout)
{
    // The window text keeps its mark, which assistive technology reads as the button's key.
    Attach(
        MakeChild(L"BUTTON", WS_TABSTOP | BS_OWNERDRAW, 0, parent, id, look, WideFromUtf8(button.caption.text).c_str()),
        std::make_unique<Accessibility>(Accessibility::Kind::Button, WideFromUtf8(button.accessible_name),
                                        WideFromUtf8(button.name), false));
}

void WinBitBtn::PopupMenu(std::vector<TMenuItem> items)
{
    ShowPopupMenu(handle_, items);
}

// Expects the caption's font to be still selected in dc, and x, y to be the top left of the drawn
// text. The character's place is the difference of two measured widths: with x 20, 8 before it and
// 11 through it, the line covers 28 up to 30. A surrogate pair counts as one character of two
// units.
void WinBitBtn::UnderlineMarked(HDC dc, int x, int y) const
{
    if (marked_ < 0)
        return;
    // As the system underlines a marked character: a line of the text colour one pixel below
    // the baseline, under the character's advance but its last pixel, the space before the next.
    const int length = marked_ + 1 < static_cast<int>(shown_.size()) && IS_HIGH_SURROGATE(shown_[marked_]) ? 2 : 1;
    SIZE before{};
    SIZE through{};
    GetTextExtentPoint32W(dc, shown_.c_str(), marked_, &before);
    GetTextExtentPoint32W(dc, shown_.c_str(), marked_ + length, &through);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT line{x + before.cx, y + metrics.tmAscent + 1, x + through.cx - 1, y + metrics.tmAscent + 2};
    HBRUSH brush = CreateSolidBrush(look_.text_colour);
    FillRect(dc, &line, brush);
    DeleteObject(brush);
}

void WinBitBtn::Draw(const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    const RECT whole = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    RECT face = whole;
    if (focused) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&face, -1, -1);
    }
    if (pressed) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&face, -1, -1);
        FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    } else {
        DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH);
    }

    HGDIOBJ old = SelectObject(dc, look_.font);
    RECT text{0, 0, 0, 0};
    // The model's shown text, its marks already read: DrawText would read ampersands its own way.
    if (!shown_.empty())
        DrawTextW(dc, shown_.c_str(), static_cast<int>(shown_.size()), &text,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    const int design_width = glyph_ ? glyph_->width / num_glyphs_ : 0;
    const int design_height = glyph_ ? glyph_->height : 0;
    const int cell_width = design_width > 0 ? look_.scaling(design_width) : 0;
    const int cell_height = design_height > 0 ? look_.scaling(design_height) : 0;
    const model::ButtonFace laid_out =
        model::LayOutButtonFace({whole.left, whole.top, whole.right - whole.left, whole.bottom - whole.top},
                                {cell_width, cell_height}, {text.right, text.bottom}, layout_, pressed);

    if (laid_out.caption.width > 0) {
        const model::Rect& c = laid_out.caption;
        RECT at{c.x, c.y, c.x + c.width, c.y + c.height};
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, look_.text_colour);
        DrawTextW(dc, shown_.c_str(), static_cast<int>(shown_.size()), &at, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
        UnderlineMarked(dc, c.x, c.y);
    }
    SelectObject(dc, old);

    if (glyph_ && cell_width > 0 && cell_height > 0) {
        // Cell 0 at the scaled size, each pixel the design's one under it (so a glyph stays as
        // crisp as it was drawn), its transparent colour replaced by the face.
        const COLORREF back = GetSysColor(COLOR_BTNFACE);
        std::vector<DWORD> bits(static_cast<std::size_t>(cell_width) * static_cast<std::size_t>(cell_height));
        for (int y = 0; y < cell_height; ++y)
            for (int x = 0; x < cell_width; ++x) {
                const int from_x = x * design_width / cell_width;
                const int from_y = y * design_height / cell_height;
                const model::Rgb& rgb =
                    glyph_->pixels[static_cast<std::size_t>(from_y) * static_cast<std::size_t>(glyph_->width)
                                   + static_cast<std::size_t>(from_x)];
                const COLORREF c = rgb == glyph_->transparent ? back : RGB(rgb.red, rgb.green, rgb.blue);
                bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(cell_width) + static_cast<std::size_t>(x)] =
                    static_cast<DWORD>(GetRValue(c)) << 16 | static_cast<DWORD>(GetGValue(c)) << 8 | GetBValue(c);
            }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = cell_width;
        info.bmiHeader.biHeight = -cell_height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, laid_out.glyph.x, laid_out.glyph.y, static_cast<DWORD>(cell_width),
                          static_cast<DWORD>(cell_height), 0, 0, 0, static_cast<UINT>(cell_height), bits.data(), &info,
                          DIB_RGB_COLORS);
    }

    if (focused) {
        RECT rect = whole;
        InflateRect(&rect, -4, -4);
        DrawFocusRect(dc, &rect);
    }
}

} // namespace forms::win32
