// SPDX-License-Identifier: MIT
// Drives the real nodnok.exe from outside, as a user and the system would: it starts the
// program, finds its windows, reads their texts, sizes, owners and pixels, types and clicks
// through the system's input, and checks how each way of ending it ends the process. Plain Win32,
// so it runs the same under Wine and on Windows.
//     nodnok-driver NODNOK.EXE NOFORM.EXE BADFORM.EXE DECIMAL [GROUP...]
// DECIMAL is the decimal symbol the user's locale gives ("." or ","). Prints one line per check
// and exits 1 if any failed.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "../support/behaviour.h"
#include "probe.h"
#include "winclient.h"

// The interfaces' ids defined here: the import library's IID_IAccessible is not the id.
#include <initguid.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Check adds to this count and wmain turns it into the exit code. A failed check does not stop the
// run, so one run counts the failures of all the chosen groups.
int failures = 0;
// Check prints this in front of each result. wmain sets it to the group's name, and groups that
// work through a table overwrite it for each row, so a check made after such a loop carries the
// last row's name unless the group sets it again.
std::string group_name;

// Records one result and returns either way. A caller whose next steps depend on the condition has
// to return or continue by itself.
void Check(bool ok, const std::string& what, const std::string& detail = {})
{
    std::printf("%s %s: %s%s%s\n", ok ? "ok  " : "FAIL", group_name.c_str(), what.c_str(), detail.empty() ? "" : " -- ",
                detail.c_str());
    // Output to a pipe or file is buffered, so without the flush the lines before a hang or crash
    // of the driver could be lost.
    std::fflush(stdout);
    if (!ok)
        ++failures;
}

// Puts both texts in the detail, so that a line shows what was read as well as what was expected,
// whether it passed or failed.
void EqualText(const std::wstring& actual, const std::wstring& expected, const std::string& what)
{
    Check(actual == expected, what, "got \"" + Utf8(actual) + "\", want \"" + Utf8(expected) + "\"");
}

void EqualInt(long long actual, long long expected, const std::string& what)
{
    Check(actual == expected, what, "got " + std::to_string(actual) + ", want " + std::to_string(expected));
}

// Repeats a check for up to twenty seconds, until it holds: a loaded machine is slow.
bool Eventually(const std::function<bool()>& holds, int milliseconds = 20000)
{
    // The condition is tested before the clock, so it runs at least once whatever the limit, and
    // once more after the last sleep. Conditions may have side effects: many callers store the
    // window they look for from inside the lambda. Where the result is ignored, a check that
    // prints the actual value follows in most places, and the call serves only as a wait.
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    for (;;) {
        if (holds())
            return true;
        if (GetTickCount64() > end)
            return false;
        Sleep(20);
    }
}

// Sends WM_GETTEXT itself, because GetWindowText does not fetch the text of a control in another
// process. The timeout keeps a hung program from blocking the driver, and the zeroed buffer then
// yields an empty string. The buffer holds 511 characters and a terminator; LongTextOf is for
// anything longer.
std::wstring TextOf(HWND window)
{
    wchar_t text[512] = {};
    DWORD_PTR got = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &got);
    return text;
}

// The buffer starts zeroed, so a window that has gone away gives an empty name, which matches none
// of the classes compared here.
std::wstring ClassOf(HWND window)
{
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

// What TopWindow looks for and what FindTop found, passed through the enumeration's LPARAM. With
// visible set, only visible windows count; when it is false, visibility is not looked at, so a
// hidden window and a visible one both match.
struct Finder {
    DWORD pid;
    std::wstring window_class;
    bool visible;
    HWND found = nullptr;
};

// Returning FALSE ends the enumeration at the first match. EnumWindows goes from the top of the
// window order down, so of several matching windows the topmost is taken.
BOOL CALLBACK FindTop(HWND window, LPARAM data)
{
    auto& f = *reinterpret_cast<Finder*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == f.pid && ClassOf(window) == f.window_class && (!f.visible || IsWindowVisible(window))) {
        f.found = window;
        return FALSE;
    }
    return TRUE;
}

// Returns null when nothing matches, which lets callers poll it with Eventually. EnumWindows calls
// back before it returns, so a Finder on the stack lives long enough.
HWND TopWindow(DWORD pid, const std::wstring& window_class, bool visible)
{
    Finder finder{pid, window_class, visible};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&finder));
    return finder.found;
}

BOOL CALLBACK AddChild(HWND child, LPARAM data)
{
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
    return TRUE;
}

// EnumChildWindows also descends into the children's own children, so the list holds all
// descendants of the window and not just the first level.
std::vector<HWND> Children(HWND parent)
{
    std::vector<HWND> all;
    EnumChildWindows(parent, AddChild, reinterpret_cast<LPARAM>(&all));
    return all;
}

// GetWindowRect answers in screen coordinates, and mapping from the null window converts these to
// the parent's client area. A RECT is laid out as two POINTs, and with a count of 2 the system
// treats them as a rectangle, so left stays below right in a mirrored parent. The size is the
// control's outer size, border included.
RECT ClientRectIn(HWND parent, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The control at a position of the description, in the form's client area.
HWND ControlAt(HWND form, int x, int y)
{
    // The match is exact, so a control one pixel off is not found and the caller gets null.
    // Positions are pixels as they are on screen: at a resolution where the form scales itself,
    // the caller has to scale them first, as Scaling does.
    for (HWND child : Children(form)) {
        const RECT r = ClientRectIn(form, child);
        if (r.left == x && r.top == y)
            return child;
    }
    return nullptr;
}

// Input

void Send(std::vector<INPUT> inputs)
{
    // The whole list goes in one call, which the system inserts as an unbroken run, so no other
    // input falls between a modifier and its key. The input reaches whichever window is in the
    // foreground, so the program has to be brought there beforehand.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT KeyInput(WORD vk, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

// A key with modifiers held around it.
void Press(WORD vk, std::vector<WORD> modifiers = {})
{
    // The modifiers go down in the given order, then the key goes down and up, then the modifiers
    // are released in reverse. Shift with F10 becomes Shift down, F10 down, F10 up, Shift up.
    std::vector<INPUT> inputs;
    for (WORD m : modifiers)
        inputs.push_back(KeyInput(m, false));
    inputs.push_back(KeyInput(vk, false));
    inputs.push_back(KeyInput(vk, true));
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        inputs.push_back(KeyInput(*m, true));
    Send(inputs);
    // A pause for the program to take the keys from its queue. It guarantees nothing on a slow
    // machine, so callers that need the effect wait for it with Eventually.
    Sleep(60);
}

// Sends characters instead of keys: with KEYEVENTF_UNICODE the virtual key stays 0 and wScan holds
// the UTF-16 unit. Cyrillic letters and digits therefore arrive the same under whatever keyboard
// layout is active. The text goes to the control that has the focus.
void Type(const std::wstring& text)
{
    for (wchar_t c : text) {
        INPUT down{}, up{};
        down.type = up.type = INPUT_KEYBOARD;
        down.ki.wScan = up.ki.wScan = static_cast<WORD>(c);
        down.ki.dwFlags = KEYEVENTF_UNICODE;
        up.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        Send({down, up});
        Sleep(15);
    }
    Sleep(60);
}

// Absolute mouse input counts the primary screen from 0 to 65535 in each direction, whatever its
// size. The last pixel has to map to 65535, hence the minus 1: on a screen 1024 wide, x 0 gives 0,
// x 341 gives 21845 and x 1023 gives 65535.
void MoveTo(POINT at)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    Send({in});
    Sleep(30);
}

// The button events carry no position and act wherever the pointer is, so the move has to come
// first. Press and release are sent apart, with a pause between them, so that the program can
// handle the press before the release arrives.
void Click(POINT at, bool right = false)
{
    MoveTo(at);
    INPUT down{}, up{};
    down.type = up.type = INPUT_MOUSE;
    down.mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    up.mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    Send({down});
    Sleep(30);
    Send({up});
    Sleep(60);
}

// The centre of the outer rectangle in screen coordinates, which is what MoveTo and Click take.
POINT CentreOf(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Pixels of a window's client area as the screen shows them.
struct Capture {
    // Rows run from the top with no padding between them, so pixel (x, y) is at index y * width +
    // x. At does not test its arguments; callers keep x below width and y below height.
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// What a drawing makes of a bitmap of the given size, as colours row by row.
Capture Drawn(int width, int height, const std::function<void(HDC memory, HDC screen)>& draw)
{
    // Gives the callback a memory context over a bitmap whose bits can be read directly, then
    // copies them out as COLORREF. CaptureClient, IconPixels and the caption check in Pixels all
    // go through here, so their colours can be compared with each other exactly.
    Capture c;
    c.width = width;
    c.height = height;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so its first row is the top one, as Capture
    // expects. With a positive height each picture would come out upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel is one DWORD and rows need no padding, which is why the copying loop can
    // run straight over width * height values.
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    draw(memory, screen);
    // GDI may hold drawing calls back in a batch. The bits are read below without going through
    // GDI, so the batch has to be carried out first.
    GdiFlush();
    const auto* p = static_cast<const DWORD*>(bits);
    // The bitmap stores a pixel as 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so red and blue
    // change places. The light cyan of the result boxes is 0x0080FFFF in the bitmap and becomes
    // RGB(128, 255, 255).
    for (int i = 0; i < width * height; ++i)
        c.pixels.push_back(RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF));
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first. The bits belong to the bitmap and end with it, so they have to be copied before this
    // point.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return c;
}

Capture CaptureClient(HWND window)
{
    // Copies from the screen and not from the window, so the picture includes whatever covers the
    // window at that moment. The window has to be in front and finished painting, hence the pauses
    // in Pixels before each capture.
    RECT client;
    GetClientRect(window, &client);
    // As a rectangle, which keeps its left edge on the left where the window is mirrored.
    RECT on_screen = client;
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&on_screen), 2);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    return Drawn(client.right, client.bottom, [&](HDC memory, HDC screen) {
        BitBlt(memory, 0, 0, client.right, client.bottom, screen, on_screen.left, on_screen.top, SRCCOPY);
    });
}

// A .bmp's first cell as colours, the bottom-left colour standing for the face: read from the
// same picture file the program has, so the check follows the picture.
struct Cell {
    int width = 0, height = 0;
    std::vector<std::optional<COLORREF>> pixels; // nullopt: transparent
};

// Reads an uncompressed 4-bit .bmp by hand from the driver's own resources, where the pictures are
// stored as whole files, file header included. The cells lie side by side with equal widths, and
// the leftmost one is returned. A missing resource or another colour depth gives nullopt, which
// Pixels reports.
std::optional<Cell> FirstCell(const wchar_t* resource, int cells)
{
    HRSRC found = FindResourceW(nullptr, resource, MAKEINTRESOURCEW(10));
    if (found == nullptr)
        return std::nullopt;
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
    // Reads a little-endian number, starting from its highest byte. The four bytes 76 00 00 00
    // give 0x76, which is 118: the place of the pixels after a 14-byte file header, a 40-byte info
    // header and 16 palette entries of 4 bytes.
    auto le = [&](int at, int size) {
        unsigned value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | bytes[at + i];
        return value;
    };
    const int offset = static_cast<int>(le(10, 4));
    const int header = static_cast<int>(le(14, 4));
    const int width = static_cast<int>(le(18, 4));
    const int height = static_cast<int>(le(22, 4));
    // The lookup below takes each pixel as half a byte, so another depth would be misread instead
    // of failing.
    if (le(28, 2) != 4)
        return std::nullopt;
    // Rows in a .bmp are padded to a multiple of four bytes. A picture 18 pixels wide needs 72
    // bits; (72 + 31) / 32 is 3, so a row takes 12 bytes and not 9.
    const int stride = ((width * 4 + 31) / 32) * 4;
    auto colour = [&](int x, int y) {
        // Rows are stored from the bottom up, so y 0 is the last one in the data. Two pixels share
        // a byte with the left one in the high half: x 4 is the high half of byte 2 of the row, x
        // 5 its low half.
        const int row = offset + stride * (height - 1 - y);
        const int index = (bytes[row + x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
        // The palette follows the two headers, four bytes an entry in the order blue, green, red,
        // so the bytes are picked in reverse for RGB.
        const int at = 14 + header + 4 * index;
        return RGB(bytes[at + 2], bytes[at + 1], bytes[at]);
    };
    // Transparency goes by colour and not by palette index, so another palette entry with the same
    // colour would count as transparent too.
    const COLORREF transparent = colour(0, height - 1);
    Cell cell;
    cell.width = width / cells;
    cell.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < cell.width; ++x) {
            const COLORREF c = colour(x, y);
            cell.pixels.push_back(c == transparent ? std::nullopt : std::optional<COLORREF>(c));
        }
    return cell;
}

// Where in a rectangle of the capture the cell shows, its transparent pixels showing face (or,
// with ink_only, anything: a focus rectangle may cross them).
std::vector<POINT> FindCell(const Capture& capture, RECT within, const Cell& cell, COLORREF face, bool ink_only = false)
{
    // Tries each position at which the whole cell fits into the rectangle, comparing colours
    // exactly. All matches are returned, so a caller can insist on one and tell a missing picture
    // from a repeated one. The rectangle has to lie inside the capture, because At does not check.
    std::vector<POINT> found;
    for (int y = within.top; y + cell.height <= within.bottom; ++y)
        for (int x = within.left; x + cell.width <= within.right; ++x) {
            // The first differing pixel clears this and ends both inner loops, which keeps the
            // search quick, as most positions fail within a few pixels.
            bool all = true;
            for (int cy = 0; all && cy < cell.height; ++cy)
                for (int cx = 0; all && cx < cell.width; ++cx) {
                    const auto& want = cell.pixels[static_cast<std::size_t>(cy * cell.width + cx)];
                    all = (ink_only && !want) || capture.At(x + cx, y + cy) == want.value_or(face);
                }
            if (all)
                found.push_back({x, y});
        }
    return found;
}

// The program under test

std::wstring probe_library; // the probe, beside the driver

struct Program {
    PROCESS_INFORMATION process{};
    HWND main = nullptr;
    HWND application = nullptr;
    HWND edit1 = nullptr, edit2 = nullptr, label1 = nullptr, label2 = nullptr, label3 = nullptr;
    HWND gcd = nullptr, lcm = nullptr, close = nullptr;
    HHOOK probe = nullptr;
    HHOOK watch = nullptr;
    // The number of the last question put to the probe. Ask counts it up, so that an answer can be
    // told from an earlier one.
    INT_PTR asked = 0;

    ~Program()
    {
        if (probe != nullptr)
            UnhookWindowsHookEx(probe);
        if (watch != nullptr)
            UnhookWindowsHookEx(watch);
        if (process.hProcess == nullptr)
            return;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, 10000);
        }
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }

    // Returns as soon as the process exists, which is before its windows do. Groups that expect no
    // main window, or one at scaled positions, use this and wait for what they need themselves.
    bool Start(const std::wstring& exe)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // CreateProcessW may write into its command line, so it needs a string of its own that can
        // be changed. The quotes keep a path with spaces together as one argument.
        std::wstring command = L"\"" + exe + L"\"";
        // Wine on a loaded machine now and then fails a start with an internal error; a second
        // try is the program's start all the same.
        DWORD error = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process))
                return true;
            error = GetLastError();
            Sleep(500);
        }
        Check(false, "the program starts", "CreateProcess failed: " + std::to_string(error));
        return false;
    }

    // Returns true only when the main window is visible, all eight controls were found and the
    // focus is in Edit1, so groups can start typing at once.
    bool StartShown(const std::wstring& exe)
    {
        if (!Start(exe))
            return false;
        const bool shown = Eventually([&] {
            main = TopWindow(process.dwProcessId, L"TForm1", true);
            return main != nullptr;
        });
        if (!shown) {
            Check(false, "the main window appears");
            return false;
        }
        // Looked up without asking for visibility. A missing application window does not stop the
        // start here; StartUp checks for it.
        application = TopWindow(process.dwProcessId, L"TApplication", false);
        // These are the description's own positions, unscaled, so this method suits a resolution
        // at which the form keeps its size. Scaling uses Start and looks the controls up at scaled
        // places.
        label1 = ControlAt(main, 128, 144);
        label2 = ControlAt(main, 128, 200);
        label3 = ControlAt(main, 32, 16);
        edit1 = ControlAt(main, 128, 40);
        edit2 = ControlAt(main, 128, 80);
        gcd = ControlAt(main, 32, 144);
        lcm = ControlAt(main, 32, 200);
        close = ControlAt(main, 32, 256);
        const bool all = label1 && label2 && label3 && edit1 && edit2 && gcd && lcm && close;
        if (!all) {
            Check(false, "every control is where the description puts it");
            return false;
        }
        Foreground();
        return Eventually([&] { return Focus() == edit1; });
    }

    // Input goes to the foreground window and captures are read from the screen, so both depend on
    // this. LocaleChange calls it again after a second copy of the program has been in front.
    void Foreground()
    {
        SetForegroundWindow(main);
        Sleep(100);
    }

    // GetFocus and GetActiveWindow answer for the calling thread; this call can ask about another
    // process's thread. It asks about the program's first thread, so it relies on the windows
    // belonging to that one. If it fails, the handles stay null.
    GUITHREADINFO Gui() const
    {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(process.dwThreadId, &info);
        return info;
    }
    HWND Focus() const { return Gui().hwndFocus; }
    HWND Active() const { return Gui().hwndActive; }

    // Puts the focus on a control the way a user would: Tab until it is there.
    bool FocusOn(HWND control)
    {
        // The focus is tested before each Tab, so nothing is pressed if the control already has
        // it. A caller that needs the control to be entered by keyboard first moves the focus
        // away, as KeyRow does. Six presses are enough to go round the two edits and three
        // buttons.
        for (int i = 0; i < 6 && Focus() != control; ++i)
            Press(VK_TAB);
        return Eventually([&] { return Focus() == control; }, 3000);
    }

    void Fill(const std::wstring& first, const std::wstring& second)
    {
        // The system carries WM_SETTEXT and its string across processes, so a pointer of the
        // driver's works here. The call returns once the text is set. It moves no focus and leaves
        // the result boxes as they are.
        SendMessageW(edit1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(first.c_str()));
        SendMessageW(edit2, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(second.c_str()));
    }

    // With 0 it only asks whether the process has ended, without waiting; the checks that the
    // program goes on use it that way.
    bool Ended(int milliseconds = 20000) const
    {
        return WaitForSingleObject(process.hProcess, static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
    }

    // Means something only after Ended has returned true. While the process runs, the system
    // answers 259, STILL_ACTIVE, instead of an exit code.
    long long ExitCode() const
    {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }

    // The visible dialog of the program, or null. #32770 is the system's dialog class, which its
    // message boxes have; LongText finds the box with the scrolling text through this as well.
    HWND Box() const { return TopWindow(process.dwProcessId, L"#32770", true); }

    // A control by its name in the description.
    HWND Named(std::string_view name) const
    {
        // The behaviour tables name controls as the description does, and this maps those names to
        // the handles found by StartShown. An unknown name gives null, which KeyRow reports as a
        // failed check.
        const std::pair<std::string_view, HWND> controls[] = {
            {"Edit1", edit1},   {"Edit2", edit2}, {"Label1", label1}, {"Label2", label2},
            {"Label3", label3}, {"BitBtn1", gcd}, {"BitBtn2", lcm},   {"BitBtn3", close},
        };
        for (const auto& [spelt, control] : controls)
            if (name == spelt)
                return control;
        return nullptr;
    }

    // Has the probe count the error boxes from here on (kBoxesMade, kBoxesAtOnce).
    bool WatchBoxes()
    {
        HMODULE library = LoadLibraryW(probe_library.c_str());
        auto* hook = library == nullptr
                         ? nullptr
                         : reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(library, kProbeWatch)));
        if (hook != nullptr)
            watch = SetWindowsHookExW(WH_CBT, hook, library, process.dwThreadId);
        // The hook is in once the program has taken a message with it there.
        const bool hooked = watch != nullptr && Ask(kBoxesMade, 0).has_value();
        Check(hooked, "the probe watches the program's boxes");
        return hooked;
    }

    // The probe's answer to a question about the program's own process (probe.h), or nullopt if
    // none comes.
    std::optional<INT_PTR> Ask(ProbeQuestion question, LPARAM argument)
    {
        // The hook is set at the first question and kept until the destructor. Tying it to the
        // program's thread makes the system load the probe's library into that process, where it
        // can see what the driver cannot.
        if (probe == nullptr) {
            HMODULE library = LoadLibraryW(probe_library.c_str());
            auto* hook = library == nullptr
                             ? nullptr
                             : reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(library, kProbeHook)));
            if (hook != nullptr)
                probe = SetWindowsHookExW(WH_GETMESSAGE, hook, library, process.dwThreadId);
            if (probe == nullptr) {
                Check(false, "the probe is hooked into the program", Utf8(probe_library));
                return std::nullopt;
            }
        }
        const INT_PTR sequence = ++asked;
        // The question is posted because a WH_GETMESSAGE hook sees messages as they are taken from
        // the queue, and a sent message does not pass through there. The low 8 bits of wParam hold
        // the question and the rest the sequence number: a third question with the value 2 would
        // go out as 3 * 256 + 2 = 770. Questions have to stay below 256.
        PostMessageW(main, RegisterWindowMessageW(kProbeMessage), static_cast<WPARAM>(sequence << 8 | question),
                     argument);
        // The answer comes back as properties on the main window. Waiting for this question's own
        // number keeps an answer left by an earlier one from being taken. The answer is read after
        // the number matches, so the probe has to set the answer first.
        if (!Eventually([&] { return reinterpret_cast<INT_PTR>(GetPropW(main, kProbeSequence)) == sequence; }, 5000))
            return std::nullopt;
        return reinterpret_cast<INT_PTR>(GetPropW(main, kProbeAnswer)) - kProbeBias;
    }
};

// What an error box shows.
struct BoxContents {
    std::wstring caption, text;
    int buttons = 0;
    int button = 0; // the last button's command
    bool icon = false;
    HWND icon_control = nullptr;
    HWND owner = nullptr;
    // The read-only edit that shows the text, in lines, and scrolls, in place of the static;
    // null in the system's box.
    HWND view = nullptr;
};

// A text as it reads, without the line ends that break it into lines.
std::wstring Unbroken(const std::wstring& lines)
{
    // Line ends are dropped, not turned into spaces, because the box may break a line inside a
    // word: 777, a line end and 777 read as 777777 again. Line ends that belong to the message
    // itself would be lost in the same way.
    std::wstring text;
    for (wchar_t c : lines)
        if (c != L'\r' && c != L'\n')
            text += c;
    return text;
}

// Whether every line of a multi-line edit ends inside it, so none is cut, and it can be scrolled
// to its last line.
bool EveryLineInSight(HWND edit)
{
    RECT client{};
    GetClientRect(edit, &client);
    // These edit messages carry plain numbers, so they work on another process's control. Note
    // that EM_LINELENGTH takes the index of a character in the line and not the line's number,
    // which is why EM_LINEINDEX is asked first.
    const auto lines = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
    for (LRESULT line = 0; line < lines; ++line) {
        const auto start = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
        const auto length = SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
        // Where the line's end stands: after its last character.
        const auto at = SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(start + length), 0);
        // The last line is left out because its end is the end of the text, where there is no
        // character whose position could be asked. The cast to short matters: positions are signed
        // 16-bit values, and a place scrolled out at the left or top is negative.
        if (line + 1 < lines && static_cast<short>(LOWORD(at)) > client.right)
            return false;
    }
    // Leaves the edit scrolled to its end. The last line counts as reachable if its first
    // character then stands between the top and bottom of the client area.
    SendMessageW(edit, WM_VSCROLL, SB_BOTTOM, 0);
    const auto last = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(lines - 1), 0);
    const auto at = SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(last), 0);
    const short y = static_cast<short>(HIWORD(at));
    return lines > 0 && y >= 0 && y < client.bottom;
}

// The whole text of a window, however long.
std::wstring LongTextOf(HWND window)
{
    // Asks for the length first and makes room for one character more, because WM_GETTEXT counts
    // the terminator in the buffer size. Its answer leaves the terminator out, so resizing to it
    // gives the text alone. If either call times out, the result is empty or cut short, and the
    // driver does not hang.
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        &got);
    text.resize(static_cast<std::size_t>(got));
    return text;
}

// Sorts the box's children by class and style, since their order and number differ between the
// system's box and the one with a scrolling text. A static with text or an edit sets the text;
// empty statics are passed over, so they cannot wipe a text already read.
BoxContents Read(HWND box)
{
    BoxContents c;
    c.caption = TextOf(box);
    c.owner = GetWindow(box, GW_OWNER);
    for (HWND child : Children(box)) {
        const std::wstring cls = ClassOf(child);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (cls == L"Button") {
            ++c.buttons;
            c.button = GetDlgCtrlID(child);
        } else if (cls == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
            // A static of icon style may exist without an icon, so the control is asked for the
            // one it holds. The control itself is kept for the comparison on the screen.
            c.icon = c.icon || SendMessageW(child, STM_GETICON, 0, 0) != 0;
            c.icon_control = child;
        } else if (cls == L"Static" && !TextOf(child).empty())
            c.text = TextOf(child);
        else if (cls == L"Edit")
            c.text = Unbroken(LongTextOf(child)), c.view = child;
    }
    return c;
}

// An icon as drawn on a background: its colours where it is opaque, nullopt where the background
// shows through (or blends in).
std::vector<std::optional<COLORREF>> IconPixels(HICON icon, int width, int height)
{
    const auto on = [&](COLORREF colour) {
        return Drawn(width, height, [&](HDC memory, HDC) {
            const RECT all{0, 0, width, height};
            HBRUSH background = CreateSolidBrush(colour);
            FillRect(memory, &all, background);
            DeleteObject(background);
            DrawIconEx(memory, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
        });
    };
    // Drawn once on black and once on white, an opaque pixel comes out the same both times and a
    // transparent one does not. A half-transparent red would be about (128, 0, 0) on black and
    // (255, 127, 127) on white, so it counts as not opaque and is left out of comparisons.
    const Capture black = on(RGB(0, 0, 0)), white = on(RGB(255, 255, 255));
    std::vector<std::optional<COLORREF>> pixels;
    for (std::size_t i = 0; i < black.pixels.size(); ++i)
        pixels.push_back(black.pixels[i] == white.pixels[i] ? std::optional<COLORREF>(black.pixels[i]) : std::nullopt);
    return pixels;
}

// How many of the stock icon's opaque pixels the box's icon control shows otherwise: 0 when it
// shows that icon. The icon is another process's handle, so it is compared as the screen shows it.
int IconMismatches(HWND icon_control, LPCWSTR stock)
{
    const int width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
    const std::vector<std::optional<COLORREF>> want = IconPixels(LoadIconW(nullptr, stock), width, height);
    const Capture shown = CaptureClient(icon_control);
    // A control smaller than the icon cannot show it, so all its pixels count as different: 1024
    // for an icon of 32 by 32. This also keeps At within the capture below.
    if (shown.width < width || shown.height < height)
        return width * height;
    const auto mismatches = [&](bool mirrored) {
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto& pixel = want[static_cast<std::size_t>(y * width + x)];
                // Adds 1 for an opaque pixel that differs and 0 otherwise. Mirrored, the columns
                // are read from the control's right edge: in a control 32 wide, x 0 looks at
                // column 31.
                count += pixel && shown.At(mirrored ? shown.width - 1 - x : x, y) != *pixel;
            }
        return count;
    };
    // A box of a right-to-left locale is laid out mirrored: its icon is at the right of the
    // control, and may be drawn mirrored too.
    if ((GetWindowLongW(icon_control, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0)
        return std::min(mismatches(false), mismatches(true));
    return mismatches(false);
}

// A box's button of the table by the command it gives: its text is the system language's.
int ButtonId(std::string_view name)
{
    // An unknown name gives -1, so it shows up as a failed check with -1 as the value wanted.
    return name == "OK" ? IDOK : -1;
}

// The stop icon, not another of the system's box icons.
void CheckStopIcon(const BoxContents& b)
{
    Check(b.icon, "the box has an icon");
    if (b.icon_control == nullptr)
        return;
    int stop = 0;
    // The box may still be painting, so the comparison is repeated. The count of the last try
    // stays in stop, and the check below prints it.
    Eventually([&] { return (stop = IconMismatches(b.icon_control, reinterpret_cast<LPCWSTR>(IDI_HAND))) == 0; }, 3000);
    // The same comparison has to fail for the warning icon. Without this, a comparison that
    // matched anything would pass as the stop icon.
    const int warning = IconMismatches(b.icon_control, reinterpret_cast<LPCWSTR>(IDI_EXCLAMATION));
    Check(stop == 0 && warning > 0, "the stop icon",
          std::to_string(stop) + " pixels differ from the stop icon, " + std::to_string(warning)
              + " from the warning icon");
}

// The paths of the three executables, set by wmain before a group runs. StartupFailures holds
// pointers to two of them.
std::wstring nodnok, noform, badform;
wchar_t decimal = L'.';

// Groups

void StartUp()
{
    Program p;
    if (!p.StartShown(nodnok))
        return;
    EqualText(TextOf(p.main), L"Вычислиние НОД и НОК", "main window caption");
    RECT client;
    GetClientRect(p.main, &client);
    EqualInt(client.right, 307, "client width");
    EqualInt(client.bottom, 300, "client height");
    const LONG style = GetWindowLongW(p.main, GWL_STYLE);
    Check((style & WS_THICKFRAME) && (style & WS_SYSMENU) && (style & WS_MINIMIZEBOX) && (style & WS_MAXIMIZEBOX),
          "sizeable border, window menu, minimise and maximise");
    Check((GetWindowLongW(p.main, GWL_EXSTYLE) & WS_EX_APPWINDOW) == 0, "the main window asks for no taskbar button");
    // Wine answers neither for another process's window; the X test reads the icons there instead.
    if (!UnderWine())
        Check(SendMessageW(p.main, WM_GETICON, ICON_BIG, 0) != 0, "the main window's title bar has an icon");

    Check(p.application != nullptr, "the application window exists");
    if (p.application == nullptr)
        return;
    Check(GetWindow(p.main, GW_OWNER) == p.application, "the application window owns the main window");
    Check(GetWindow(p.application, GW_OWNER) == nullptr, "the application window has no owner");
    // Its styles are what its taskbar button offers: a window menu and minimising, no sizing.
    const auto app_style = static_cast<DWORD>(GetWindowLongW(p.application, GWL_STYLE));
    // The bits are compared with the whole mask because WS_CAPTION is two bits, WS_BORDER and
    // WS_DLGFRAME. Testing for a nonzero result would accept a window that has just one of them.
    const struct {
        const char* name;
        DWORD bit;
        bool set;
    } app_styles[] = {
        {"WS_POPUP", WS_POPUP, true},
        {"WS_CAPTION", WS_CAPTION, true},
        {"WS_SYSMENU", WS_SYSMENU, true},
        {"WS_MINIMIZEBOX", WS_MINIMIZEBOX, true},
        {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX, false},
        {"WS_THICKFRAME", WS_THICKFRAME, false},
    };
    for (const auto& a : app_styles)
        Check(((app_style & a.bit) == a.bit) == a.set,
              std::string("the application window ") + (a.set ? "has " : "has no ") + a.name);
    RECT app;
    GetWindowRect(p.application, &app);
    EqualInt(app.right - app.left, 0, "application window width");
    EqualInt(app.bottom - app.top, 0, "application window height");
    EqualInt(app.left, GetSystemMetrics(SM_CXSCREEN) / 2, "application window at the screen's centre (x)");
    EqualInt(app.top, GetSystemMetrics(SM_CYSCREEN) / 2, "application window at the screen's centre (y)");
    EqualText(TextOf(p.application), L"nodnok", "application title");
    // Under Wine the group ends here, so the checks of the menu, the controls and the starting
    // focus below run on Windows only.
    if (UnderWine())
        return;
    Check(SendMessageW(p.application, WM_GETICON, ICON_BIG, 0) != 0, "the application window has the icon");
    HMENU menu = GetSystemMenu(p.application, FALSE);
    std::vector<UINT> ids;
    // The system uses the low four bits of a window menu command for itself, so they are masked
    // off before comparing with the SC_ values: 0xF063 would count as SC_CLOSE, 0xF060. If there
    // is no menu, the list stays empty and the check for the three expected commands fails.
    for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i)
        ids.push_back(GetMenuItemID(menu, i) & 0xFFF0);
    auto has = [&](UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    Check(has(SC_CLOSE) && has(SC_MINIMIZE) && has(SC_RESTORE), "the taskbar's menu offers Restore, Minimize, Close");
    Check(!has(SC_MAXIMIZE) && !has(SC_SIZE) && !has(SC_MOVE), "the taskbar's menu has no Maximize, Size or Move");

    // Controls are named by pointer to member, so the table can be written without a handle and
    // each row is read from the running program through p.*.
    struct Expect {
        const char* name;
        HWND Program::*control;
        const wchar_t* window_class;
        const wchar_t* text;
        int width, height; // 0: sized by its caption
    };
    const Expect controls[] = {
        {"Label1", &Program::label1, L"TLabel", L"", 145, 25},
        {"Label2", &Program::label2, L"TLabel", L"", 145, 25},
        {"Label3", &Program::label3, L"TLabel", L"Введите 2 целых числа:", 0, 0},
        {"Edit1", &Program::edit1, L"Edit", L"", 105, 21},
        {"Edit2", &Program::edit2, L"Edit", L"", 105, 21},
        {"BitBtn1", &Program::gcd, L"Button", L"НОД", 89, 25},
        {"BitBtn2", &Program::lcm, L"Button", L"НОК", 89, 25},
        {"BitBtn3", &Program::close, L"Button", L"&Close", 89, 25},
    };
    for (const Expect& e : controls) {
        HWND control = p.*(e.control);
        const std::string name = e.name;
        // The system does not distinguish case in window class names and a class may be registered
        // in another spelling, so this comparison ignores case.
        Check(lstrcmpiW(ClassOf(control).c_str(), e.window_class) == 0, name + " is a " + Utf8(e.window_class),
              Utf8(ClassOf(control)));
        EqualText(TextOf(control), e.text, name + " text");
        const RECT r = ClientRectIn(p.main, control);
        if (e.width != 0) {
            EqualInt(r.right - r.left, e.width, name + " width");
            EqualInt(r.bottom - r.top, e.height, name + " height");
        } else {
            Check(r.right - r.left > 0 && r.bottom - r.top > 0 && r.right - r.left != 176,
                  name + " takes the size of its caption",
                  std::to_string(r.right - r.left) + " x " + std::to_string(r.bottom - r.top));
        }
    }
    Check(p.Focus() == p.edit1, "the caret starts in Edit1");
    Check(p.Active() == p.main, "the main window is active");
}

void Pixels()
{
    Program p;
    if (!p.StartShown(nodnok))
        return;
    // Painting may still be under way when the focus arrives, and the capture takes the screen as
    // it is.
    Sleep(300);
    const Capture c = CaptureClient(p.main);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF cyan = RGB(128, 255, 255);
    for (HWND box : {p.label1, p.label2}) {
        const RECT r = ClientRectIn(p.main, box);
        bool all = true;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                all = all && c.At(x, y) == cyan;
        Check(all, "an empty result box is light cyan, every pixel");
        // The right edge of a RECT is exclusive, so r.right is the first column beyond the box,
        // while the last column beyond it on the left is r.left - 1.
        Check(c.At(r.right, r.top) == face && c.At(r.left - 1, r.top) == face, "beside a result box is the face");
    }
    Check(c.At(5, 5) == face && c.At(300, 295) == face, "the form's background is the button face");

    // The prompt: green ink, the face around it.
    const RECT prompt = ClientRectIn(p.main, p.label3);
    // Colours are compared exactly, so smoothed text would count its blended edge pixels as other
    // and fail. The check therefore also holds the prompt to unsmoothed drawing.
    int green = 0, other = 0;
    for (int y = prompt.top; y < prompt.bottom; ++y)
        for (int x = prompt.left; x < prompt.right; ++x) {
            const COLORREF px = c.At(x, y);
            green += px == RGB(0, 128, 0);
            other += px != RGB(0, 128, 0) && px != face;
        }
    Check(green > 20 && other == 0, "the prompt is drawn in green on the face",
          std::to_string(green) + " green, " + std::to_string(other) + " other");

    const std::optional<Cell> arrow = FirstCell(L"ARROW", 2);
    const std::optional<Cell> door = FirstCell(L"BBCLOSE", 2);
    Check(arrow && door, "the driver has the program's pictures");
    if (!arrow || !door)
        return;
    // Holds a reference to the cell, so the arrow and door read above have to outlive the table.
    struct Glyph {
        const char* name;
        HWND Program::*button;
        const Cell& cell;
        COLORREF ink; // the caption's colour
    };
    // The command buttons' captions are in the form's font, in the window-text colour.
    const Glyph glyphs[] = {{"НОД", &Program::gcd, *arrow, GetSysColor(COLOR_WINDOWTEXT)},
                            {"НОК", &Program::lcm, *arrow, GetSysColor(COLOR_WINDOWTEXT)},
                            {"Close", &Program::close, *door, RGB(128, 0, 0)}};
    for (const Glyph& g : glyphs) {
        const RECT r = ClientRectIn(p.main, p.*(g.button));
        const std::vector<POINT> at = FindCell(c, r, g.cell, face);
        const std::string name = g.name;
        Check(at.size() == 1, name + ": the glyph's first cell shows once, its olive showing the face",
              std::to_string(at.size()) + " places");
        if (at.size() != 1)
            continue;
        EqualInt(at[0].y - r.top, (r.bottom - r.top - g.cell.height) / 2, name + ": glyph centred vertically");
        // The caption's ink lies left of the glyph, 4 pixels off, and the group is centred.
        int ink_left = r.right, ink_right = r.left;
        // Stays two pixels inside the button, off its raised edge, and stops where the glyph
        // begins. The bounds start crossed over, so if no ink is found, ink_right stays at the
        // button's left edge and the gap check fails.
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 2; x < at[0].x; ++x)
                if (c.At(x, y) == g.ink) {
                    ink_left = std::min<int>(ink_left, x);
                    ink_right = std::max<int>(ink_right, x);
                }
        // Allows one pixel either way round a gap of 4. With the glyph at column 60 the ink may
        // end at 54, 55 or 56; ending at 55 leaves columns 56 to 59 free, which is exactly 4.
        Check(ink_right < at[0].x - 3 && ink_right >= at[0].x - 6, name + ": caption, gap of 4, then glyph",
              "ink ends at " + std::to_string(ink_right - r.left) + ", glyph at " + std::to_string(at[0].x - r.left));
        const int left_margin = ink_left - r.left;
        const int right_margin = r.right - (at[0].x + g.cell.width);
        // Compares the free space left of the ink with that right of the glyph. Up to 3 pixels of
        // difference are allowed, since a letter's ink need not begin at the very edge of the
        // space its text takes.
        Check(left_margin - right_margin >= -3 && left_margin - right_margin <= 3, name + ": the group is centred",
              std::to_string(left_margin) + " left, " + std::to_string(right_margin) + " right");
        Check(c.At(r.left, r.top) == GetSysColor(COLOR_BTNHIGHLIGHT)
                  && c.At(r.right - 1, r.bottom - 1) == GetSysColor(COLOR_3DDKSHADOW),
              name + ": the classic raised face, not focused");
    }

    // The Close button's caption as the system itself draws "&Close" in the button's font and
    // colour: the C underlined, the line as long and as low as the system's.
    {
        // The font's height is a fact of the program's own process, so the probe is asked for it.
        const std::optional<INT_PTR> height = p.Ask(kFontHeight, reinterpret_cast<LPARAM>(p.close));
        Check(height.has_value(), "Close: the probe answers its font's height");
        // If the probe gave no answer, that has already been counted as a failure, and -13 lets
        // the drawing go on. A negative height asks for the height of the characters, without the
        // space a font adds above them.
        HFONT font = CreateFontW(static_cast<int>(height.value_or(-13)), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
        RECT size{0, 0, 0, 0};
        // DT_CALCRECT measures the caption into size and draws nothing; the second DrawTextW does
        // the drawing, at the top left. The bitmap of 60 by 30 has to be larger than the caption,
        // because the measured size is read back from it.
        const Capture drawn = Drawn(60, 30, [&](HDC memory, HDC) {
            RECT all{0, 0, 60, 30};
            FillRect(memory, &all, GetSysColorBrush(COLOR_BTNFACE));
            HGDIOBJ old = SelectObject(memory, font);
            DrawTextW(memory, L"&Close", -1, &size, DT_CALCRECT | DT_SINGLELINE);
            SetBkMode(memory, TRANSPARENT);
            SetTextColor(memory, RGB(128, 0, 0));
            DrawTextW(memory, L"&Close", -1, &all, DT_SINGLELINE | DT_NOCLIP);
            SelectObject(memory, old);
        });
        DeleteObject(font);
        // Turns the drawn caption into a cell, with the face colour as transparent, so FindCell
        // can look for it like a picture. Where the caption has no ink the button has to show its
        // face, so an extra mark inside the caption's area also counts as a difference.
        Cell caption{size.right, size.bottom, {}};
        for (int y = 0; y < caption.height; ++y)
            for (int x = 0; x < caption.width; ++x)
                caption.pixels.push_back(drawn.At(x, y) == face ? std::nullopt : std::optional(drawn.At(x, y)));
        const std::vector<POINT> at = FindCell(c, ClientRectIn(p.main, p.close), caption, face);
        Check(at.size() == 1, "Close: the caption as the system draws \"&Close\", its C underlined",
              std::to_string(at.size()) + " places");
    }

    // Held down, a button is flat inside a one-pixel border in the shadow colour, its glyph one
    // pixel right and down.
    {
        // With 12 and 18 in the edits the click made below ends in a known result, 36, which tells
        // when its command is done.
        p.Fill(L"12", L"18");
        const RECT b = ClientRectIn(p.main, p.lcm);
        const std::vector<POINT> up_at = FindCell(c, b, *arrow, face);
        MoveTo(CentreOf(p.lcm));
        INPUT press{};
        press.type = INPUT_MOUSE;
        press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        Send({press});
        Sleep(400);
        const Capture held = CaptureClient(p.main);
        press.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        Send({press});
        // The button is let go before anything is checked, so no mouse button stays down for later
        // steps. The search ignores transparent pixels here because the focus rectangle may run
        // through them.
        const std::vector<POINT> down_at = FindCell(held, b, *arrow, face, true);
        Check(up_at.size() == 1 && down_at.size() == 1 && down_at[0].x == up_at[0].x + 1
                  && down_at[0].y == up_at[0].y + 1,
              "a pressed button's glyph moves one pixel right and down",
              std::to_string(up_at.size()) + " up, " + std::to_string(down_at.size()) + " down"
                  + (up_at.size() == 1 && down_at.size() == 1 ? " at " + std::to_string(down_at[0].x - up_at[0].x) + ","
                                                                    + std::to_string(down_at[0].y - up_at[0].y)
                                                              : std::string()));
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        Check(held.At(b.left + 1, b.top + 1) == shadow && held.At(b.right - 2, b.bottom - 2) == shadow
                  && held.At(b.left + 2, b.top + 2) == face,
              "a pressed button is flat inside a border in the shadow colour");
        // Only a wait: the release runs the command, and its result should be in the box before
        // the next captures.
        Eventually([&] { return TextOf(p.label2) == L"36"; }, 5000);
    }

    // A result longer than its box is clipped at the box's edge, on one line.
    {
        // The text is set straight into the box, because a command's own results are not sure to
        // be wide enough to reach its edge.
        const std::wstring long_text(40, L'8');
        SendMessageW(p.label1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(long_text.c_str()));
        InvalidateRect(p.label1, nullptr, TRUE);
        Sleep(300);
        const Capture l = CaptureClient(p.main);
        const RECT r = ClientRectIn(p.main, p.label1);
        int inside = 0, beyond = 0, below = 0;
        const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
        // Looks 4 rows below and 8 columns to the right of the box, where spilled text would show.
        // For a box at (128, 144) of 145 by 25 that ends at column 281 and row 173, still inside
        // the client area of 307 by 300. Ink from 15 rows down within the box would belong to a
        // second line.
        for (int y = r.top; y < r.bottom + 4; ++y)
            for (int x = r.left; x < r.right + 8; ++x) {
                const bool ours = l.At(x, y) == ink;
                if (x >= r.right || y >= r.bottom)
                    beyond += ours;
                else if (y >= r.top + 15)
                    below += ours;
                else
                    inside += ours;
            }
        Check(inside > 100 && beyond == 0 && below == 0, "a long result is clipped at the box's edge, not wrapped",
              std::to_string(inside) + " in, " + std::to_string(beyond) + " beyond, " + std::to_string(below)
                  + " below");
        SendMessageW(p.label1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    }

    // A focused button: the window-frame colour round its face, and the focus rectangle.
    Check(p.FocusOn(p.gcd), "Tab reaches НОД");
    InvalidateRect(p.main, nullptr, TRUE);
    Sleep(300);
    const Capture f = CaptureClient(p.main);
    const RECT r = ClientRectIn(p.main, p.gcd);
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    Check(f.At(r.left, r.top) == frame && f.At(r.right - 1, r.bottom - 1) == frame && f.At(r.left + 40, r.top) == frame,
          "the focused button has a one-pixel frame in the window-frame colour");
    // Counts the pixels that differ from the face in the row 4 below the top. For a button 89 wide
    // that is 81 columns, and a dotted line colours about half of them, so more than 10 is a loose
    // limit that a plain face does not reach.
    int dotted = 0;
    for (int x = r.left + 4; x < r.right - 4; ++x)
        dotted += f.At(x, r.top + 4) != face;
    Check(dotted > 10, "the focus rectangle is drawn 4 pixels inside", std::to_string(dotted) + " dots");
}

// A shown text of the table, its stand-ins as this program has them.
std::wstring Shown(const char* text)
{
    // Replaces the symbol first and the title second. A table text 4{decimal}5E18 is expected as
    // 4,5E18 where the decimal symbol is a comma.
    return Wide(
        behaviour::Expand(behaviour::Expand(text, "{decimal}", Utf8(std::wstring(1, decimal))), "{title}", "nodnok"));
}

void Results()
{
    // One program serves all rows, so each row empties and retypes both edits.
    Program p;
    if (!p.StartShown(nodnok))
        return;
    for (const behaviour::CommandResult& row : behaviour::kCommandResults) {
        group_name = std::string("results, ") + row.name;
        // Typed, then each command pressed with the mouse.
        p.Fill(L"", L"");
        SetFocus(nullptr);
        Click(CentreOf(p.edit1));
        Type(Wide(row.first));
        Press(VK_TAB);
        Type(Wide(row.second));
        EqualText(TextOf(p.edit1), Wide(row.first), "Edit1 holds the typed text");
        EqualText(TextOf(p.edit2), Wide(row.second), "Edit2 holds the typed text");
        const struct {
            const char* name;
            HWND button, box;
            const char* shown;
        } commands[] = {{"НОД", p.gcd, p.label1, row.gcd}, {"НОК", p.lcm, p.label2, row.lcm}};
        for (const auto& c : commands) {
            Click(CentreOf(c.button));
            // The wait's own result is ignored, because EqualText right after it fails with the
            // text actually shown, which says more than a timeout would.
            Eventually([&] { return TextOf(c.box) == Shown(c.shown); }, 5000);
            EqualText(TextOf(c.box), Shown(c.shown), std::string(c.name) + "'s result box");
            Check(p.Focus() == c.button, std::string("the pressed ") + c.name + " has the focus");
        }
    }
    group_name = "results";
    // The other box is untouched by a command.
    p.Fill(L"12", L"18");
    // A marker that no command produces, so a box that was cleared or written again would show.
    SendMessageW(p.label2, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"unchanged"));
    Click(CentreOf(p.gcd));
    Eventually([&] { return TextOf(p.label1) == L"6"; }, 5000);
    EqualText(TextOf(p.label2), L"unchanged", "НОД leaves the lower box as it was");
    const Capture c = CaptureClient(p.main);
    const RECT r = ClientRectIn(p.main, p.label1);
    int ink = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            ink += c.At(x, y) == GetSysColor(COLOR_WINDOWTEXT);
    Check(ink > 5 && c.At(r.left + 20, r.bottom - 2) == RGB(128, 255, 255), "the result is drawn on the cyan box");
}

// A key of the table as virtual keys: the modifiers to hold, then the key.
std::optional<std::pair<WORD, std::vector<WORD>>> VirtualKey(std::string_view keys)
{
    const behaviour::KeyParts parts = behaviour::SplitKey(keys);
    std::vector<WORD> modifiers;
    if (parts.shift)
        modifiers.push_back(VK_SHIFT);
    if (parts.ctrl)
        modifiers.push_back(VK_CONTROL);
    if (parts.alt)
        modifiers.push_back(VK_MENU);
    const std::pair<std::string_view, WORD> named[] = {
        {"Tab", VK_TAB}, {"Enter", VK_RETURN}, {"Space", VK_SPACE}, {"Esc", VK_ESCAPE},
        {"Up", VK_UP},   {"Down", VK_DOWN},    {"Left", VK_LEFT},   {"Right", VK_RIGHT},
        {"F4", VK_F4},   {"F10", VK_F10},      {"Menu", VK_APPS},
    };
    for (const auto& [spelt, vk] : named)
        if (parts.key == spelt)
            return std::pair(vk, modifiers);
    if (parts.key.size() == 1 && parts.key[0] >= 'A' && parts.key[0] <= 'Z')
        return std::pair(static_cast<WORD>(parts.key[0]), modifiers);
    return std::nullopt;
}

std::pair<int, int> Selection(HWND edit)
{
    // The answer packs start and end into 16 bits each, which suits the short texts of the
    // keyboard table. With 12 wholly selected it is 0 and 2; a bare caret gives the same number
    // twice.
    const auto packed = static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0));
    return {LOWORD(packed), HIWORD(packed)};
}

// One row of the keyboard table in a running program.
void KeyRow(Program& p, const behaviour::Key& key)
{
    group_name = std::string("keyboard, ") + key.name;
    const auto vk = VirtualKey(key.keys);
    HWND on = p.Named(key.on);
    // An empty target means that the row has none, which is different from a name that Named does
    // not know. Only the second is an error.
    HWND target = key.target[0] == '\0' ? nullptr : p.Named(key.target);
    if (!vk || on == nullptr || (key.target[0] != '\0' && target == nullptr)) {
        Check(false, "the row names keys and controls the driver knows");
        return;
    }
    p.Fill(L"12", L"18");
    // Both result boxes are emptied, so that a result found later was made by this row's key, and
    // so that empty boxes afterwards mean no command ran.
    SendMessageW(p.label1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    SendMessageW(p.label2, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    // Reached by the keyboard, from elsewhere, which selects an edit's text.
    if (p.Focus() == on)
        Press(VK_TAB);
    if (!p.FocusOn(on)) {
        Check(false, std::string("Tab reaches ") + key.on);
        return;
    }
    Press(vk->first, vk->second);
    switch (key.outcome) {
    case behaviour::Outcome::kFocus: {
        Eventually([&] { return p.Focus() == target; }, 3000);
        Check(p.Focus() == target, std::string("the focus moves to ") + key.target);
        if (ClassOf(target) == L"Edit") {
            const std::pair<int, int> whole(0, static_cast<int>(TextOf(target).size()));
            Check(Selection(target) == whole, std::string(key.target) + "'s whole text is selected");
        }
        break;
    }
    case behaviour::Outcome::kPress: {
        // НОД writes to Label1; the other command, НОК, writes to Label2.
        HWND box = target == p.gcd ? p.label1 : p.label2;
        Eventually([&] { return TextOf(box) == Wide(key.text); }, 5000);
        EqualText(TextOf(box), Wide(key.text), std::string(key.target) + " is pressed");
        break;
    }
    case behaviour::Outcome::kNothing:
        // That nothing happens cannot be waited for, so the row gives a wrong reaction a fixed
        // time to show itself.
        Sleep(300);
        Check(TextOf(p.label1).empty() && TextOf(p.label2).empty() && !p.Ended(0) && p.Box() == nullptr,
              "nothing is pressed");
        break;
    case behaviour::Outcome::kType:
        Sleep(200);
        Check(!p.Ended(0), "the program goes on");
        EqualText(TextOf(on), Wide(key.text), std::string(key.on) + "'s text");
        break;
    // The process has ended after such a row, so Keyboard gives each of them a program of its own.
    case behaviour::Outcome::kClose: {
        const bool ended = p.Ended();
        Check(ended, "the program ends");
        if (ended)
            EqualInt(p.ExitCode(), 0, "exit code");
        break;
    }
    }
}

void Keyboard()
{
    {
        // The inner scope ends this program before the closing keys below start theirs, so two
        // programs do not compete for the foreground.
        Program p;
        if (!p.StartShown(nodnok))
            return;
        for (const behaviour::Key& key : behaviour::kKeys)
            if (key.outcome != behaviour::Outcome::kClose)
                KeyRow(p, key);

        group_name = "keyboard";
        // A click places the caret and selects nothing.
        p.Fill(L"12", L"18");
        // The focus is moved away from Edit1 first, so that the click is what brings it back.
        p.FocusOn(p.gcd);
        RECT r;
        GetWindowRect(p.edit1, &r);
        // Clicks near the left end of the edit at half its height, inside the border and over the
        // text.
        Click({r.left + 4, (r.top + r.bottom) / 2});
        Eventually([&] { return p.Focus() == p.edit1; }, 3000);
        const auto clicked = Selection(p.edit1);
        Check(p.Focus() == p.edit1 && clicked.first == clicked.second, "a click into Edit1 selects nothing");

        // What the dialog manager sends for the arrows on Windows (Wine's sends nothing), sent here
        // by hand: wParam 0 the next control, 1 the previous; with lParam set, the control wParam.
        struct Next {
            const char* name;
            HWND Program::*from;
            WPARAM wparam;
            LPARAM lparam;
            HWND Program::*to;
        };
        const Next nexts[] = {
            {"WM_NEXTDLGCTL 0 on НОД: the next", &Program::gcd, 0, 0, &Program::lcm},
            {"WM_NEXTDLGCTL 1 on НОД: the previous", &Program::gcd, 1, 0, &Program::edit2},
            {"WM_NEXTDLGCTL 0 on Close wraps", &Program::close, 0, 0, &Program::edit1},
            {"WM_NEXTDLGCTL 1 in Edit1 wraps", &Program::edit1, 1, 0, &Program::close},
        };
        for (const Next& n : nexts) {
            group_name = std::string("keyboard, ") + n.name;
            if (p.Focus() == p.*(n.from))
                Press(VK_TAB);
            p.FocusOn(p.*(n.from));
            PostMessageW(p.main, WM_NEXTDLGCTL, n.wparam, n.lparam);
            Eventually([&] { return p.Focus() == p.*(n.to); }, 3000);
            Check(p.Focus() == p.*(n.to), "the focus moves there");
        }
        group_name = "keyboard, WM_NEXTDLGCTL to a named control";
        p.FocusOn(p.edit1);
        PostMessageW(p.main, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(p.lcm), TRUE);
        Eventually([&] { return p.Focus() == p.lcm; }, 3000);
        Check(p.Focus() == p.lcm, "the focus moves to НОК");
    }
    // The keys that close the window, each in a program of its own.
    for (const behaviour::Key& key : behaviour::kKeys) {
        if (key.outcome != behaviour::Outcome::kClose)
            continue;
        Program p;
        if (p.StartShown(nodnok))
            KeyRow(p, key);
    }
}

// A double click on a button is two clicks: the second, reported as a double click, runs the
// command again (the box is emptied in between to see it).
void DoubleClick()
{
    Program p;
    if (!p.StartShown(nodnok))
        return;
    p.Fill(L"12", L"18");
    // The pointer is placed once and both clicks happen there. The system reports a double click
    // only if the second press is close to the first in place and in time.
    MoveTo(CentreOf(p.gcd));
    INPUT down{}, up{};
    down.type = up.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    Send({down, up});
    // Waits at most 400 ms, which stays below the system's default double-click time of 500 ms.
    // With the usual limit, a slow first result would push the second click beyond that time and
    // it would be an ordinary click.
    const bool first = Eventually([&] { return TextOf(p.label1) == L"6"; }, 400);
    SendMessageW(p.label1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    Send({down, up});
    // Reported after the second click has been sent, so that printing takes nothing from the time
    // between the two.
    Check(first, "the first click runs the command");
    Check(Eventually([&] { return TextOf(p.label1) == L"6"; }, 3000),
          "the second click of a double click runs it again");
}

void Errors()
{
    Program p;
    if (!p.StartShown(nodnok))
        return;
    const behaviour::BoxLook& look = behaviour::kCommandErrorLook;
    for (const behaviour::ErrorBox& row : behaviour::kErrorBoxes) {
        group_name = std::string("error box, ") + row.name;
        p.Fill(Wide(row.first), Wide(row.second));
        SendMessageW(p.label1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"before"));
        SendMessageW(p.label2, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"before"));
        HWND button = p.Named(row.button);
        p.FocusOn(button);
        Press(VK_SPACE);
        HWND box = nullptr;
        if (!Eventually([&] { return (box = p.Box()) != nullptr; }, 10000)) {
            Check(false, "an error box appears");
            continue;
        }
        Sleep(100);
        const BoxContents b = Read(box);
        EqualText(b.text, Wide(row.text), "text");
        EqualText(b.caption, Shown(look.caption), "caption is the title");
        EqualInt(b.buttons, 1, "one button");
        // Its text is the system's language's; what it does is OK's.
        EqualInt(b.button, ButtonId(look.button), std::string("the button is ") + look.button);
        CheckStopIcon(b);
        Check(b.owner == p.main, "owned by the main window");
        Check(!IsWindowEnabled(p.main), "the main window takes no input while it is shown");
        Press(VK_RETURN);
        Check(Eventually([&] { return p.Box() == nullptr; }, 5000), "Enter dismisses it");
        Eventually([&] { return p.Focus() == button; }, 3000);
        Check(p.Active() == p.main, "the main window is active again");
        Check(p.Focus() == button, "the focus is back on the pressed button");
        EqualText(TextOf(button == p.lcm ? p.label2 : p.label1), L"before", "the result box is unchanged");
    }
}

// One way of ending the program: a name for the printed lines and the action, which gets a running
// program and may return before that has ended.
struct Closing {
    const char* name;
    std::function<void(Program&)> close;
};

// The ways of closing that are no key of the window (those are in the keyboard table).
void Closings()
{
    const Closing ways[] = {
        {"the Close button, clicked", [](Program& p) { Click(CentreOf(p.close)); }},
        {"the close box",
         [](Program& p) {
             // Where the frame says its close box is.
             RECT r;
             GetWindowRect(p.main, &r);
             // Asks the window itself which point belongs to its close box, so no frame size has
             // to be assumed. The scan runs from the right edge inwards over 60 columns, each 28
             // rows deep. If no point answers, nothing is clicked and the wait for the program's
             // end fails.
             for (int x = r.right - 2; x > r.right - 60; --x)
                 for (int y = r.top + 2; y < r.top + 30; ++y)
                     if (SendMessageW(p.main, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
                         // The first hit is the close box's upper right corner, because the scan
                         // comes from the right and from above. Three pixels left and down puts
                         // the click well inside.
                         Click({x - 3, y + 3});
                         return;
                     }
         }},
        {"the window menu's Close", [](Program& p) { PostMessageW(p.main, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"the taskbar button's Close", [](Program& p) { PostMessageW(p.application, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"log-off",
         [](Program& p) {
             // As the system does: every top-level window is asked, then each is told the
             // session ends, the application's first, as it is the older window.
             for (HWND window : {p.application, p.main}) {
                 DWORD_PTR agreed = 0;
                 SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &agreed);
                 Check(agreed != 0, "log-off: the program agrees to end");
             }
             for (HWND window : {p.application, p.main}) {
                 // Whether this call succeeds is not checked, since the program may end while
                 // handling the message, and the second window may be gone by then.
                 DWORD_PTR done = 0;
                 SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 2000, &done);
             }
         }},
    };
    for (const Closing& way : ways) {
        group_name = std::string("closing by ") + way.name;
        // Each way ends the process, so each gets a new one.
        Program p;
        if (!p.StartShown(nodnok))
            continue;
        way.close(p);
        const bool ended = p.Ended();
        Check(ended, "the program ends");
        if (ended)
            EqualInt(p.ExitCode(), 0, "exit code");
    }
}

// A description missing or damaged: the start-up box, then exit code 1, and no main window.
void StartupFailures()
{
    struct Case {
        const char* name;
        const std::wstring* exe;
        std::wstring text_starts;
    };
    const behaviour::BoxLook& look = behaviour::kStartupErrorLook;
    const Case cases[] = {{"missing description", &noform,
                           Wide(behaviour::Expand(behaviour::kMissingDescriptionText, "{resource}", "TFORM1"))},
                          {"damaged description", &badform, L"Error reading TFORM1: "}};
    for (const Case& c : cases) {
        group_name = c.name;
        Program p;
        // Only Start: StartShown would wait for a main window that must not appear here.
        if (!p.Start(*c.exe))
            continue;
        HWND box = nullptr;
        if (!Eventually([&] { return (box = p.Box()) != nullptr; })) {
            Check(false, "a box appears");
            continue;
        }
        Sleep(100);
        const BoxContents b = Read(box);
        EqualText(b.caption, Wide(look.caption), "caption");
        // A search backwards from position 0 can match only at the start, so this asks whether the
        // text begins with the expected words. For the damaged description, what follows them is
        // left open and is printed as the detail.
        Check(b.text.rfind(c.text_starts, 0) == 0, "text", Utf8(b.text));
        EqualInt(b.buttons, 1, "one button");
        EqualInt(b.button, ButtonId(look.button), std::string("the button is ") + look.button);
        CheckStopIcon(b);
        Check(TopWindow(p.process.dwProcessId, L"TForm1", true) == nullptr, "no main window is shown");
        // Posts the command that the OK button would send, so the box need not be in the
        // foreground. StartShown, which would have put the program there, was not used.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        Check(p.Ended(), "the program ends once it is dismissed");
        EqualInt(p.ExitCode(), 1, "exit code");
    }
}

// The title comes from the executable's file name.
void Titles()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring dir = std::wstring(temp) + L"nodnok-titles\\";
    // It does no harm if the folder is left from an earlier run: the call then fails, and the
    // copies overwrite files of the same name.
    CreateDirectoryW(dir.c_str(), nullptr);
    for (const behaviour::Title& row : behaviour::kTitles) {
        group_name = std::string("title of ") + row.file;
        const std::wstring copy = dir + Wide(row.file);
        if (!CopyFileW(nodnok.c_str(), copy.c_str(), FALSE)) {
            Check(false, "copying the program");
            continue;
        }
        {
            // The block ends the program before its file is deleted below; Windows does not delete
            // an executable that is running.
            Program p;
            if (p.StartShown(copy)) {
                EqualText(TextOf(p.application), Wide(row.title), "application window's caption");
                // The letter is not a number, so НОД brings up the error box whose caption is
                // wanted.
                p.Fill(L"1", L"x");
                p.FocusOn(p.gcd);
                Press(VK_SPACE);
                HWND box = nullptr;
                if (Eventually([&] { return (box = p.Box()) != nullptr; }, 10000)) {
                    const std::string caption =
                        behaviour::Expand(behaviour::kCommandErrorLook.caption, "{title}", row.title);
                    EqualText(TextOf(box), Wide(caption), "the error box's caption");
                    PostMessageW(box, WM_COMMAND, IDOK, 0);
                }
            }
        }
        DeleteFileW(copy.c_str());
    }
    RemoveDirectoryW(dir.c_str());
}

// The decimal symbol is read again when the system says the locale changed.
void LocaleChange()
{
    // This group changes the user's own setting, so the old symbol is kept here and written back
    // at the end. No return between the change and that point may be added without restoring it
    // first.
    wchar_t original[16] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, original, 16);
    const wchar_t* other = decimal == L',' ? L"." : L",";
    Program p;
    if (!p.StartShown(nodnok))
        return;
    // Neighbouring numbers have no common divisor, so their least common multiple is the product,
    // 4611686011984936962. It is shown rounded to 15 digits, and that is what puts a decimal
    // symbol into the result.
    p.Fill(L"2147483647", L"2147483646");
    Click(CentreOf(p.lcm));
    const std::wstring before = std::wstring(L"4") + decimal + L"61168601198494E18";
    Eventually([&] { return TextOf(p.label2) == before; }, 5000);
    EqualText(TextOf(p.label2), before, "the locale's symbol at start");
    if (!SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, other)) {
        Check(false, "the decimal symbol can be changed");
        return;
    }
    const std::wstring after = std::wstring(L"4") + other + L"61168601198494E18";
    {
        // A second program beside the one started before the change: this one reads the setting as
        // it starts, while the older one needs to be told.
        Program fresh;
        if (fresh.StartShown(nodnok)) {
            fresh.Fill(L"2147483647", L"2147483646");
            Click(CentreOf(fresh.lcm));
            Eventually([&] { return TextOf(fresh.label2) == after; }, 5000);
            EqualText(TextOf(fresh.label2), after, "a program started after the change reads the new symbol");
        }
    }
    // The running program, told of the change. Wine keeps a process's locale data from its start,
    // so the probe makes the change in the program's own process too (on Windows it already sees
    // it); then the system's announcement. The section's name is matched whatever its case, as
    // the system matches it: the regional settings send "intl", other programs "Intl".
    p.Foreground();
    DWORD_PTR result = 0;
    // Each time the other symbol than the box shows, so no row passes on what was read before.
    wchar_t shown_symbol = decimal;
    for (const wchar_t* section : {L"intl", L"Intl", L"INTL"}) {
        group_name = "locale, WM_SETTINGCHANGE \"" + Utf8(section) + "\"";
        const wchar_t symbol = shown_symbol == L',' ? L'.' : L',';
        // A missing answer differs from 1 as well, so a silent probe and a refused change are both
        // reported here, and the row is given up.
        if (p.Ask(kSetDecimal, symbol) != 1) {
            Check(false, "the probe sets the symbol in the program's process");
            continue;
        }
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(section), SMTO_ABORTIFHUNG,
                            5000, &result);
        // The box is emptied so that the text of the row before cannot be taken for this one's
        // result.
        SendMessageW(p.label2, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        Click(CentreOf(p.lcm));
        const std::wstring want = std::wstring(L"4") + symbol + L"61168601198494E18";
        Eventually([&] { return TextOf(p.label2) == want; }, 5000);
        const std::wstring got = TextOf(p.label2);
        EqualText(got, want, "the symbol read again");
        // The symbol is the second character, right after the 4. It is taken from what the box
        // really shows, so that after a failed row the next one still asks for a different symbol.
        // Starting from a dot, three good rows go comma, dot, comma.
        if (got.size() > 1)
            shown_symbol = got[1];
    }
    group_name = "locale";
    // Puts the user's symbol back and announces it, so that programs which read it on such a
    // message do not keep the changed one.
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, original);
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG, 5000,
                        &result);
}

std::wstring ClipboardText()
{
    std::wstring text;
    // One process at a time can have the clipboard open, so this may fail for a moment. The empty
    // result is harmless to callers that poll until the text is there.
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // The memory belongs to the clipboard: it is locked, copied and unlocked, but not freed.
        // The copy has to be made before the clipboard is closed.
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Called before an item is chosen, so that text copied by an earlier one cannot pass for this
// item's.
void ClearClipboard()
{
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

// Each row of the result boxes' menu table, in a program of its own: every item that can be
// chosen, chosen by keyboard, and what it left on the clipboard; and a rounded multiple's tooltip.
void CopyMenu()
{
    for (const behaviour::ResultBoxMenu& row : behaviour::kResultBoxMenus) {
        group_name = std::string("copymenu, ") + row.name;
        Program p;
        if (!p.StartShown(nodnok))
            return;
        const bool gcd = std::string_view(row.box) == "Label1";
        HWND box = gcd ? p.label1 : p.label2;
        // A row without a first number leaves the box as the program starts it, empty, and so no
        // item is expected to copy anything.
        if (*row.first != '\0') {
            p.Fill(Wide(row.first), Wide(row.second));
            Click(CentreOf(gcd ? p.gcd : p.lcm));
            Check(Eventually([&] { return !TextOf(box).empty(); }, 5000), "the command shows its result");
        }
        const std::wstring shown = TextOf(box);
        // Down presses needed to reach the item: a menu just opened has none chosen, so the first
        // press lands on the first item and the second press on the next.
        struct Item {
            const char* caption;
            int downs;
            std::wstring copied;
        };
        const Item items[] = {{behaviour::kCopyItem, 1, shown}, {behaviour::kCopyExactItem, 2, Wide(row.exact)}};
        for (const Item& item : items) {
            if (item.copied.empty())
                continue; // nothing to copy: the item is disabled, or not there
            ClearClipboard();
            Click(CentreOf(box), true);
            HWND menu = nullptr;
            // #32768 is the system's class for menus, so the open menu can be found like any other
            // top-level window of the program.
            if (!Eventually([&] { return (menu = TopWindow(p.process.dwProcessId, L"#32768", true)) != nullptr; },
                            5000)) {
                Check(false, std::string(item.caption) + ": a menu opens");
                continue;
            }
            for (int i = 0; i < item.downs; ++i)
                Press(VK_DOWN);
            Press(VK_RETURN);
            Eventually([&] { return ClipboardText() == item.copied; }, 3000);
            EqualText(ClipboardText(), item.copied, item.caption);
        }
        if (*row.exact == '\0')
            continue;
        // The rounded multiple's tooltip is the whole multiple.
        MoveTo({CentreOf(box).x + 5, CentreOf(box).y});
        // Two moves to slightly different places make sure that the pointer moves over the box
        // even if it was already there, since a tooltip starts from mouse movement.
        MoveTo(CentreOf(box));
        HWND tip = nullptr;
        const bool shows = Eventually(
            [&] {
                tip = TopWindow(p.process.dwProcessId, L"tooltips_class32", true);
                return tip != nullptr;
            },
            5000);
        Check(shows, "hovering the rounded multiple shows a tooltip");
        if (shows)
            EqualText(TextOf(tip), Wide(row.exact), "the tooltip is the whole multiple");
    }
    group_name = "copymenu";
}

void PutOnClipboard(const std::wstring& text)
{
    if (!OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    // Clipboard memory has to be allocated as movable, and the size includes the terminator,
    // because readers of this format look for it.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (memory != nullptr) {
        std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(memory);
        // On success the system takes over the memory, and freeing it would destroy the
        // clipboard's content. It remains the driver's to free only if the call fails.
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
            GlobalFree(memory);
    }
    CloseClipboard();
}

// The part of the window's monitor that the taskbar leaves free, or of the primary monitor if the
// window is on none.
RECT WorkAreaOf(HWND window)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

// Edges that coincide count as inside, so a box as large as the work area passes.
bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
           && inner.bottom <= outer.bottom;
}

std::string Describe(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + ","
           + std::to_string(r.bottom);
}

// A long paste into the first edit, then НОД: the box fits the work area with its button on the
// screen and holds the whole message, in the system's box where that can show it, else in one
// whose text wraps anywhere and scrolls.
void LongText()
{
    // A pasted text is length sevens followed by an x. For a row that fits, kept equals length and
    // the x stays too, so the edit holds one character more than kept.
    struct Paste {
        const char* name;
        std::size_t length; // of the text pasted
        std::size_t kept;   // what the edit keeps of it
        bool scrolls;
    };
    const Paste pastes[] = {
        {"a short text, the system's box", 12, 12, false},
        {"one word wider than the box", 300, 300, true},
        {"a million characters, the edit keeps 30,000", 1000000, 30000, true},
    };
    Program p;
    if (!p.StartShown(nodnok))
        return;
    for (const Paste& paste : pastes) {
        group_name = std::string("long text, ") + paste.name;
        p.Fill(L"", L"5");
        PutOnClipboard(std::wstring(paste.length, L'7') + L"x");
        p.FocusOn(p.edit1);
        Press('V', {VK_CONTROL});
        HWND box = nullptr;
        const ULONGLONG pasting = GetTickCount64();
        // Waits for the sevens alone, with the full twenty seconds, since a million characters
        // take time to paste. The detail prints how long it took.
        const bool pasted = Eventually([&] { return LongTextOf(p.edit1).size() >= paste.kept; });
        Check(pasted, "the edit takes the paste",
              std::to_string(LongTextOf(p.edit1).size()) + " characters after "
                  + std::to_string(GetTickCount64() - pasting) + " ms");
        // A click: Tab out of an edit that holds 30,000 characters is slow under Wine, and keys
        // pressed meanwhile would land elsewhere.
        Click(CentreOf(p.gcd));
        if (!Eventually([&] { return (box = p.Box()) != nullptr; })) {
            Check(false, "an error box appears");
            continue;
        }
        Sleep(200);
        const BoxContents b = Read(box);
        // Where the edit cuts the paste, the x at the end is lost and the message quotes 30000
        // sevens; otherwise it is there, as in 12 sevens and an x. Both are refused as numbers,
        // the long one for its size.
        const std::wstring typed = std::wstring(paste.kept, L'7') + (paste.kept < paste.length ? L"" : L"x");
        const std::wstring message = L"'" + typed + L"' is not a valid integer value.";
        // The lengths are compared first and the texts only as equal or not, so that a failure
        // prints two numbers and not tens of thousands of characters.
        EqualInt(static_cast<long long>(b.text.size()), static_cast<long long>(message.size()),
                 "the whole message is there");
        Check(b.text == message, "the text is the message");
        Check((b.view != nullptr) == paste.scrolls, paste.scrolls ? "in a scrolling text" : "in the system's box");
        if (b.view != nullptr)
            Check(EveryLineInSight(b.view), "no line is cut, and the last can be scrolled to");
        EqualText(b.caption, L"nodnok", "caption is the title");
        EqualInt(b.buttons, 1, "one button");
        Check(b.icon, "the stop icon");
        Check(b.owner == p.main, "owned by the main window");
        Check(!IsWindowEnabled(p.main), "the main window takes no input while it is shown");
        RECT frame{}, button{};
        GetWindowRect(box, &frame);
        const RECT area = WorkAreaOf(p.main);
        Check(Inside(frame, area), "the box is inside the work area", Describe(frame) + " in " + Describe(area));
        for (HWND child : Children(box))
            if (ClassOf(child) == L"Button")
                GetWindowRect(child, &button);
        // The rectangle starts as zeros and stays so if the box has no button; the last condition
        // keeps that empty one from passing.
        Check(Inside(button, frame) && Inside(button, area) && button.right > button.left,
              "its button is on the screen", Describe(button));
        Press(VK_RETURN);
        Check(Eventually([&] { return p.Box() == nullptr; }, 5000), "Enter dismisses it");
        Eventually([&] { return p.Focus() == p.gcd; }, 3000);
        Check(p.Focus() == p.gcd, "the focus is back on the pressed button");
    }
}

// The announcements of the program's result boxes, as a screen reader is told of them: each
// EVENT_OBJECT_LIVEREGIONCHANGED of a window, counted as the driver's own thread takes them.
std::vector<HWND> announced;

void CALLBACK Announced(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD)
{
    if (object == OBJID_CLIENT)
        announced.push_back(window);
}

// Waits, handing the driver's thread what comes to it meanwhile (the events above).
void Pump(int milliseconds)
{
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(5);
    } while (GetTickCount64() < end);
}

// The program's own menu that is open (the result boxes' menu, whose first item is Копировать);
// null if none is, or only the system's menu of an edit.
HWND ProgramMenu(Program& p)
{
    HWND menu = TopWindow(p.process.dwProcessId, L"#32768", true);
    if (menu == nullptr)
        return nullptr;
    const std::wstring copy = Wide(behaviour::kCopyItem);
    const std::optional<INT_PTR> first = p.Ask(kMenuFirstCharacter, reinterpret_cast<LPARAM>(menu));
    const std::optional<INT_PTR> items = p.Ask(kMenuItems, reinterpret_cast<LPARAM>(menu));
    return first == copy[0] && items && *items >= 1 && *items <= 2 ? menu : nullptr;
}

// One step of a sequence of the shared table; quick: the next comes 20 ms after it.
bool SequenceStep(Program& p, const behaviour::StepParts& step, bool expect_box)
{
    const std::string what(step.what);
    HWND control = p.Named(what);
    if (step.verb == "key" || step.verb == "quick") {
        const auto vk = VirtualKey(what);
        if (!vk)
            return false;
        std::vector<INPUT> inputs;
        for (WORD m : vk->second)
            inputs.push_back(KeyInput(m, false));
        inputs.push_back(KeyInput(vk->first, false));
        inputs.push_back(KeyInput(vk->first, true));
        for (auto m = vk->second.rbegin(); m != vk->second.rend(); ++m)
            inputs.push_back(KeyInput(*m, true));
        Send(inputs);
    } else if (step.verb == "type") {
        Type(Wide(what));
    } else if (step.verb == "click" && what == "background") {
        // A point of the client area that no control covers.
        POINT at{295, 10};
        ClientToScreen(p.main, &at);
        Click(at);
    } else if (step.verb == "click" && control != nullptr) {
        Click(CentreOf(control));
    } else if (step.verb == "rightclick" && control != nullptr) {
        Click(CentreOf(control), true);
    } else if (step.verb == "dblclick" && control != nullptr) {
        MoveTo(CentreOf(control));
        INPUT down{}, up{};
        down.type = up.type = INPUT_MOUSE;
        down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        Send({down, up, down, up});
    } else if (step.verb == "invoke" && control != nullptr) {
        // What a screen reader's default action sends a button.
        PostMessageW(control, BM_CLICK, 0, 0);
    } else if (step.verb == "choose") {
        if (!Eventually([&] { return ProgramMenu(p) != nullptr; }, 5000))
            return false;
        // A menu opened has no item chosen until an arrow key.
        for (int i = 0; i <= std::stoi(what); ++i)
            Press(VK_DOWN);
        Press(VK_RETURN);
    } else if (step.verb == "closemenu") {
        Eventually([&] { return TopWindow(p.process.dwProcessId, L"#32768", true) != nullptr; }, 5000);
        Press(VK_ESCAPE);
    } else if (step.verb == "dismiss") {
        if (Eventually([&] { return p.Box() != nullptr; }, expect_box ? 3000 : 500))
            Press(VK_RETURN);
        Eventually([&] { return p.Box() == nullptr; }, 5000);
    } else {
        return false;
    }
    return true;
}

// Each sequence of the shared table in a program of its own, with what the program made and
// announced meanwhile; then Alt+C, which closes the window whatever went before.
void Sequences()
{
    for (const behaviour::Sequence& row : behaviour::kSequences) {
        group_name = std::string("sequence, ") + row.name;
        Program p;
        if (!p.StartShown(nodnok) || !p.WatchBoxes())
            continue;
        HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                                             Announced, p.process.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
        if (*row.on != '\0') {
            p.Fill(Wide(row.first), Wide(row.second));
            HWND on = p.Named(row.on);
            if (p.Focus() == on)
                Press(VK_TAB);
            if (!p.FocusOn(on))
                Check(false, std::string("Tab reaches ") + row.on);
        }
        Pump(100);
        announced.clear();
        const std::vector<behaviour::StepParts> steps = behaviour::SplitSteps(row.steps);
        bool known = true;
        for (std::size_t i = 0; i < steps.size() && known; ++i) {
            known = SequenceStep(p, steps[i], row.boxes > 0);
            // Each step's doing is done before the next, unless the next is to come at once.
            const bool quick_next = i + 1 < steps.size() && steps[i + 1].verb == "quick";
            Pump(quick_next ? 20 : 300);
        }
        Check(known, "the driver knows every step", row.steps);

        HWND menu = nullptr;
        if (*row.menu != '\0') {
            const bool opened = Eventually([&] { return (menu = ProgramMenu(p)) != nullptr; }, 5000);
            Check(opened, std::string(row.menu) + "'s menu opens");
            if (opened && *row.under != '\0') {
                RECT at{}, under{};
                GetWindowRect(menu, &at);
                GetWindowRect(p.Named(row.under), &under);
                Check(at.left == under.left && at.top == under.bottom, std::string("under ") + row.under,
                      Describe(at) + " for " + Describe(under));
            }
        } else {
            Pump(300);
            Check(ProgramMenu(p) == nullptr, "no menu of the program's opens");
        }
        if (TopWindow(p.process.dwProcessId, L"#32768", true) != nullptr) {
            Press(VK_ESCAPE);
            Eventually([&] { return TopWindow(p.process.dwProcessId, L"#32768", true) == nullptr; }, 3000);
        }

        HWND focus = p.Named(row.focus);
        Eventually([&] { return p.Focus() == focus; }, 3000);
        Check(p.Focus() == focus, std::string("the focus is on ") + row.focus);
        EqualInt(p.Ask(kBoxesMade, 0).value_or(-1), row.boxes, "error boxes shown");
        EqualInt(p.Ask(kBoxesAtOnce, 0).value_or(-1) > 1 ? 2 : 0, 0, "never two boxes at once");
        if (*row.box != '\0') {
            HWND box = p.Named(row.box);
            EqualText(TextOf(box), Shown(row.result), std::string(row.box) + " shows the result");
            if (row.announced >= 0) {
                Pump(300);
                EqualInt(std::count(announced.begin(), announced.end(), box), row.announced,
                         std::string(row.box) + "'s announcements");
            }
        }
        if (*row.edit1 != '\0')
            EqualText(TextOf(p.edit1), Wide(row.edit1), "Edit1's text");
        UnhookWinEvent(hook);

        Press('C', {VK_MENU});
        const bool ended = p.Ended(10000);
        Check(ended, "Alt+C then closes the window");
        if (ended)
            EqualInt(p.ExitCode(), 0, "exit code");
    }
}

// The keyboard's way to a result box's copy menu: Shift+F10 or the Menu key on the button that
// fills the box.
void KeyboardMenu()
{
    Program p;
    if (!p.StartShown(nodnok))
        return;
    p.Fill(L"2147483647", L"2147483646");
    // Fills both boxes by keyboard. The numbers are neighbours, so НОД gives 1 and НОК their
    // product, rounded in the box but whole in the menu's second item.
    for (HWND button : {p.gcd, p.lcm}) {
        p.FocusOn(button);
        Press(VK_SPACE);
    }
    const std::wstring rounded = std::wstring(L"4") + decimal + L"61168601198494E18";
    Eventually([&] { return TextOf(p.label2) == rounded; }, 5000);
    struct Request {
        const char* name;
        HWND Program::*button;
        WORD key;
        std::vector<WORD> modifiers;
        HWND Program::*box; // whose menu opens; null: none
        int downs;          // a menu opened by keyboard has no item chosen until an arrow key
        std::wstring copied;
    };
    const Request requests[] = {
        {"Shift+F10 on НОД", &Program::gcd, VK_F10, {VK_SHIFT}, &Program::label1, 1, L"1"},
        {"the Menu key on НОД", &Program::gcd, VK_APPS, {}, &Program::label1, 1, L"1"},
        {"Shift+F10 on НОК", &Program::lcm, VK_F10, {VK_SHIFT}, &Program::label2, 1, rounded},
        {"the Menu key on НОК, the exact one", &Program::lcm, VK_APPS, {}, &Program::label2, 2, L"4611686011984936962"},
        {"Shift+F10 on Close", &Program::close, VK_F10, {VK_SHIFT}, nullptr, 0, L""},
    };
    for (const Request& r : requests) {
        group_name = std::string("keyboard menu, ") + r.name;
        ClearClipboard();
        p.FocusOn(p.*(r.button));
        Press(r.key, r.modifiers);
        HWND menu = nullptr;
        // For Close, where no menu may open, the whole limit is waited out, so it is one second
        // there and five elsewhere.
        const bool opened =
            Eventually([&] { return (menu = TopWindow(p.process.dwProcessId, L"#32768", true)) != nullptr; },
                       r.box != nullptr ? 5000 : 1000);
        if (r.box == nullptr) {
            Check(!opened, "no menu opens");
            if (opened)
                Press(VK_ESCAPE);
            // Nothing is left to choose or copy for this row. A menu that did open has been closed
            // first, or it would take the keys of the next row.
            continue;
        }
        Check(opened, "a menu opens");
        if (!opened)
            continue;
        RECT at{}, box{};
        GetWindowRect(menu, &at);
        GetWindowRect(p.*(r.box), &box);
        // Opened by keyboard, the menu has no pointer to appear at, so its place has to come from
        // the box: the left edges agree and its top is the box's bottom.
        Check(at.left == box.left && at.top == box.bottom, "under the box it copies from",
              Describe(at) + " for " + Describe(box));
        for (int i = 0; i < r.downs; ++i)
            Press(VK_DOWN);
        Press(VK_RETURN);
        Eventually([&] { return ClipboardText() == r.copied; }, 3000);
        EqualText(ClipboardText(), r.copied, "the chosen item copies");
        Check(p.Focus() == p.*(r.button), "the focus stays on the button");
    }
}

// Asks the control's accessible object for its value or its name, as a screen reader does. Without
// such an object a text in brackets comes back, so the caller's comparison fails and shows why.
std::wstring AccessibleText(HWND control, bool value)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object)))
        || object == nullptr)
        return L"(no accessible object)";
    VARIANT self;
    VariantInit(&self);
    // The object can answer for its parts as well; CHILDID_SELF asks about the control itself.
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    const HRESULT got = value ? object->get_accValue(self, &text) : object->get_accName(self, &text);
    // A call may succeed and still give no text, so the pointer is tested as well as the result.
    // The length is taken from the BSTR, which the caller owns and has to free; freeing a null one
    // is allowed.
    std::wstring result = SUCCEEDED(got) && text != nullptr ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    object->Release();
    return result;
}

// What a screen reader reads: every control's name (Close's is its caption, as the button reads),
// and the result as the box's value.
void Accessibility()
{
    CoInitialize(nullptr);
    {
        Program p;
        if (!p.StartShown(nodnok)) {
            CoUninitialize();
            return;
        }
        Sleep(300);
        struct Name {
            HWND Program::*control;
            const wchar_t* name;
        };
        const Name names[] = {
            {&Program::edit1, L"Первое число"},
            {&Program::edit2, L"Второе число"},
            {&Program::gcd, L"НОД"},
            {&Program::lcm, L"НОК"},
            {&Program::close, L"Close"},
            {&Program::label1, L"Результат НОД"},
            {&Program::label2, L"Результат НОК"},
            {&Program::label3, L"Введите 2 целых числа:"},
        };
        for (const Name& n : names)
            EqualText(AccessibleText(p.*(n.control), false), n.name, "accessible name " + Utf8(n.name));
        p.Fill(L"12", L"18");
        Click(CentreOf(p.gcd));
        Eventually([&] { return TextOf(p.label1) == L"6"; }, 5000);
        EqualText(AccessibleText(p.label1, true), L"6", "the НОД box's value is its result");
    }
    CoUninitialize();
}

// At another resolution the window scales itself: its font follows the resolution, and if the
// "0" of that font is then another height than the description's 13, every place and size, the
// client area and the glyphs by that height over 13.
void Scaling()
{
    HDC screen = GetDC(nullptr);
    const int ppi = GetDeviceCaps(screen, LOGPIXELSY);
    HFONT font =
        CreateFontW(MulDiv(-11, ppi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    HGDIOBJ old = SelectObject(screen, font);
    SIZE zero{};
    GetTextExtentPoint32W(screen, L"0", 1, &zero);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    const int m = zero.cy == 13 ? 1 : zero.cy;
    const int d = zero.cy == 13 ? 1 : 13;
    std::printf("note %s: %d pixels per inch, the form's font's \"0\" is %ld high\n", group_name.c_str(), ppi, zero.cy);
    auto scaled = [&](int v) { return MulDiv(v, m, d); };

    Program p;
    if (!p.Start(nodnok))
        return;
    HWND main = nullptr;
    if (!Eventually([&] { return (main = TopWindow(p.process.dwProcessId, L"TForm1", true)) != nullptr; })) {
        Check(false, "the main window appears");
        return;
    }
    RECT client;
    GetClientRect(main, &client);
    EqualInt(client.right, scaled(307), "client width");
    EqualInt(client.bottom, scaled(300), "client height");
    struct Place {
        const char* name;
        int x, y, width, height;
    };
    const Place places[] = {
        {"Label1", 128, 144, 145, 25}, {"Label2", 128, 200, 145, 25}, {"Edit1", 128, 40, 105, 21},
        {"Edit2", 128, 80, 105, 21},   {"BitBtn1", 32, 144, 89, 25},  {"BitBtn2", 32, 200, 89, 25},
        {"BitBtn3", 32, 256, 89, 25},
    };
    for (const Place& place : places) {
        HWND control = ControlAt(main, scaled(place.x), scaled(place.y));
        Check(control != nullptr, std::string(place.name) + " at its scaled place");
        if (control == nullptr)
            continue;
        const RECT r = ClientRectIn(main, control);
        EqualInt(r.right - r.left, scaled(place.width), std::string(place.name) + " scaled width");
        EqualInt(r.bottom - r.top, scaled(place.height), std::string(place.name) + " scaled height");
    }
    Check(ControlAt(main, scaled(32), scaled(16)) != nullptr, "Label3 at its scaled place");

    // The heights the program asks its fonts for, which Wine's raster fonts may not show (at 120
    // pixels per inch it gives the same face for -11 as for -14): the form's font follows the
    // resolution, the controls' own fonts the "0".
    p.main = main;
    const struct {
        const char* name;
        int x, y;
        int height;
    } fonts[] = {
        {"Edit1, in the form's font", 128, 40, MulDiv(-11, ppi, 96)},
        {"BitBtn1, in the form's font", 32, 144, MulDiv(-11, ppi, 96)},
        {"BitBtn3, in a font of its own", 32, 256, scaled(-13)},
    };
    for (const auto& f : fonts) {
        HWND control = ControlAt(main, scaled(f.x), scaled(f.y));
        if (control == nullptr)
            continue;
        const std::optional<INT_PTR> height = p.Ask(kFontHeight, reinterpret_cast<LPARAM>(control));
        Check(height.has_value(), std::string(f.name) + ": the probe answers");
        if (height)
            EqualInt(*height, f.height, std::string(f.name) + ": the font's character height");
    }

    // The glyphs scale with the rest, each pixel the design's one under it: the arrow on НОД and
    // НОК, the door on Close, centred down their buttons.
    const std::optional<Cell> arrow = FirstCell(L"ARROW", 2);
    const std::optional<Cell> door = FirstCell(L"BBCLOSE", 2);
    Check(arrow && door, "the driver has the program's pictures");
    if (!arrow || !door)
        return;
    Sleep(300);
    const Capture c = CaptureClient(main);
    const struct {
        const char* name;
        int x, y;
        const Cell& cell;
    } glyphs[] = {{"BitBtn1", 32, 144, *arrow}, {"BitBtn2", 32, 200, *arrow}, {"BitBtn3", 32, 256, *door}};
    for (const auto& g : glyphs) {
        HWND button = ControlAt(main, scaled(g.x), scaled(g.y));
        if (button == nullptr)
            continue;
        Cell cell{scaled(g.cell.width), scaled(g.cell.height), {}};
        for (int y = 0; y < cell.height; ++y)
            for (int x = 0; x < cell.width; ++x)
                cell.pixels.push_back(g.cell.pixels[static_cast<std::size_t>(
                    y * g.cell.height / cell.height * g.cell.width + x * g.cell.width / cell.width)]);
        const RECT r = ClientRectIn(main, button);
        const std::vector<POINT> at = FindCell(c, r, cell, GetSysColor(COLOR_BTNFACE));
        Check(at.size() == 1,
              std::string(g.name) + ": the glyph at " + std::to_string(cell.width) + " x "
                  + std::to_string(cell.height),
              std::to_string(at.size()) + " places");
        if (at.size() == 1)
            EqualInt(at[0].y - r.top, (r.bottom - r.top - cell.height) / 2,
                     std::string(g.name) + ": the glyph centred vertically");
    }
}

// Minimising the main window minimises the application to its taskbar button; restoring that
// shows the main window again, the focus where it was.
void Minimising()
{
    Program p;
    if (!p.StartShown(nodnok))
        return;
    // НОК and not Edit1, where the focus is at the start, so that a focus put back can be told
    // from one merely set anew.
    p.FocusOn(p.lcm);
    PostMessageW(p.main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Check(Eventually([&] { return !IsWindowVisible(p.main); }, 5000), "minimising hides the main window");
    Check(Eventually([&] { return IsIconic(p.application) != FALSE; }, 5000), "and minimises the application window");
    // Sent to the application window, since that is the one the taskbar button stands for; the
    // main window is hidden at this point.
    PostMessageW(p.application, WM_SYSCOMMAND, SC_RESTORE, 0);
    Check(Eventually([&] { return IsWindowVisible(p.main) != FALSE; }, 5000),
          "restoring the taskbar button shows it again");
    Check(Eventually([&] { return p.Focus() == p.lcm; }, 5000), "with the focus on the control that had it");
    Check(!IsIconic(p.application), "the application window is restored");
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: nodnok-driver NODNOK.EXE NOFORM.EXE BADFORM.EXE DECIMAL [GROUP...]\n");
        return 2;
    }
    // Coordinates as the program itself has them: it declares itself aware of the resolution.
    SetProcessDPIAware();
    nodnok = argv[1];
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    probe_library = self;
    probe_library = probe_library.substr(0, probe_library.find_last_of(L'\\') + 1) + L"nodnok-probe.dll";
    noform = argv[2];
    badform = argv[3];
    decimal = argv[4][0];
    const struct {
        const char* name;
        std::function<void()> run;
    } groups[] = {
        {"startup", StartUp},         {"pixels", Pixels},
        {"results", Results},         {"keyboard", Keyboard},
        {"doubleclick", DoubleClick}, {"errors", Errors},
        {"closing", Closings},        {"startupfailures", StartupFailures},
        {"titles", Titles},           {"locale", LocaleChange},
        {"copymenu", CopyMenu},       {"accessibility", Accessibility},
        {"scaling", Scaling},         {"minimising", Minimising},
        {"longtext", LongText},       {"keyboardmenu", KeyboardMenu},
        {"sequences", Sequences},
    };
    for (const auto& g : groups) {
        bool chosen = argc == 5;
        for (int i = 5; i < argc; ++i)
            chosen = chosen || Utf8(argv[i]) == g.name;
        if (!chosen)
            continue;
        group_name = g.name;
        g.run();
    }
    std::printf("%s: %d failed\n", failures == 0 ? "PASS" : "FAIL", failures);
    return failures == 0 ? 0 : 1;
}
