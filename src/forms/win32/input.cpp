// SPDX-License-Identifier: MIT
// The window's input over Win32, handed to the interaction layer as it comes: keys and mouse
// buttons from the message loop, focus changes and context requests from the controls' window
// procedures, and the clicks with no pointer (BM_CLICK). The dialog
// manager is not used: the layer decides what it would have (Tab, the arrows, Enter, Esc,
// accelerators). And what the layer asks of Win32: the focus, an edit's selection, a button drawn
// pressed.
#include "forms/backend.h"
#include "forms/interaction.h"
#include "forms/win32/tformwindow.h"
#include "forms/win32/wincontrol.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace forms {

namespace win32 {

namespace {

// The keys whose going down the layer took: their coming up is not the platform's either (the
// Menu key's and F10's would open a menu of the system's).
std::array<bool, 256> taken_down{};
// A key with Alt held was taken: Alt's coming up then opens no window menu.
bool taken_with_alt = false;
// The window whose mouse capture holds a button pressed by the pointer; null if none.
HWND captured = nullptr;

// A window of this program's forms: the form window it is or is on, and its control (null for
// the form itself); both null for any other window.
struct Place {
    TFormWindow* window = nullptr;
    TControl* control = nullptr;
};

Place PlaceOf(HWND handle)
{
    if (handle == nullptr)
        return {};
    if (TFormWindow* window = TFormWindow::Of(handle))
        return {window, nullptr};
    if ((GetWindowLongPtrW(handle, GWL_STYLE) & WS_CHILD) == 0)
        return {};
    TFormWindow* window = TFormWindow::Of(GetAncestor(handle, GA_PARENT));
    if (window == nullptr)
        return {};
    return {window, dynamic_cast<TControl*>(WindowControl::Of(handle))};
}

bool Down(int vk)
{
    return (GetKeyState(vk) & 0x8000) != 0;
}

// The letter or digit of a key's place on a US keyboard, from its scan code (set 1), whatever
// the layout: 0 for any other key.
char PhysicalOf(LPARAM flags)
{
    if ((flags & (1 << 24)) != 0) // an extended key: none of these
        return 0;
    const auto scan = static_cast<unsigned>((flags >> 16) & 0xFF);
    constexpr std::string_view digits = "1234567890";
    constexpr std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr unsigned row_starts[] = {0x10, 0x1E, 0x2C};
    if (scan >= 0x02 && scan < 0x02 + digits.size())
        return digits[scan - 0x02];
    for (std::size_t r = 0; r < 3; ++r)
        if (scan >= row_starts[r] && scan < row_starts[r] + rows[r].size())
            return rows[r][scan - row_starts[r]];
    return 0;
}

input::KeyEvent KeyOf(WPARAM vk, LPARAM flags, char32_t typed)
{
    input::KeyEvent key;
    key.modifiers = {Down(VK_SHIFT), Down(VK_CONTROL), Down(VK_MENU), Down(VK_LWIN) || Down(VK_RWIN)};
    key.repeat = (flags & (1 << 30)) != 0;
    switch (vk) {
    case VK_TAB:
        key.key = input::Key::Tab;
        return key;
    case VK_RETURN:
        key.key = input::Key::Enter;
        return key;
    case VK_SPACE:
        key.key = input::Key::Space;
        return key;
    case VK_ESCAPE:
        key.key = input::Key::Escape;
        return key;
    case VK_LEFT:
        key.key = input::Key::Left;
        return key;
    case VK_RIGHT:
        key.key = input::Key::Right;
        return key;
    case VK_UP:
        key.key = input::Key::Up;
        return key;
    case VK_DOWN:
        key.key = input::Key::Down;
        return key;
    case VK_F4:
        key.key = input::Key::F4;
        return key;
    case VK_F10:
        key.key = input::Key::F10;
        return key;
    case VK_APPS:
        key.key = input::Key::Menu;
        return key;
    default:
        break;
    }
    // A character sent whole (VK_PACKET) carries it where the scan code would be: no key's place.
    key.physical = vk == VK_PACKET ? 0 : PhysicalOf(flags);
    // A key sent with no scan code: its virtual key says which letter or digit it is.
    if (key.physical == 0 && ((flags >> 16) & 0xFF) == 0 && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
        key.physical = static_cast<char>(vk >= 'A' && vk <= 'Z' ? vk - 'A' + 'a' : vk);
    key.typed = typed;
    if (key.physical != 0 || typed != 0)
        key.key = input::Key::Character;
    return key;
}

// What TranslateMessage has just posted for a key going down (the character it types, a dead
// key's mark), taken off the queue; none if it posted nothing.
std::optional<MSG> TypedBy(const MSG& msg)
{
    const UINT first = msg.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    MSG typed{};
    if (!PeekMessageW(&typed, msg.hwnd, first, first + 1, PM_REMOVE))
        return std::nullopt;
    return typed;
}

// The character of that message: none for a dead key's mark, which waits for the next key, a
// lone surrogate, half a character, or a control character (Ctrl with a letter, Backspace),
// none the user reads.
char32_t CharacterOf(const std::optional<MSG>& typed, UINT message)
{
    if (!typed || typed->message != (message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR))
        return 0;
    const WPARAM c = typed->wParam;
    return IS_HIGH_SURROGATE(c) || IS_LOW_SURROGATE(c) || c < 0x20 || c == 0x7F ? 0 : static_cast<char32_t>(c);
}

// The control under the pointer on window's form; null for the form's background or outside it.
TControl* ControlAt(const TFormWindow& window, POINT screen)
{
    const Place under = PlaceOf(WindowFromPoint(screen));
    return under.window == &window ? under.control : nullptr;
}

input::PointerButton ButtonOf(UINT message)
{
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
        return input::PointerButton::Right;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
        return input::PointerButton::Middle;
    default:
        return input::PointerButton::Left;
    }
}

bool KeyMessage(TFormWindow& window, MSG& msg)
{
    const auto vk = static_cast<std::size_t>(msg.wParam & 0xFF);
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        // The character the key types is known once it is translated: posted after it.
        TranslateMessage(&msg);
        const std::optional<MSG> typed = TypedBy(msg);
        const input::KeyEvent key = KeyOf(msg.wParam, msg.lParam, CharacterOf(typed, msg.message));
        taken_down[vk] = input::KeyDown(window, key);
        if (taken_down[vk]) {
            taken_with_alt = taken_with_alt || key.modifiers.alt;
        } else {
            // Left to the platform, in the order it would have had.
            DispatchMessageW(&msg);
            if (typed)
                DispatchMessageW(&*typed);
        }
        return true;
    }
    const input::KeyEvent key = KeyOf(msg.wParam, msg.lParam, 0);
    const bool taken = input::KeyUp(window, key);
    const bool down_taken = std::exchange(taken_down[vk], false);
    const bool alt = msg.wParam == VK_MENU && std::exchange(taken_with_alt, false);
    return taken || down_taken || alt;
}

bool PointerMessage(TFormWindow& window, const MSG& msg)
{
    const input::PointerButton button = ButtonOf(msg.message);
    switch (msg.message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        if (button == input::PointerButton::Left && captured != nullptr) {
            captured = nullptr;
            ReleaseCapture();
        }
        return input::PointerUp(window, ControlAt(window, msg.pt), button, 1);
    }
    default: {
        const bool twice =
            msg.message == WM_LBUTTONDBLCLK || msg.message == WM_RBUTTONDBLCLK || msg.message == WM_MBUTTONDBLCLK;
        if (!input::PointerDown(window, PlaceOf(msg.hwnd).control, button, twice ? 2 : 1))
            return false;
        // The release comes here wherever the pointer goes meanwhile.
        if (button == input::PointerButton::Left) {
            captured = msg.hwnd;
            SetCapture(msg.hwnd);
        }
        return true;
    }
    }
}

// Whether the window is a system BUTTON, which clicks itself on Space.
bool IsButtonClass(HWND handle)
{
    wchar_t name[8] = {};
    return GetClassNameW(handle, name, 8) > 0 && lstrcmpiW(name, L"Button") == 0;
}

LRESULT CALLBACK ControlProc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    WindowControl* control = WindowControl::Of(handle);
    WNDPROC next = control != nullptr ? control->ClassProc() : DefWindowProcW;
    // A button's own click on a key is switched off: which key presses is the layer's, and a key
    // it leaves (Space with Shift) is no click.
    if (message >= WM_KEYFIRST && message <= WM_KEYLAST && IsButtonClass(handle))
        next = DefWindowProcW;
    LRESULT result = 0;
    if (WindowMessage(handle, message, wparam, lparam, next, result))
        return result;
    return CallWindowProcW(next, handle, message, wparam, lparam);
}

input::KeyEvent Plain(input::Key key, bool shift = false)
{
    input::KeyEvent event;
    event.key = key;
    event.modifiers.shift = shift;
    return event;
}

} // namespace

bool TranslateInput(MSG& msg)
{
    const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_SYSKEYDOWN
                     || msg.message == WM_SYSKEYUP;
    const bool pointer = msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK;
    if (!key && !pointer)
        return false;
    TFormWindow* window = PlaceOf(msg.hwnd).window;
    if (window == nullptr)
        return false;
    return key ? KeyMessage(*window, msg) : PointerMessage(*window, msg);
}

bool WindowMessage(HWND handle, UINT message, WPARAM wparam, LPARAM lparam, WNDPROC next, LRESULT& result)
{
    const Place place = PlaceOf(handle);
    if (place.window == nullptr)
        return false;
    TFormWindow& window = *place.window;
    result = 0;
    switch (message) {
    case WM_ACTIVATE:
        // Active again, by any means (not as an icon): the layer says where the focus goes.
        if (place.control == nullptr && LOWORD(wparam) != WA_INACTIVE && HIWORD(wparam) == 0)
            input::Activated(window);
        return place.control == nullptr;
    case WM_SETFOCUS:
        if (place.control == nullptr) {
            // The form itself has the keyboard (the system gave it to the window): to a control.
            input::Activated(window);
            return true;
        }
        result = CallWindowProcW(next, handle, message, wparam, lparam);
        input::FocusGained(window, *place.control);
        return true;
    case WM_KILLFOCUS:
        result = CallWindowProcW(next, handle, message, wparam, lparam);
        if (PlaceOf(reinterpret_cast<HWND>(wparam)).window != &window)
            input::FocusLost(window);
        return true;
    case WM_CONTEXTMENU: {
        // A request of the form's own (its background, its frame) comes with the form's handle;
        // one of a control's is the control's, which it passes on to the form unless taken.
        if (reinterpret_cast<HWND>(wparam) != handle)
            return false;
        const auto source = lparam == -1 ? input::ContextSource::Keyboard : input::ContextSource::Pointer;
        return input::ContextRequest(window, place.control, source);
    }
    case BM_CLICK:
        // A click with no pointer (a screen reader's default action, another program's): the
        // button's own would take the focus and run it through the mouse's messages.
        if (place.control == nullptr)
            return false;
        input::Invoke(*place.control);
        return true;
    case WM_CAPTURECHANGED:
        // The capture taken away before the button came up: released outside every control.
        if (captured == handle) {
            captured = nullptr;
            input::PointerUp(window, nullptr, input::PointerButton::Left, 1);
        }
        return false;
    case WM_COMMAND: {
        if (place.control != nullptr)
            return false;
        const Place from = PlaceOf(reinterpret_cast<HWND>(lparam));
        const WORD code = HIWORD(wparam);
        // A button clicked by what the layer does not see (a message sent to it); an owner-drawn
        // button names the second of two such clicks a double click.
        if (from.control != nullptr) {
            if (code != BN_CLICKED && code != BN_DOUBLECLICKED)
                return false;
            input::Invoke(*from.control);
            return true;
        }
        // The dialog manager's Enter and Esc, should anything send them.
        if (lparam == 0 && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
            input::KeyDown(window, Plain(LOWORD(wparam) == IDOK ? input::Key::Enter : input::Key::Escape));
            return true;
        }
        return false;
    }
    case WM_NEXTDLGCTL:
        if (place.control != nullptr)
            return false;
        // The next or previous control is the Tab key's; a control named is the system's own move.
        if (LOWORD(lparam) != 0)
            SetFocus(reinterpret_cast<HWND>(wparam));
        else
            input::KeyDown(window, Plain(input::Key::Tab, wparam != 0));
        return true;
    default:
        return false;
    }
}

void MenuClosed(HWND control)
{
    if (TFormWindow* window = PlaceOf(control).window)
        input::MenuClosed(*window);
}

void RouteInput(WindowControl& control)
{
    control.SetClassProc(reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc))));
}

} // namespace win32

namespace backend {

void Focus(TControl& control)
{
    if (auto* window = dynamic_cast<win32::WindowControl*>(&control))
        SetFocus(window->Handle());
}

void SelectAll(TEdit& edit)
{
    if (auto* window = dynamic_cast<win32::WindowControl*>(&edit))
        SendMessageW(window->Handle(), EM_SETSEL, 0, -1);
}

void ShowPressed(TBitBtn& button, bool down)
{
    if (auto* window = dynamic_cast<win32::WindowControl*>(&button))
        SendMessageW(window->Handle(), BM_SETSTATE, down ? TRUE : FALSE, 0);
}

} // namespace backend

} // namespace forms
