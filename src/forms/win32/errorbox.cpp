// SPDX-License-Identifier: MIT
#include "forms/win32/errorbox.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace forms::win32 {

namespace {

constexpr wchar_t kIsolateStart = static_cast<wchar_t>(forms::kIsolateStart);
constexpr wchar_t kIsolateEnd = static_cast<wchar_t>(forms::kIsolateEnd);

// The work area of the owner's monitor, else of the primary one.
RECT WorkArea(HWND owner)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    HMONITOR monitor = MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY);
    if (monitor != nullptr && GetMonitorInfoW(monitor, &info))
        return info.rcWork;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// The font the system's message box writes its text in.
HFONT MessageFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return nullptr;
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

// The text's size wrapped at width in font; a word wider than width widens it.
SIZE Measure(const std::wstring& text, HFONT font, int width)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    RECT rect{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

bool NonSpacing(wchar_t c)
{
    WORD type = 0;
    return GetStringTypeW(CT_CTYPE3, &c, 1, &type) && (type & C3_NONSPACING) != 0;
}

// Where the edit draws the character at an index of its (single) line: the width of what is before.
int OffsetInLine(HWND edit, std::size_t index)
{
    return static_cast<short>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, index, 0)));
}

// The text in lines no wider than width as the edit draws them, joined by CR LF: broken after
// the last space that fits, else after the last character that does; a surrogate pair stays
// together and a mark with its base, and a line end of the text ends its line. Each line is
// measured by the edit itself, one candidate line at a time, so the breaks fall where its font
// puts them. The edit that shows them then never wraps: its own wrapping of a long paragraph
// takes minutes under Wine for the 30,000 characters a window's edit holds.
std::wstring BreakLines(HWND edit, const std::wstring& text, int width)
{
    std::wstring lines;
    lines.reserve(text.size() + text.size() / 16);
    std::size_t at = 0, last_fit = 0;
    while (at < text.size()) {
        const std::size_t end = text.find_first_of(L"\r\n", at);
        const std::size_t paragraph_end = end == std::wstring::npos ? text.size() : end;
        std::size_t fit_end = paragraph_end;
        if (paragraph_end > at) {
            // A candidate about twice the last line; widened while all of it fits.
            std::size_t chunk = 0, low = 1;
            for (std::size_t want = std::max<std::size_t>(2 * last_fit, 64);; want *= 2) {
                chunk = std::min(paragraph_end - at, want);
                // One more character tells where the candidate's last one ends.
                const std::wstring candidate = text.substr(at, chunk) + L' ';
                SetWindowTextW(edit, candidate.c_str());
                // The most characters whose end stands within the width.
                std::size_t high = chunk;
                low = 1;
                while (low < high) {
                    const std::size_t mid = (low + high + 1) / 2;
                    if (OffsetInLine(edit, mid) - OffsetInLine(edit, 0) <= width)
                        low = mid;
                    else
                        high = mid - 1;
                }
                if (low < chunk || chunk == paragraph_end - at)
                    break;
            }
            last_fit = low;
            fit_end = at + low;
            if (fit_end < paragraph_end) {
                const std::size_t space = text.rfind(L' ', fit_end - 1);
                if (space != std::wstring::npos && space > at)
                    fit_end = space + 1;
                else
                    while (fit_end > at + 1 && (IS_LOW_SURROGATE(text[fit_end]) || NonSpacing(text[fit_end])))
                        --fit_end;
            }
        }
        if (!lines.empty())
            lines += L"\r\n";
        lines.append(text, at, fit_end - at);
        at = fit_end;
        if (at == paragraph_end && at < text.size()) {
            // The text's own line end: CR LF, a lone CR or LF.
            at += text.compare(at, 2, L"\r\n") == 0 ? 2 : 1;
            if (at == text.size())
                lines += L"\r\n";
        }
    }
    return lines;
}

// Beyond this many characters a text never fits the system's box on a screen.
constexpr std::size_t kLongestSystemBoxText = 4000;

// Whether the system's box can show the text inside the work area: it wraps at words only, at a
// width of its own choosing, and grows as tall as the text. Within half the area both ways, it
// stays well inside whatever width it chooses.
bool FitsTheSystemBox(const std::wstring& text, HFONT font, const RECT& area)
{
    if (text.size() > kLongestSystemBoxText)
        return false;
    const int width = (area.right - area.left) / 2;
    const SIZE needed = Measure(text, font, width);
    return needed.cx <= width && needed.cy <= (area.bottom - area.top) / 2;
}

constexpr int kMargin = 11;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75, kButtonHeight = 23;
constexpr int kTextId = 100;

struct LongBox {
    const std::wstring* text;
    const std::wstring* caption;
    RECT area;
    HFONT font;
};

// Lays the box out for its text: the text as wide as three fifths of the work area (at most 700
// pixels) and as tall as it needs, up to three fifths of the area, then scrolling; centred on
// the work area, as the system's box is.
void Arrange(HWND box, const LongBox& parts)
{
    const RECT& area = parts.area;
    const int area_width = area.right - area.left, area_height = area.bottom - area.top;
    const int text_width = std::min(area_width * 3 / 5, 700);
    HWND icon = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, kMargin, kMargin, kIconSize,
                                kIconSize, box, nullptr, Instance(), nullptr);
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_HAND))),
                 0);
    HWND text =
        CreateWindowExW(0, L"EDIT", nullptr,
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL,
                        2 * kMargin + kIconSize, kMargin, text_width, kIconSize, box,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId)), Instance(), nullptr);
    HWND ok =
        CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, kButtonWidth,
                        kButtonHeight, box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), Instance(), nullptr);
    for (HWND control : {text, ok})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(parts.font), FALSE);

    // Room for the edit's margins beside the scroll bar, and for the caret.
    RECT room{};
    GetClientRect(text, &room);
    const auto margins = static_cast<DWORD>(SendMessageW(text, EM_GETMARGINS, 0, 0));
    const std::wstring lines = BreakLines(text, *parts.text, room.right - LOWORD(margins) - HIWORD(margins) - 2);
    SetWindowTextW(text, lines.c_str());
    HDC dc = GetDC(text);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(text, dc);
    const auto line_count = 1 + std::count(lines.begin(), lines.end(), L'\n');
    const int needed = static_cast<int>(line_count) * metrics.tmHeight + 4;
    const int text_height = std::clamp(needed, kIconSize, area_height * 3 / 5);
    const int client_width = kMargin + kIconSize + kMargin + text_width + kMargin;
    const int client_height = kMargin + text_height + kMargin + kButtonHeight + kMargin;
    SetWindowPos(text, nullptr, 0, 0, text_width, text_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(ok, nullptr, (client_width - kButtonWidth) / 2, client_height - kMargin - kButtonHeight, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    RECT frame{0, 0, client_width, client_height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(box, GWL_EXSTYLE)));
    const int width = std::min(static_cast<int>(frame.right - frame.left), area_width);
    const int height = std::min(static_cast<int>(frame.bottom - frame.top), area_height);
    SetWindowPos(box, nullptr, area.left + (area_width - width) / 2, area.top + (area_height - height) / 2, width,
                 height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowTextW(box, parts.caption->c_str());
    SetFocus(ok);
}

INT_PTR CALLBACK LongBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        Arrange(box, *reinterpret_cast<const LongBox*>(lparam));
        return FALSE; // the focus is set: on OK
    case WM_CTLCOLORSTATIC:
        // The read-only text on the box's face, as the system's box writes its text.
        SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_COMMAND:
        // OK, Enter and Esc close it, as they close the system's box with one OK button.
        if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
            EndDialog(box, IDOK);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

// A dialog template with no controls (they are made on WM_INITDIALOG, in pixels), aligned as
// the system wants it.
std::vector<WORD> EmptyDialogTemplate()
{
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
    DLGTEMPLATE header{};
    header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    header.cdit = 0;
    std::memcpy(words.data(), &header, sizeof header);
    // No menu, the default class, no title (each an empty word after the header).
    return words;
}

void ShowLongBox(HWND owner, const std::wstring& text, const std::wstring& caption, const RECT& area)
{
    HFONT font = MessageFont();
    const LongBox parts{&text, &caption, area, font};
    const std::vector<WORD> dialog = EmptyDialogTemplate();
    MessageBeep(MB_ICONSTOP);
    DialogBoxIndirectParamW(Instance(), reinterpret_cast<const DLGTEMPLATE*>(dialog.data()), owner, LongBoxProc,
                            reinterpret_cast<LPARAM>(&parts));
    if (font != nullptr)
        DeleteObject(font);
}

} // namespace

std::wstring DisplayText(const ErrorBoxDisplay& display)
{
    return WideFromUtf8(Utf8DisplayText(display));
}

void ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption)
{
    const RECT area = WorkArea(owner);
    HFONT font = MessageFont();
    const bool fits = FitsTheSystemBox(text, font, area);
    if (font != nullptr)
        DeleteObject(font);
    if (fits)
        MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
    else
        ShowLongBox(owner, text, caption, area);
}

} // namespace forms::win32
