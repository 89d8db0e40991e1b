// SPDX-License-Identifier: MIT
// The application's hooks over Win32: the icon and the hidden application window made before the
// program's own statements (its taskbar button and window menu), the message loop through the
// interaction layer's translation of the forms' input, the box, and what the system sends the
// application window.
#include "forms/tapplication.h"
#include "forms/backend.h"
#include "forms/dispatch.h"
#include "forms/tform.h"
#include "forms/win32/apphooks.h"
#include "forms/win32/errorbox.h"
#include "forms/win32/text.h"
#include "forms/win32/tformwindow.h"
#include "forms/win32/wincontrol.h"
#include "rtl/localesep.h"

namespace forms {

namespace {

using namespace win32;

constexpr wchar_t kApplicationClass[] = L"TApplication";

// Zero until made; plain values, so they are there before any constructor runs.
HWND application_window = nullptr;
HICON application_icon = nullptr;

void CloseMainForm()
{
    if (Application->MainForm() != nullptr)
        Application->MainForm()->Close();
}

void Restore()
{
    ShowWindow(application_window, SW_RESTORE);
    if (Application->MainForm() != nullptr)
        Application->MainForm()->Window().Show();
}

LRESULT HandleApplicationMessage(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_GETMINMAXINFO: {
        // A captioned window may otherwise not be made smaller than its caption.
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        info->ptMinTrackSize = {0, 0};
        return 0;
    }
    case WM_CLOSE:
        CloseMainForm();
        return 0;
    case WM_SYSCOMMAND:
        switch (wparam & 0xFFF0) {
        case SC_CLOSE:
            CloseMainForm();
            return 0;
        case SC_MINIMIZE:
            Minimize();
            return 0;
        case SC_RESTORE:
            Restore();
            return 0;
        default:
            break;
        }
        break;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wparam != 0)
            Application->Halt();
        return 0;
    case WM_SETTINGCHANGE:
        if (lparam != 0 && lstrcmpiW(reinterpret_cast<const wchar_t*>(lparam), L"intl") == 0)
            Application->LocaleChanged();
        break;
    default:
        break;
    }
    return DefWindowProcW(handle, message, wparam, lparam);
}

LRESULT CALLBACK ApplicationProc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Nothing may unwind through the system's frames: an error is shown around this message.
    LRESULT result = 0;
    RunHandler([&] { result = HandleApplicationMessage(handle, message, wparam, lparam); });
    return result;
}

// Zero size at the centre of the screen: the window is there for its taskbar button.
void MakeApplicationWindow(const std::string& title)
{
    static const bool registered = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = ApplicationProc;
        window_class.hInstance = Instance();
        window_class.hIcon = application_icon;
        // The same icon for the small one: the system scales it where it draws it, and does not
        // make a small copy for each class at start-up.
        window_class.hIconSm = application_icon;
        window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        window_class.lpszClassName = kApplicationClass;
        return RegisterClassExW(&window_class) != 0;
    }();
    (void)registered;
    application_window = CreateWindowExW(0, kApplicationClass, WideFromUtf8(title).c_str(),
                                         WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                         GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                         nullptr, nullptr, Instance(), nullptr);
    if (application_window != nullptr) {
        HMENU menu = GetSystemMenu(application_window, FALSE);
        DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_MOVE, MF_BYCOMMAND);
    }
}

} // namespace

namespace win32 {

HWND ApplicationHandle()
{
    return application_window;
}

HICON ApplicationIcon()
{
    return application_icon;
}

void Minimize()
{
    for (TFormWindow* window : TFormWindow::All())
        window->Hide();
    ShowWindow(application_window, SW_MINIMIZE);
}

} // namespace win32

namespace backend {

std::string ExecutablePath()
{
    // As long as it is: a buffer the path filled to its end may have cut it.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size() || path.size() >= 32768) {
            path.resize(length);
            return Utf8FromWide(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string_view PathSeparators()
{
    return "\\";
}

std::string TitleCase(std::string_view base)
{
    // As the system lower-cases its characters; the first, a surrogate pair or one unit, keeps
    // its case.
    std::wstring title = WideFromUtf8(base);
    if (title.empty())
        return {};
    const std::size_t first = IS_HIGH_SURROGATE(title[0]) && title.size() > 1 ? 2 : 1;
    if (first < title.size())
        CharLowerBuffW(title.data() + first, static_cast<DWORD>(title.size() - first));
    return Utf8FromWide(title);
}

void CreateApplication(const std::string& title)
{
    application_icon = LoadIconA(Instance(), "MAINICON");
    if (application_icon == nullptr)
        application_icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    MakeApplicationWindow(title);
}

void Start(const std::string& title)
{
    // The application window is made with the application object; after a program's end it is
    // made again for the next.
    if (application_window == nullptr)
        MakeApplicationWindow(title);
}

char DecimalSeparator()
{
    return rtl::LocaleDecimalSeparator();
}

bool RunEventLoop(TFormWindow& main)
{
    // The application window is shown, still of zero size, while a form is: once the form is,
    // so that the form is not kept waiting for a window nobody sees.
    main.Show();
    ShowWindow(application_window, SW_SHOWNOACTIVATE);
    while (!Application->Terminated()) {
        MSG msg;
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1)
            break;
        // No dialog manager: the keys and buttons of a form go to the interaction layer.
        RunHandler([&] {
            if (TranslateInput(msg))
                return;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        });
    }
    return true;
}

void QuitEventLoop()
{
    PostQuitMessage(0);
}

void EndProgram()
{
    if (application_window != nullptr) {
        DestroyWindow(application_window);
        application_window = nullptr;
    }
}

bool ShowErrorBox(TFormWindow* owner, const std::string& caption, const ErrorBoxDisplay& text)
{
    ShowMessageBox(owner != nullptr ? owner->Handle() : nullptr, DisplayText(text), WideFromUtf8(caption));
    return true;
}

TFormWindow* ActiveWindow()
{
    return TFormWindow::Of(GetActiveWindow());
}

TControl* FocusedControl()
{
    // The controls are the form windows' children; any other window's data is not ours.
    HWND focus = GetFocus();
    if (focus == nullptr || TFormWindow::Of(GetParent(focus)) == nullptr)
        return nullptr;
    return dynamic_cast<TControl*>(WindowControl::Of(focus));
}

void Reactivate(TFormWindow& window, TControl* focused)
{
    SetActiveWindow(window.Handle());
    auto* control = dynamic_cast<WindowControl*>(focused);
    if (control != nullptr && IsWindow(control->Handle()) && GetAncestor(control->Handle(), GA_ROOT) == window.Handle())
        SetFocus(control->Handle());
}

} // namespace backend

} // namespace forms
