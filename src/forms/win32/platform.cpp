// SPDX-License-Identifier: MIT
// Text conversions, the program's resources and its pictures, menus, the clipboard and accessible
// names: the small services every part of the Win32 backend uses.
#include "forms/win32/win32forms.h"

#include "forms/tapplication.h"

#include <initguid.h>
#include <oleacc.h>

#include <cstdint>
#include <cstring>

namespace forms::win32 {

namespace {

// Converts in two calls: the first, with no buffer, only returns the length in UTF-16 units, and
// the second fills a string of that length. The two UTF-8 bytes of "é" give length 1.
std::wstring ToWide(UINT code_page, std::string_view text)
{
    // The system call treats a size of 0 as an error, so empty text is answered here.
    if (text.empty())
        return {};
    // With the size passed explicitly, the view needs no terminating zero and none is counted in
    // the result.
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), length);
    return wide;
}

// The reverse of ToWide, measuring first and then filling. The two last arguments stay null
// because CP_UTF8 requires it; with CP_ACP, a character the code page lacks becomes the system's
// default character.
std::string FromWide(UINT code_page, std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(code_page, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(code_page, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

// Reads size bytes as a little-endian number, starting from the highest: bytes 10 27 (hex) give
// 0x2710, which is 10000. The caller must make sure that at + size lies within bytes, since
// nothing is checked here.
std::uint32_t Le(std::string_view bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the higher
    // bits.
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

} // namespace

std::wstring WideFromUtf8(std::string_view utf8) { return ToWide(CP_UTF8, utf8); }
std::wstring WideFromAnsi(std::string_view ansi) { return ToWide(CP_ACP, ansi); }
std::string AnsiFromWide(std::wstring_view wide) { return FromWide(CP_ACP, wide); }
std::string Utf8FromWide(std::wstring_view wide) { return FromWide(CP_UTF8, wide); }

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// The view points straight into the loaded module's resource data, so there is nothing to free and
// it stays valid while the exe is loaded.
std::optional<std::string_view> ResourceBytes(const char* name)
{
    HRSRC found = FindResourceA(Instance(), name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (found == nullptr)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(Instance(), found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return std::nullopt;
    return std::string_view(static_cast<const char*>(bytes), SizeofResource(Instance(), found));
}

std::optional<Picture> ReadBmp(std::string_view bytes)
{
    // 54 bytes are the 14-byte file header and the 40-byte info header, which hold all the fixed
    // fields read below.
    if (bytes.size() < 54 || bytes.substr(0, 2) != "BM")
        return std::nullopt;
    const std::uint32_t offset = Le(bytes, 10, 4);
    const std::uint32_t header = Le(bytes, 14, 4);
    const auto width = static_cast<std::int32_t>(Le(bytes, 18, 4));
    const auto raw_height = static_cast<std::int32_t>(Le(bytes, 22, 4));
    const std::uint32_t bits = Le(bytes, 28, 2);
    const std::uint32_t compression = Le(bytes, 30, 4);
    std::uint32_t colours = Le(bytes, 46, 4);
    // The limit of 1024 each way keeps the sizes computed below small, and the lower bound on
    // raw_height also makes its negation below representable.
    if (header < 40 || width <= 0 || raw_height == 0 || compression != 0 || width > 1024
        || raw_height > 1024 || raw_height < -1024 || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return std::nullopt;
    // A positive height means that the file stores its bottom row first, a negative one its top
    // row first.
    const bool bottom_up = raw_height > 0;
    const int height = bottom_up ? raw_height : -raw_height;
    // A colour count of 0 stands for the full palette of the depth: 16 entries at 4 bits.
    if (bits <= 8 && colours == 0)
        colours = 1u << bits;
    const std::size_t palette_at = 14 + header;
    if (bits <= 8 && palette_at + 4 * colours > bytes.size())
        return std::nullopt;
    // Rows are padded to whole 4-byte units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, so 12 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    if (offset + stride * static_cast<std::size_t>(height) > bytes.size())
        return std::nullopt;

    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // y counts from the top of the picture, so in a bottom-up file of height 10, y = 0 reads
        // stored row 9.
        const std::size_t row = offset + stride * static_cast<std::size_t>(bottom_up ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            COLORREF colour = 0;
            const auto ux = static_cast<std::size_t>(x);
            if (bits == 24) {
                const std::size_t at = row + 3 * ux;
                // The file stores blue, green, red, hence the offsets 2, 1, 0 for RGB.
                colour = RGB(Le(bytes, at + 2, 1), Le(bytes, at + 1, 1), Le(bytes, at, 1));
            } else {
                const std::size_t bit = ux * bits;
                const auto byte = static_cast<unsigned char>(bytes[row + bit / 8]);
                // The leftmost pixel is in the highest bits. At 4 bits, x = 3 starts at bit 12:
                // byte 1, shifted by 8 - 4 - 4 = 0, so the low half. At 1 bit, x = 10 is in byte
                // 1, shifted by 5.
                const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // A pixel that names a colour beyond the palette rejects the whole picture.
                if (index >= colours)
                    return std::nullopt;
                const std::size_t at = palette_at + 4 * index;
                colour = RGB(Le(bytes, at + 2, 1), Le(bytes, at + 1, 1), Le(bytes, at, 1));
            }
            picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + ux] = colour;
        }
    }
    // Pixels are kept top row first, so the bottom-left one begins the last row.
    picture.transparent = picture.pixels[static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(width)];
    return picture;
}

void ShowPopupMenu(HWND owner, const std::vector<TMenuItem>& items)
{
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return;
    // Commands are numbered from 1 because TrackPopupMenu returns 0 when nothing is chosen.
    for (std::size_t i = 0; i < items.size(); ++i)
        AppendMenuW(menu, MF_STRING | (items[i].Enabled ? 0u : MF_GRAYED), i + 1,
                    WideFromUtf8(items[i].Caption).c_str());
    POINT at{};
    GetCursorPos(&at);
    HWND window = GetAncestor(owner, GA_ROOT);
    // TPM_RETURNCMD makes the call wait and return the command's number, and TPM_NONOTIFY keeps
    // the menu's messages from the window.
    const auto chosen = static_cast<UINT_PTR>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, window, nullptr));
    DestroyMenu(menu);
    // Number n belongs to items[n - 1]; a dismissed menu, or an item without a handler, runs
    // nothing.
    if (chosen >= 1 && chosen <= items.size() && items[chosen - 1].OnClick)
        TApplication::Dispatch(items[chosen - 1].OnClick);
}

void SetAccessibleProperty(HWND handle, const GUID& property, const std::wstring& text)
{
    // One service for the whole program, made on first use; COM stays up until the end.
    static IAccPropServices* services = [] {
        // Stays null if COM or the service cannot be started. The static keeps that result too, so
        // later calls then do nothing and do not try again.
        IAccPropServices* made = nullptr;
        if (SUCCEEDED(CoInitialize(nullptr)))
            CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                             reinterpret_cast<void**>(&made));
        return made;
    }();
    // CHILDID_SELF with OBJID_CLIENT puts the property on the control itself, not on a part of it.
    if (services != nullptr)
        services->SetHwndPropStr(handle, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property,
                                 text.c_str());
}

// Gives back the pointer that Attach stored. The cast is unchecked, so the handle must be a
// control's: a form's window keeps its TFormWindow in the same slot.
WindowControl* WindowControl::Of(HWND handle)
{
    return reinterpret_cast<WindowControl*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

void WindowControl::Attach(HWND handle)
{
    handle_ = handle;
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

} // namespace forms::win32

namespace forms {

void SetClipboardText(std::string_view text)
{
    // If the clipboard cannot be opened, the text is dropped silently and the old contents stay.
    if (!OpenClipboard(win32::ApplicationHandle()))
        return;
    EmptyClipboard();
    // SetClipboardData needs movable memory, and CF_TEXT ends at a zero byte, hence the extra one:
    // "ab" takes 3 bytes. The bytes go in unconverted.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (memory != nullptr) {
        auto* bytes = static_cast<char*>(GlobalLock(memory));
        std::memcpy(bytes, text.data(), text.size());
        bytes[text.size()] = '\0';
        GlobalUnlock(memory);
        // On success the system owns the memory, so it may be freed here only when the call fails.
        if (SetClipboardData(CF_TEXT, memory) == nullptr)
            GlobalFree(memory);
    }
    CloseClipboard();
}

} // namespace forms
