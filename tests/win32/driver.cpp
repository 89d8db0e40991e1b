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

#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

int failures = 0;
std::string group_name;

std::string Utf8(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Some answers about another process's windows Wine does not give.
bool UnderWine()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void Check(bool ok, const std::string& what, const std::string& detail = {})
{
    std::printf("%s %s: %s%s%s\n", ok ? "ok  " : "FAIL", group_name.c_str(), what.c_str(), detail.empty() ? "" : " -- ",
                detail.c_str());
    std::fflush(stdout);
    if (!ok)
        ++failures;
}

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
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    for (;;) {
        if (holds())
            return true;
        if (GetTickCount64() > end)
            return false;
        Sleep(20);
    }
}

std::wstring TextOf(HWND window)
{
    wchar_t text[512] = {};
    DWORD_PTR got = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &got);
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

struct Finder {
    DWORD pid;
    std::wstring window_class;
    bool visible;
    HWND found = nullptr;
};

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

std::vector<HWND> Children(HWND parent)
{
    std::vector<HWND> all;
    EnumChildWindows(parent, AddChild, reinterpret_cast<LPARAM>(&all));
    return all;
}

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
    std::vector<INPUT> inputs;
    for (WORD m : modifiers)
        inputs.push_back(KeyInput(m, false));
    inputs.push_back(KeyInput(vk, false));
    inputs.push_back(KeyInput(vk, true));
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        inputs.push_back(KeyInput(*m, true));
    Send(inputs);
    Sleep(60);
}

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

POINT CentreOf(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Pixels of a window's client area as the screen shows them.
struct Capture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

Capture CaptureClient(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    Capture c;
    c.width = client.right;
    c.height = client.bottom;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = c.width;
    info.bmiHeader.biHeight = -c.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, c.width, c.height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const DWORD*>(bits);
    for (int i = 0; i < c.width * c.height; ++i)
        c.pixels.push_back(RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return c;
}

// A .bmp's first cell as colours, the bottom-left colour standing for the face: read from the
// same picture file the program has, so the check follows the picture.
struct Cell {
    int width = 0, height = 0;
    std::vector<std::optional<COLORREF>> pixels; // nullopt: transparent
};

std::optional<Cell> FirstCell(const wchar_t* resource, int cells)
{
    HRSRC found = FindResourceW(nullptr, resource, MAKEINTRESOURCEW(10));
    if (found == nullptr)
        return std::nullopt;
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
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
    if (le(28, 2) != 4)
        return std::nullopt;
    const int stride = ((width * 4 + 31) / 32) * 4;
    auto colour = [&](int x, int y) {
        const int row = offset + stride * (height - 1 - y);
        const int index = (bytes[row + x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
        const int at = 14 + header + 4 * index;
        return RGB(bytes[at + 2], bytes[at + 1], bytes[at]);
    };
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
    std::vector<POINT> found;
    for (int y = within.top; y + cell.height <= within.bottom; ++y)
        for (int x = within.left; x + cell.width <= within.right; ++x) {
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

struct Program {
    PROCESS_INFORMATION process{};
    HWND main = nullptr;
    HWND application = nullptr;
    HWND edit1 = nullptr, edit2 = nullptr, label1 = nullptr, label2 = nullptr, label3 = nullptr;
    HWND gcd = nullptr, lcm = nullptr, close = nullptr;

    ~Program()
    {
        if (process.hProcess == nullptr)
            return;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, 10000);
        }
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }

    bool Start(const std::wstring& exe)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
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
        application = TopWindow(process.dwProcessId, L"TApplication", false);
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

    void Foreground()
    {
        SetForegroundWindow(main);
        Sleep(100);
    }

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
        for (int i = 0; i < 6 && Focus() != control; ++i)
            Press(VK_TAB);
        return Eventually([&] { return Focus() == control; }, 3000);
    }

    void Fill(const std::wstring& first, const std::wstring& second)
    {
        SendMessageW(edit1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(first.c_str()));
        SendMessageW(edit2, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(second.c_str()));
    }

    bool Ended(int milliseconds = 20000) const
    {
        return WaitForSingleObject(process.hProcess, static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
    }

    long long ExitCode() const
    {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }

    HWND Box() const { return TopWindow(process.dwProcessId, L"#32770", true); }
};

// What an error box shows.
struct BoxContents {
    std::wstring caption, text;
    int buttons = 0;
    bool icon = false;
    HWND owner = nullptr;
};

BoxContents Read(HWND box)
{
    BoxContents c;
    c.caption = TextOf(box);
    c.owner = GetWindow(box, GW_OWNER);
    for (HWND child : Children(box)) {
        const std::wstring cls = ClassOf(child);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (cls == L"Button")
            ++c.buttons;
        else if (cls == L"Static" && (style & SS_TYPEMASK) == SS_ICON)
            c.icon = c.icon || SendMessageW(child, STM_GETICON, 0, 0) != 0;
        else if (cls == L"Static" && !TextOf(child).empty())
            c.text = TextOf(child);
    }
    return c;
}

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
    RECT app;
    GetWindowRect(p.application, &app);
    EqualInt(app.right - app.left, 0, "application window width");
    EqualInt(app.bottom - app.top, 0, "application window height");
    EqualInt(app.left, GetSystemMetrics(SM_CXSCREEN) / 2, "application window at the screen's centre (x)");
    EqualInt(app.top, GetSystemMetrics(SM_CYSCREEN) / 2, "application window at the screen's centre (y)");
    EqualText(TextOf(p.application), L"nodnok", "application title");
    if (UnderWine())
        return;
    Check(SendMessageW(p.application, WM_GETICON, ICON_BIG, 0) != 0, "the application window has the icon");
    HMENU menu = GetSystemMenu(p.application, FALSE);
    std::vector<UINT> ids;
    for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i)
        ids.push_back(GetMenuItemID(menu, i) & 0xFFF0);
    auto has = [&](UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    Check(has(SC_CLOSE) && has(SC_MINIMIZE) && has(SC_RESTORE), "the taskbar's menu offers Restore, Minimize, Close");
    Check(!has(SC_MAXIMIZE) && !has(SC_SIZE) && !has(SC_MOVE), "the taskbar's menu has no Maximize, Size or Move");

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
        Check(c.At(r.right, r.top) == face && c.At(r.left - 1, r.top) == face, "beside a result box is the face");
    }
    Check(c.At(5, 5) == face && c.At(300, 295) == face, "the form's background is the button face");

    // The prompt: green ink, the face around it.
    const RECT prompt = ClientRectIn(p.main, p.label3);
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
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 2; x < at[0].x; ++x)
                if (c.At(x, y) == g.ink) {
                    ink_left = std::min<int>(ink_left, x);
                    ink_right = std::max<int>(ink_right, x);
                }
        Check(ink_right < at[0].x - 3 && ink_right >= at[0].x - 6, name + ": caption, gap of 4, then glyph",
              "ink ends at " + std::to_string(ink_right - r.left) + ", glyph at " + std::to_string(at[0].x - r.left));
        const int left_margin = ink_left - r.left;
        const int right_margin = r.right - (at[0].x + g.cell.width);
        Check(left_margin - right_margin >= -3 && left_margin - right_margin <= 3, name + ": the group is centred",
              std::to_string(left_margin) + " left, " + std::to_string(right_margin) + " right");
        Check(c.At(r.left, r.top) == GetSysColor(COLOR_BTNHIGHLIGHT)
                  && c.At(r.right - 1, r.bottom - 1) == GetSysColor(COLOR_3DDKSHADOW),
              name + ": the classic raised face, not focused");
    }

    // Held down, a button is flat inside a one-pixel border in the shadow colour, its glyph one
    // pixel right and down.
    {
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
        Eventually([&] { return TextOf(p.label2) == L"36"; }, 5000);
    }

    // A result longer than its box is clipped at the box's edge, on one line.
    {
        const std::wstring long_text(40, L'8');
        SendMessageW(p.label1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(long_text.c_str()));
        InvalidateRect(p.label1, nullptr, TRUE);
        Sleep(300);
        const Capture l = CaptureClient(p.main);
        const RECT r = ClientRectIn(p.main, p.label1);
        int inside = 0, beyond = 0, below = 0;
        const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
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
    int dotted = 0;
    for (int x = r.left + 4; x < r.right - 4; ++x)
        dotted += f.At(x, r.top + 4) != face;
    Check(dotted > 10, "the focus rectangle is drawn 4 pixels inside", std::to_string(dotted) + " dots");
}

struct Command {
    const char* name;
    const wchar_t* first;
    const wchar_t* second;
    bool lcm;
    std::wstring shown;
};

void Results()
{
    const std::wstring big = std::wstring(L"4") + decimal + L"61168601198494E18";
    const Command commands[] = {
        {"НОД of 12 and 18", L"12", L"18", false, L"6"},
        {"НОК of 12 and 18", L"12", L"18", true, L"36"},
        {"НОД of -4 and 6", L"-4", L"6", false, L"2"},
        {"НОК of -4 and 6", L"-4", L"6", true, L"-12"},
        {"НОК of 2147483647 and 2147483646", L"2147483647", L"2147483646", true, big},
    };
    Program p;
    if (!p.StartShown(nodnok))
        return;
    for (const Command& c : commands) {
        group_name = std::string("results, ") + c.name;
        // Typed, then pressed with the mouse.
        p.Fill(L"", L"");
        SetFocus(nullptr);
        Click(CentreOf(p.edit1));
        Type(c.first);
        Press(VK_TAB);
        Type(c.second);
        EqualText(TextOf(p.edit1), c.first, "Edit1 holds the typed text");
        Click(CentreOf(c.lcm ? p.lcm : p.gcd));
        HWND shown = c.lcm ? p.label2 : p.label1;
        Eventually([&] { return TextOf(shown) == c.shown; }, 5000);
        EqualText(TextOf(shown), c.shown, "the result box");
        Check(p.Focus() == (c.lcm ? p.lcm : p.gcd), "the pressed button has the focus");
    }
    group_name = "results";
    // The other box is untouched by a command.
    p.Fill(L"12", L"18");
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

void Keyboard()
{
    Program p;
    if (!p.StartShown(nodnok))
        return;
    const std::vector<HWND> order = {p.edit1, p.edit2, p.gcd, p.lcm, p.close};
    const char* names[] = {"Edit1", "Edit2", "BitBtn1", "BitBtn2", "BitBtn3"};
    for (bool backward : {false, true}) {
        for (std::size_t i = 0; i < order.size() + 1; ++i) {
            const std::size_t from = backward ? (order.size() * 2 - i) % order.size() : i % order.size();
            const std::size_t to = backward ? (from + order.size() - 1) % order.size() : (from + 1) % order.size();
            if (p.Focus() != order[from])
                break;
            Press(VK_TAB, backward ? std::vector<WORD>{VK_SHIFT} : std::vector<WORD>{});
            Eventually([&] { return p.Focus() == order[to]; }, 3000);
            Check(p.Focus() == order[to],
                  std::string(backward ? "Shift+Tab" : "Tab") + " from " + names[from] + " goes to " + names[to]);
        }
    }

    struct Arrow {
        const char* name;
        HWND Program::*from;
        WORD key;
        HWND Program::*to;
    };
    const Arrow arrows[] = {
        {"Down on НОД", &Program::gcd, VK_DOWN, &Program::lcm},
        {"Right on НОК", &Program::lcm, VK_RIGHT, &Program::close},
        {"Up on НОД", &Program::gcd, VK_UP, &Program::edit2},
        {"Left on НОК", &Program::lcm, VK_LEFT, &Program::gcd},
        {"Down on Close wraps", &Program::close, VK_DOWN, &Program::edit1},
    };
    for (const Arrow& a : arrows) {
        p.FocusOn(p.*(a.from));
        Press(a.key);
        Eventually([&] { return p.Focus() == p.*(a.to); }, 3000);
        Check(p.Focus() == p.*(a.to), a.name);
    }

    // Entering an edit by keyboard takes its whole text; clicking does not.
    p.Fill(L"12", L"18");
    p.FocusOn(p.gcd);
    Press(VK_TAB, {VK_SHIFT});
    Eventually([&] { return p.Focus() == p.edit2; }, 3000);
    const auto selection = [&](HWND edit) {
        const auto packed = static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0));
        return std::pair<int, int>(LOWORD(packed), HIWORD(packed));
    };
    Check(selection(p.edit2) == std::pair<int, int>(0, 2), "Shift+Tab into Edit2 selects its whole text");
    RECT r;
    GetWindowRect(p.edit1, &r);
    Click({r.left + 4, (r.top + r.bottom) / 2});
    Eventually([&] { return p.Focus() == p.edit1; }, 3000);
    const auto clicked = selection(p.edit1);
    Check(p.Focus() == p.edit1 && clicked.first == clicked.second, "a click into Edit1 selects nothing");

    // Keys that press nothing.
    struct Nothing {
        const char* name;
        HWND Program::*on;
        WORD key;
    };
    const Nothing nothing[] = {
        {"Enter in Edit1", &Program::edit1, VK_RETURN}, {"Enter in Edit2", &Program::edit2, VK_RETURN},
        {"Esc in Edit1", &Program::edit1, VK_ESCAPE},   {"Esc on НОД", &Program::gcd, VK_ESCAPE},
        {"Esc on Close", &Program::close, VK_ESCAPE},   {"N on НОД: no accelerator", &Program::gcd, 'N'},
    };
    for (const Nothing& n : nothing) {
        p.Fill(L"12", L"18");
        SendMessageW(p.label1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        SendMessageW(p.label2, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        p.FocusOn(p.*(n.on));
        Press(n.key);
        Sleep(300);
        Check(TextOf(p.label1).empty() && TextOf(p.label2).empty() && !p.Ended(0) && p.Box() == nullptr,
              std::string(n.name) + " presses nothing");
    }

    // Keys that press the focused button.
    struct Pressing {
        const char* name;
        HWND Program::*on;
        WORD key;
        HWND Program::*box;
        const wchar_t* shown;
    };
    const Pressing pressing[] = {
        {"Enter on НОД", &Program::gcd, VK_RETURN, &Program::label1, L"6"},
        {"Space on НОД", &Program::gcd, VK_SPACE, &Program::label1, L"6"},
        {"Enter on НОК", &Program::lcm, VK_RETURN, &Program::label2, L"36"},
        {"Space on НОК", &Program::lcm, VK_SPACE, &Program::label2, L"36"},
    };
    for (const Pressing& k : pressing) {
        p.Fill(L"12", L"18");
        SendMessageW(p.*(k.box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        p.FocusOn(p.*(k.on));
        Press(k.key);
        Eventually([&] { return TextOf(p.*(k.box)) == k.shown; }, 5000);
        EqualText(TextOf(p.*(k.box)), k.shown, k.name);
    }

    // C is typed into an edit.
    p.Fill(L"", L"");
    p.FocusOn(p.edit1);
    Press('C');
    Sleep(200);
    Check(!p.Ended(0) && TextOf(p.edit1) == L"c", "C in Edit1 is typed", Utf8(TextOf(p.edit1)));
}

// A double click on a button is two clicks: the second, reported as a double click, runs the
// command again (the box is emptied in between to see it).
void DoubleClick()
{
    Program p;
    if (!p.StartShown(nodnok))
        return;
    p.Fill(L"12", L"18");
    MoveTo(CentreOf(p.gcd));
    INPUT down{}, up{};
    down.type = up.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    Send({down, up});
    const bool first = Eventually([&] { return TextOf(p.label1) == L"6"; }, 400);
    SendMessageW(p.label1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    Send({down, up});
    Check(first, "the first click runs the command");
    Check(Eventually([&] { return TextOf(p.label1) == L"6"; }, 3000),
          "the second click of a double click runs it again");
}

struct Failing {
    const char* name;
    const wchar_t* first;
    const wchar_t* second;
    bool lcm;
    const wchar_t* message;
};

void Errors(bool russian)
{
    std::vector<Failing> cases = {
        {"12a in Edit2", L"12", L"12a", false, L"'12a' is not a valid integer value."},
        {"both empty", L"", L"", false, L"'' is not a valid integer value."},
        {"both invalid", L"x", L"y", true, L"'x' is not a valid integer value."},
        {"blanks kept", L" 7 ", L"5", true, L"' 7 ' is not a valid integer value."},
        {"markup", L"<b>1</b>", L"5", false, L"'<b>1</b>' is not a valid integer value."},
        {"0 and 5, GCD", L"0", L"5", false, L"Division by zero."},
        {"0 and 5, LCM", L"0", L"5", true, L"Division by zero."},
        {"overflow", L"-2147483648", L"-1", false, L"Integer overflow."},
    };
    // A Cyrillic letter is a byte of the ANSI code page only where that is Cyrillic.
    if (russian)
        cases.push_back({"Cyrillic", L"12я", L"5", false, L"'12я' is not a valid integer value."});
    Program p;
    if (!p.StartShown(nodnok))
        return;
    for (const Failing& f : cases) {
        group_name = std::string("error box, ") + f.name;
        p.Fill(f.first, f.second);
        SendMessageW(p.label1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"before"));
        SendMessageW(p.label2, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"before"));
        HWND button = f.lcm ? p.lcm : p.gcd;
        p.FocusOn(button);
        Press(VK_SPACE);
        HWND box = nullptr;
        if (!Eventually([&] { return (box = p.Box()) != nullptr; }, 10000)) {
            Check(false, "an error box appears");
            continue;
        }
        Sleep(100);
        const BoxContents b = Read(box);
        EqualText(b.text, f.message, "text");
        EqualText(b.caption, L"nodnok", "caption is the title");
        EqualInt(b.buttons, 1, "one button");
        Check(b.icon, "the stop icon");
        Check(b.owner == p.main, "owned by the main window");
        Check(!IsWindowEnabled(p.main), "the main window takes no input while it is shown");
        Press(VK_RETURN);
        Check(Eventually([&] { return p.Box() == nullptr; }, 5000), "Enter dismisses it");
        Eventually([&] { return p.Focus() == button; }, 3000);
        Check(p.Active() == p.main, "the main window is active again");
        Check(p.Focus() == button, "the focus is back on the pressed button");
        EqualText(TextOf(f.lcm ? p.label2 : p.label1), L"before", "the result box is unchanged");
    }
}

struct Closing {
    const char* name;
    std::function<void(Program&)> close;
};

void Closings()
{
    const Closing ways[] = {
        {"the Close button, clicked", [](Program& p) { Click(CentreOf(p.close)); }},
        {"Enter on the Close button",
         [](Program& p) {
             p.FocusOn(p.close);
             Press(VK_RETURN);
         }},
        {"Space on the Close button",
         [](Program& p) {
             p.FocusOn(p.close);
             Press(VK_SPACE);
         }},
        {"Alt+C in Edit1",
         [](Program& p) {
             p.FocusOn(p.edit1);
             Press('C', {VK_MENU});
         }},
        {"Alt+C on НОД",
         [](Program& p) {
             p.FocusOn(p.gcd);
             Press('C', {VK_MENU});
         }},
        {"C on НОК",
         [](Program& p) {
             p.FocusOn(p.lcm);
             Press('C');
         }},
        {"C on Close",
         [](Program& p) {
             p.FocusOn(p.close);
             Press('C');
         }},
        {"Alt+F4",
         [](Program& p) {
             p.FocusOn(p.gcd);
             Press(VK_F4, {VK_MENU});
         }},
        {"the close box",
         [](Program& p) {
             // Where the frame says its close box is.
             RECT r;
             GetWindowRect(p.main, &r);
             for (int x = r.right - 2; x > r.right - 60; --x)
                 for (int y = r.top + 2; y < r.top + 30; ++y)
                     if (SendMessageW(p.main, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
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
                 DWORD_PTR done = 0;
                 SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 2000, &done);
             }
         }},
    };
    for (const Closing& way : ways) {
        group_name = std::string("closing by ") + way.name;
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
    const Case cases[] = {{"missing description", &noform, L"Resource TFORM1 not found."},
                          {"damaged description", &badform, L"Error reading TFORM1: "}};
    for (const Case& c : cases) {
        group_name = c.name;
        Program p;
        if (!p.Start(*c.exe))
            continue;
        HWND box = nullptr;
        if (!Eventually([&] { return (box = p.Box()) != nullptr; })) {
            Check(false, "a box appears");
            continue;
        }
        Sleep(100);
        const BoxContents b = Read(box);
        EqualText(b.caption, L"Application Error", "caption");
        Check(b.text.rfind(c.text_starts, 0) == 0, "text", Utf8(b.text));
        EqualInt(b.buttons, 1, "one button");
        Check(b.icon, "the stop icon");
        Check(TopWindow(p.process.dwProcessId, L"TForm1", true) == nullptr, "no main window is shown");
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        Check(p.Ended(), "the program ends once it is dismissed");
        EqualInt(p.ExitCode(), 1, "exit code");
    }
}

// The title comes from the executable's file name.
void Titles()
{
    struct Case {
        const wchar_t* file;
        const wchar_t* title;
    };
    const Case cases[] = {{L"GCD.EXE", L"Gcd"}, {L"my.calc.exe", L"my"}, {L"NoDnOk.exe", L"Nodnok"}};
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring dir = std::wstring(temp) + L"nodnok-titles\\";
    CreateDirectoryW(dir.c_str(), nullptr);
    for (const Case& c : cases) {
        group_name = "title of " + Utf8(c.file);
        const std::wstring copy = dir + c.file;
        if (!CopyFileW(nodnok.c_str(), copy.c_str(), FALSE)) {
            Check(false, "copying the program");
            continue;
        }
        {
            Program p;
            if (p.StartShown(copy)) {
                EqualText(TextOf(p.application), c.title, "application window's caption");
                p.Fill(L"1", L"x");
                p.FocusOn(p.gcd);
                Press(VK_SPACE);
                HWND box = nullptr;
                if (Eventually([&] { return (box = p.Box()) != nullptr; }, 10000)) {
                    EqualText(TextOf(box), c.title, "the error box's caption");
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
    wchar_t original[16] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, original, 16);
    const wchar_t* other = decimal == L',' ? L"." : L",";
    Program p;
    if (!p.StartShown(nodnok))
        return;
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
        Program fresh;
        if (fresh.StartShown(nodnok)) {
            fresh.Fill(L"2147483647", L"2147483646");
            Click(CentreOf(fresh.lcm));
            Eventually([&] { return TextOf(fresh.label2) == after; }, 5000);
            EqualText(TextOf(fresh.label2), after, "a program started after the change reads the new symbol");
        }
    }
    p.Foreground();
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG, 5000,
                        &result);
    SendMessageW(p.label2, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    Click(CentreOf(p.lcm));
    // Wine keeps a process's locale data from its start, so there only a new process shows it.
    if (!UnderWine()) {
        Eventually([&] { return TextOf(p.label2) == after; }, 5000);
        EqualText(TextOf(p.label2), after, "the new symbol after the change");
    }
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, original);
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG, 5000,
                        &result);
}

std::wstring ClipboardText()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void ClearClipboard()
{
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

// A result box's menu, its items chosen by keyboard, and the tooltip of a rounded multiple.
void CopyMenu()
{
    Program p;
    if (!p.StartShown(nodnok))
        return;
    p.Fill(L"2147483647", L"2147483646");
    Click(CentreOf(p.lcm));
    const std::wstring shown = std::wstring(L"4") + decimal + L"61168601198494E18";
    Eventually([&] { return TextOf(p.label2) == shown; }, 5000);
    struct Item {
        const char* name;
        HWND Program::*box;
        int downs;
        std::wstring copied;
    };
    const Item items[] = {
        {"Копировать on the НОК box", &Program::label2, 1, shown},
        {"Копировать точное значение on the НОК box", &Program::label2, 2, L"4611686011984936962"},
    };
    for (const Item& item : items) {
        ClearClipboard();
        Click(CentreOf(p.*(item.box)), true);
        HWND menu = nullptr;
        if (!Eventually([&] { return (menu = TopWindow(p.process.dwProcessId, L"#32768", true)) != nullptr; }, 5000)) {
            Check(false, std::string(item.name) + ": a menu opens");
            continue;
        }
        for (int i = 0; i < item.downs; ++i)
            Press(VK_DOWN);
        Press(VK_RETURN);
        Eventually([&] { return ClipboardText() == item.copied; }, 3000);
        EqualText(ClipboardText(), item.copied, item.name);
    }
    // The rounded multiple's tooltip is the whole multiple.
    MoveTo({CentreOf(p.label2).x + 5, CentreOf(p.label2).y});
    MoveTo(CentreOf(p.label2));
    HWND tip = nullptr;
    const bool shows = Eventually(
        [&] {
            tip = TopWindow(p.process.dwProcessId, L"tooltips_class32", true);
            return tip != nullptr;
        },
        5000);
    Check(shows, "hovering the rounded multiple shows a tooltip");
    if (shows)
        EqualText(TextOf(tip), L"4611686011984936962", "the tooltip is the whole multiple");
}

std::wstring AccessibleText(HWND control, bool value)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object)))
        || object == nullptr)
        return L"(no accessible object)";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    const HRESULT got = value ? object->get_accValue(self, &text) : object->get_accName(self, &text);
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
        // Wine 8 has IAccPropServices::SetHwndPropStr return E_NOTIMPL, so there the names are the
        // window texts its default objects give, where it gives another process's objects at all.
        if (UnderWine()) {
            std::printf("skip %s: Wine does not keep accessible names set through IAccPropServices\n",
                        group_name.c_str());
            CoUninitialize();
            return;
        }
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
// "0" of that font is then another height than the description's 13, every place and size and
// the client area by that height over 13.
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
}

// Minimising the main window minimises the application to its taskbar button; restoring that
// shows the main window again, the focus where it was.
void Minimising()
{
    Program p;
    if (!p.StartShown(nodnok))
        return;
    p.FocusOn(p.lcm);
    PostMessageW(p.main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Check(Eventually([&] { return !IsWindowVisible(p.main); }, 5000), "minimising hides the main window");
    Check(Eventually([&] { return IsIconic(p.application) != FALSE; }, 5000), "and minimises the application window");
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
    noform = argv[2];
    badform = argv[3];
    decimal = argv[4][0];
    const struct {
        const char* name;
        std::function<void()> run;
    } groups[] = {
        {"startup", StartUp},         {"pixels", Pixels},
        {"results", Results},         {"keyboard", Keyboard},
        {"doubleclick", DoubleClick}, {"errors", [] { Errors(GetACP() == 1251); }},
        {"closing", Closings},        {"startupfailures", StartupFailures},
        {"titles", Titles},           {"locale", LocaleChange},
        {"copymenu", CopyMenu},       {"accessibility", Accessibility},
        {"scaling", Scaling},         {"minimising", Minimising},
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
