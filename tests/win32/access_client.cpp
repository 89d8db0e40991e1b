// SPDX-License-Identifier: MIT
// What a Windows screen reader gets from the running nodnok.exe, read as one reads it, from
// another process: every control's name, role and value through Active Accessibility
// (AccessibleObjectFromWindow) and UI Automation's core API (UiaNodeFromHandle,
// UiaGetPropertyValue, where the system answers them), the live-region events through an
// out-of-context WinEvent hook, and the error box's text. The commands are pressed from the
// keyboard, as a user without a pointer presses them.
//     nodnok-access-client NODNOK.EXE DECIMAL
// DECIMAL is the decimal symbol of the user's locale. Prints every value read and event seen,
// one check a line, and exits 1 if any failed.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "../support/behaviour.h"
#include "winclient.h"

// The interfaces' ids defined here: the import library's IID_IAccessible is not the id.
#include <initguid.h>
#include <oleacc.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

int failures = 0;
std::string group = "start";

void Check(bool ok, const std::string& what, const std::string& detail = {})
{
    std::printf("%s %s: %s%s%s\n", ok ? "ok  " : "FAIL", group.c_str(), what.c_str(), detail.empty() ? "" : " -- ",
                detail.c_str());
    std::fflush(stdout);
    failures += ok ? 0 : 1;
}

void Equal(const std::wstring& got, const std::wstring& want, const std::string& what)
{
    Check(got == want, what, "got \"" + Utf8(got) + "\", want \"" + Utf8(want) + "\"");
}

// Waits with the thread's messages dispatched, as the out-of-context hook is called from them.
void Pump(int milliseconds)
{
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
}

bool Until(const std::function<bool()>& holds, int milliseconds = 10000)
{
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    while (!holds()) {
        if (GetTickCount64() > end)
            return false;
        Pump(20);
    }
    return true;
}

std::wstring TextOf(HWND window)
{
    std::wstring text(40000, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        &got);
    text.resize(got);
    return text;
}

// Key presses through the system's input.
void Key(WORD vk)
{
    INPUT in[2] = {};
    for (INPUT& i : in) {
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        i.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    }
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    Pump(60);
}

// Active Accessibility

struct Read {
    bool found = false;
    std::wstring name, value, shortcut;
    long role = 0;
};

std::wstring Bstr(HRESULT got, BSTR text)
{
    std::wstring out = SUCCEEDED(got) && text != nullptr ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    return out;
}

Read ReadObject(IAccessible* object, long child = CHILDID_SELF)
{
    Read r;
    if (object == nullptr)
        return r;
    r.found = true;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = child;
    BSTR text = nullptr;
    HRESULT got = object->get_accName(self, &text);
    r.name = Bstr(got, text);
    text = nullptr;
    got = object->get_accValue(self, &text);
    r.value = Bstr(got, text);
    text = nullptr;
    got = object->get_accKeyboardShortcut(self, &text);
    r.shortcut = Bstr(got, text);
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4)
        r.role = role.lVal;
    VariantClear(&role);
    return r;
}

Read ReadWindow(HWND window, LONG object_id = OBJID_CLIENT)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(object_id), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))))
        return {};
    Read r = ReadObject(object);
    object->Release();
    return r;
}

std::wstring RoleText(long role)
{
    wchar_t text[128] = {};
    GetRoleTextW(static_cast<DWORD>(role), text, 128);
    return text;
}

void Print(const std::string& who, const Read& r)
{
    std::printf("read %s: name \"%s\", role %ld (%s), value \"%s\"%s%s\n", who.c_str(), Utf8(r.name).c_str(), r.role,
                Utf8(RoleText(r.role)).c_str(), Utf8(r.value).c_str(), r.shortcut.empty() ? "" : ", shortcut ",
                Utf8(r.shortcut).c_str());
}

// UI Automation's core API, looked up: the compiler's headers do not declare it. Its functions
// and numbers as UI Automation's documentation gives them.
DECLARE_HANDLE(Node);
struct Automation {
    HRESULT(WINAPI* FromHandle)(HWND, Node*) = nullptr;
    HRESULT(WINAPI* Property)(Node, int, VARIANT*) = nullptr;
    BOOL(WINAPI* Release)(Node) = nullptr;
};
constexpr int kUiaName = 30005, kUiaControlType = 30003, kUiaLiveSetting = 30135, kUiaValue = 30045;
constexpr long kUiaTextControl = 50020, kLivePolite = 1;

const Automation& Uia()
{
    static const Automation automation = [] {
        Automation a;
        HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
        if (core == nullptr)
            return a;
        a.FromHandle = reinterpret_cast<decltype(a.FromHandle)>(
            reinterpret_cast<void*>(GetProcAddress(core, "UiaNodeFromHandle")));
        a.Property = reinterpret_cast<decltype(a.Property)>(
            reinterpret_cast<void*>(GetProcAddress(core, "UiaGetPropertyValue")));
        a.Release =
            reinterpret_cast<decltype(a.Release)>(reinterpret_cast<void*>(GetProcAddress(core, "UiaNodeRelease")));
        return a;
    }();
    return automation;
}

// A property as text or number; nullopt where the system gives nothing for it.
struct UiaValue {
    std::optional<std::wstring> text;
    std::optional<long> number;
};

UiaValue UiaRead(HWND window, int property)
{
    UiaValue out;
    const Automation& a = Uia();
    Node node = nullptr;
    if (a.FromHandle == nullptr || a.Property == nullptr || FAILED(a.FromHandle(window, &node)) || node == nullptr)
        return out;
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(a.Property(node, property, &v))) {
        if (v.vt == VT_BSTR)
            out.text = std::wstring(v.bstrVal, SysStringLen(v.bstrVal));
        else if (v.vt == VT_I4)
            out.number = v.lVal;
    }
    VariantClear(&v);
    if (a.Release != nullptr)
        a.Release(node);
    return out;
}

std::string Describe(const UiaValue& v)
{
    if (v.text)
        return "\"" + Utf8(*v.text) + "\"";
    if (v.number)
        return std::to_string(*v.number);
    return "(nothing)";
}

// The live-region events the hook has seen, each with what its object said when it came.
struct Event {
    HWND window;
    LONG object, child;
    Read read;
};
std::vector<Event> events;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    Event e{window, object, child, {}};
    IAccessible* accessible = nullptr;
    VARIANT which;
    VariantInit(&which);
    if (SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object), static_cast<DWORD>(child), &accessible,
                                            &which))
        && accessible != nullptr) {
        e.read = ReadObject(accessible, which.vt == VT_I4 ? which.lVal : CHILDID_SELF);
        accessible->Release();
    }
    events.push_back(e);
}

// A shown top-level window of a process, of a window class.
struct TopFinder {
    DWORD pid;
    const wchar_t* window_class;
    HWND found = nullptr;
};

BOOL CALLBACK FindTop(HWND window, LPARAM data)
{
    auto& f = *reinterpret_cast<TopFinder*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (owner == f.pid && IsWindowVisible(window) && std::wstring_view(name) == f.window_class)
        f.found = window;
    return f.found == nullptr ? TRUE : FALSE;
}

HWND TopWindow(DWORD pid, const wchar_t* window_class)
{
    TopFinder find{pid, window_class};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// The program under test and its controls, found where the description puts them.
struct Program {
    PROCESS_INFORMATION process{};
    HWND main = nullptr;
    struct Control {
        const char* name;
        int x, y;
        HWND window = nullptr;
    };
    Control controls[8] = {{"Edit1", 128, 40},   {"Edit2", 128, 80},   {"BitBtn1", 32, 144}, {"BitBtn2", 32, 200},
                           {"BitBtn3", 32, 256}, {"Label1", 128, 144}, {"Label2", 128, 200}, {"Label3", 32, 16}};

    // Closed as a user closes it; ended where it does not go.
    ~Program()
    {
        if (process.hProcess == nullptr)
            return;
        if (main != nullptr)
            PostMessageW(main, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process.hProcess, 10000) == WAIT_TIMEOUT)
            TerminateProcess(process.hProcess, 99);
        for (HANDLE handle : {process.hProcess, process.hThread})
            CloseHandle(handle);
    }

    HWND operator[](std::string_view name) const
    {
        for (const Control& c : controls)
            if (name == c.name)
                return c.window;
        return nullptr;
    }

    HWND Focus() const
    {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(process.dwThreadId, &info);
        return info.hwndFocus;
    }

    bool Start(std::wstring exe)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring command = L"\"" + exe + L"\"";
        // Wine on a loaded machine now and then fails a start; a second try is the same start.
        for (int attempt = 0; attempt < 3 && process.hProcess == nullptr; ++attempt)
            if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                &process))
                Pump(500);
        if (process.hProcess == nullptr)
            return false;
        return Until(
            [&] {
                main = TopWindow(process.dwProcessId, L"TForm1");
                return main != nullptr && Found();
            },
            20000);
    }

    bool Found()
    {
        bool all = true;
        for (Control& c : controls) {
            POINT at{c.x + 1, c.y + 1};
            c.window = ChildWindowFromPointEx(main, at, CWP_SKIPINVISIBLE);
            all = all && c.window != nullptr && c.window != main;
        }
        return all;
    }

    // The focus on a control by the keyboard, as a user puts it there: Tab until it is there.
    bool FocusOn(HWND control)
    {
        SetForegroundWindow(main);
        for (int i = 0; i < 6 && Focus() != control; ++i)
            Key(VK_TAB);
        return Until([&] { return Focus() == control; }, 3000);
    }

    // The system's box over the window, or null.
    HWND Box() const { return TopWindow(process.dwProcessId, L"#32770"); }
};

std::wstring decimal = L".";

std::wstring Shown(const char* text)
{
    return Wide(behaviour::Expand(text, "{decimal}", Utf8(decimal)));
}

// Whether a process has a library of that name loaded.
bool Loaded(DWORD pid, const wchar_t* library)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, pid);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    MODULEENTRY32W module{};
    module.dwSize = sizeof module;
    bool found = false;
    for (BOOL more = Module32FirstW(snapshot, &module); more && !found; more = Module32NextW(snapshot, &module))
        found = lstrcmpiW(module.szModule, library) == 0;
    CloseHandle(snapshot);
    return found;
}

// A start that no client has asked anything of loads none of the accessibility libraries; the
// first request loads what it needs.
void Libraries(const Program& p)
{
    group = "start-up";
    for (const wchar_t* library : {L"oleacc.dll", L"uiautomationcore.dll"})
        Check(!Loaded(p.process.dwProcessId, library), Utf8(library) + " is not loaded before a client asks");
    ReadWindow(p["Edit1"]);
    Check(Loaded(p.process.dwProcessId, L"oleacc.dll"), "oleacc.dll is loaded once a client has asked");
}

// What every control says of itself before anything is typed.
void Names(Program& p)
{
    group = "names";
    const Read client = ReadWindow(p.main);
    Print("the main window", client);
    Equal(client.name, L"Вычислиние НОД и НОК", "the frame's name is its caption");
    const Read frame = ReadWindow(p.main, OBJID_WINDOW);
    // Wine gives an object for the frame with nothing in it.
    if (frame.found && frame.role != 0) {
        Print("the main window's frame", frame);
        Equal(frame.name, L"Вычислиние НОД и НОК", "the frame's name is its caption");
        Check(frame.role == ROLE_SYSTEM_WINDOW, "the frame is a window", std::to_string(frame.role));
    } else {
        std::printf("skip %s: the system gives no object for the window's frame (OBJID_WINDOW)\n", group.c_str());
    }
    struct Row {
        const char* control;
        const wchar_t* name;
        long role;
        const wchar_t* value; // null: not checked
    };
    const Row rows[] = {
        {"Edit1", L"Первое число", ROLE_SYSTEM_TEXT, L""},
        {"Edit2", L"Второе число", ROLE_SYSTEM_TEXT, L""},
        {"BitBtn1", L"НОД", ROLE_SYSTEM_PUSHBUTTON, nullptr},
        {"BitBtn2", L"НОК", ROLE_SYSTEM_PUSHBUTTON, nullptr},
        // A button without a name of its own is named by its caption, without the mark.
        {"BitBtn3", L"Close", ROLE_SYSTEM_PUSHBUTTON, nullptr},
        {"Label1", L"Результат НОД", ROLE_SYSTEM_STATICTEXT, L""},
        {"Label2", L"Результат НОК", ROLE_SYSTEM_STATICTEXT, L""},
        {"Label3", L"Введите 2 целых числа:", ROLE_SYSTEM_STATICTEXT, L"Введите 2 целых числа:"},
    };
    for (const Row& row : rows) {
        const Read r = ReadWindow(p[row.control]);
        Print(row.control, r);
        Check(r.found, std::string(row.control) + " has an accessible object");
        Equal(r.name, row.name, std::string(row.control) + "'s name");
        Check(r.role == row.role, std::string(row.control) + "'s role is " + Utf8(RoleText(row.role)),
              "got " + std::to_string(r.role) + " " + Utf8(RoleText(r.role)));
        if (row.value != nullptr)
            Equal(r.value, row.value, std::string(row.control) + "'s value");
    }
    Equal(ReadWindow(p["BitBtn3"]).shortcut, L"Alt+C", "Close's keyboard shortcut");

    // UI Automation: the result boxes are elements of their own, polite live regions; what the
    // system says of the other controls is printed, and checked where it says anything.
    group = "names, UI Automation";
    if (Uia().FromHandle == nullptr || Uia().Property == nullptr) {
        std::printf("skip %s: the system has no UI Automation core API\n", group.c_str());
        return;
    }
    for (const Row& row : rows) {
        const HWND control = p[row.control];
        const UiaValue name = UiaRead(control, kUiaName), type = UiaRead(control, kUiaControlType),
                       live = UiaRead(control, kUiaLiveSetting);
        std::printf("read %s through UI Automation: name %s, control type %s, live setting %s\n", row.control,
                    Describe(name).c_str(), Describe(type).c_str(), Describe(live).c_str());
        const bool label = row.role == ROLE_SYSTEM_STATICTEXT;
        if (label || (name.text && !name.text->empty()))
            Equal(name.text.value_or(L"(nothing)"), row.name, std::string(row.control) + "'s name");
        if (label) {
            Check(type.number == kUiaTextControl, std::string(row.control) + " is a text", Describe(type));
            Check(live.number == kLivePolite, std::string(row.control) + " is a polite live region", Describe(live));
        }
    }
}

// One command pressed from the keyboard; the live-region events that follow, until the program
// has had time for any second one.
std::vector<Event> Command(Program& p, const char* button, const std::function<bool()>& done)
{
    const HWND control = p[button];
    if (!p.FocusOn(control)) {
        Check(false, std::string("Tab reaches ") + button);
        return {};
    }
    Pump(200);
    events.clear();
    Key(VK_SPACE);
    Until(done, 10000);
    Pump(500);
    return events;
}

void OneEventFor(const std::vector<Event>& seen, HWND box, const wchar_t* box_name, const std::wstring& value)
{
    std::printf("events:");
    for (const Event& e : seen)
        std::printf(" [live region changed, window %p, object %ld, child %ld: name \"%s\", value \"%s\"]",
                    static_cast<void*>(e.window), static_cast<long>(e.object), static_cast<long>(e.child),
                    Utf8(e.read.name).c_str(), Utf8(e.read.value).c_str());
    std::printf("%s\n", seen.empty() ? " none" : "");
    Check(seen.size() == 1, "exactly one live-region event", std::to_string(seen.size()) + " seen");
    if (seen.empty())
        return;
    const Event& e = seen.front();
    Check(e.window == box && e.object == OBJID_CLIENT && e.child == CHILDID_SELF, "the event is the result box's");
    Equal(e.read.name, box_name, "the event's object is named");
    Equal(e.read.value, value, "the new result is read from the event's object");
}

void Results(Program& p)
{
    const struct {
        const char* button;
        const char* box;
        const wchar_t* name;
        const char* behaviour::CommandResult::*shown;
    } commands[] = {{"BitBtn1", "Label1", L"Результат НОД", &behaviour::CommandResult::gcd},
                    {"BitBtn2", "Label2", L"Результат НОК", &behaviour::CommandResult::lcm}};
    for (const behaviour::CommandResult& row : behaviour::kCommandResults) {
        SendMessageW(p["Edit1"], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(row.first).c_str()));
        SendMessageW(p["Edit2"], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(row.second).c_str()));
        for (const auto& c : commands) {
            const std::wstring want = Shown(row.*(c.shown));
            HWND box = p[c.box];
            // The same result again is announced again: the user asked, and hears the answer.
            for (const char* round : {"", ", again"}) {
                group = std::string("announced, ") + row.name + ", " + c.button + round;
                const auto seen = Command(p, c.button, [&] { return TextOf(box) == want; });
                Equal(TextOf(box), want, "the box shows the result");
                OneEventFor(seen, box, c.name, want);
                const UiaValue value = UiaRead(box, kUiaValue);
                if (value.text)
                    Equal(*value.text, want, "UI Automation reads the box's value");
                else
                    std::printf("note %s: UI Automation gives no value for the box\n", group.c_str());
            }
        }
        group = std::string("announced, ") + row.name;
        const Read edit = ReadWindow(p["Edit2"]);
        Equal(edit.value, Wide(row.second), "Edit2's value is its text");
    }
}

// The texts a screen reader finds in a box: each child's name and value, a value without the
// line ends that break it into lines (the long box's view).
std::vector<std::wstring> BoxTexts(HWND box)
{
    std::vector<std::wstring> texts;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const Read r = ReadWindow(child);
        std::wstring value;
        for (wchar_t c : r.value)
            if (c != L'\r' && c != L'\n')
                value += c;
        const std::wstring shown = r.name.size() > 80 ? r.name.substr(0, 80) + L"..." : r.name;
        std::printf("read in the error box: name \"%s\" (%zu characters), role %ld (%s), value of %zu characters\n",
                    Utf8(shown).c_str(), r.name.size(), r.role, Utf8(RoleText(r.role)).c_str(), value.size());
        texts.push_back(r.name);
        texts.push_back(value);
    }
    return texts;
}

void Failure(Program& p, const std::string& name, const std::wstring& first, const std::wstring& second,
             const char* button, const std::wstring& text)
{
    group = "not announced, " + name;
    SendMessageW(p["Edit1"], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(first.c_str()));
    SendMessageW(p["Edit2"], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(second.c_str()));
    HWND box = nullptr;
    auto seen = Command(p, button, [&] { return (box = p.Box()) != nullptr; });
    if (box == nullptr) {
        Check(false, "an error box appears");
        return;
    }
    const Read dialog = ReadWindow(box);
    Print("the error box", dialog);
    Equal(dialog.name, L"nodnok", "the box is named by its caption");
    // Wine's standard objects of another process's windows are all of the client role.
    if (UnderWine())
        std::printf("skip %s: the box's role (Wine gives every standard object the client role)\n", group.c_str());
    else
        Check(dialog.role == ROLE_SYSTEM_DIALOG, "the box is a dialog", std::to_string(dialog.role));
    const std::vector<std::wstring> texts = BoxTexts(box);
    Check(std::find(texts.begin(), texts.end(), text) != texts.end(), "the box's text is read from it");
    Key(VK_RETURN);
    Until([&] { return p.Box() == nullptr; }, 5000);
    Pump(500);
    seen.insert(seen.end(), events.begin(), events.end());
    Check(seen.empty(), "no live-region event", std::to_string(seen.size()) + " seen");
}

void Failures(Program& p)
{
    for (const behaviour::ErrorBox& row : behaviour::kErrorBoxes)
        Failure(p, row.name, Wide(row.first), Wide(row.second), row.button, Wide(row.text));
    // A text too long for the system's box: the program's own, read the same way.
    const std::wstring pasted(6000, L'7');
    Failure(p, "a long text", pasted + L"x", L"5", "BitBtn1", L"'" + pasted + L"x' is not a valid integer value.");
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: nodnok-access-client NODNOK.EXE DECIMAL\n");
        return 2;
    }
    decimal = argv[2];
    SetProcessDPIAware();
    CoInitialize(nullptr);
    {
        Program p;
        if (!p.Start(argv[1])) {
            Check(false, "the program starts and shows its window with every control");
            return 1;
        }
        // Every live-region event of the program's process, delivered to this thread.
        HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                                             OnEvent, p.process.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
        Check(hook != nullptr, "the event hook is set");
        Until([&] { return p.Focus() == p["Edit1"]; }, 10000);
        Libraries(p);
        Names(p);
        Results(p);
        Failures(p);
        UnhookWinEvent(hook);
    }
    CoUninitialize();
    std::printf("%s: %d failed\n", failures == 0 ? "PASS" : "FAIL", failures);
    return failures == 0 ? 0 : 1;
}
