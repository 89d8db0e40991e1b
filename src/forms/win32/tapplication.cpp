// SPDX-License-Identifier: MIT
// The application object over Win32: the icon, the title and the hidden application window made
// before the program's own statements, the message loop, the error box and the program's end.
#include "forms/tapplication.h"

#include "forms/dispatch.h"
#include "forms/tform.h"
#include "forms/title.h"
#include "forms/win32/apphooks.h"
#include "forms/win32/tformwindow.h"
#include "rtl/localesep.h"

#include <stdexcept>

namespace forms {

struct TApplication::Platform {
    HWND handle = nullptr;
    HICON icon = nullptr;

    static LRESULT CALLBACK Proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT Handle(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
    static void ReadDecimalSeparator(TApplication& application)
    {
        application.decimal_separator_ = rtl::LocaleDecimalSeparator();
    }
    static void EndProgram(TApplication& application);
    static void CloseMainForm(TApplication& application)
    {
        if (application.main_form_ != nullptr)
            application.main_form_->Close();
    }
    static void Minimize(TApplication& application);
    static void Restore(TApplication& application);
    static HWND HandleOf(const TApplication& application) { return application.platform_->handle; }
    static HICON IconOf(const TApplication& application) { return application.platform_->icon; }
};

namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";

TApplication the_application;

// The path's file name cut at its first point, then every character after the first in lower
// case, as the system lower-cases the ANSI code page's characters.
std::string TitleFromModule()
{
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string title(TitleBase(std::string_view(path, length), "\\"));
    if (!title.empty()) {
        const char* second = CharNextA(title.c_str());
        const auto first = static_cast<std::size_t>(second - title.c_str());
        if (first < title.size())
            CharLowerBuffA(title.data() + first, static_cast<DWORD>(title.size() - first));
    }
    return win32::Utf8FromWide(win32::WideFromAnsi(title));
}

void RegisterApplicationClass(HICON icon)
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = TApplication::Platform::Proc;
    window_class.hInstance = win32::Instance();
    window_class.hIcon = icon;
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.lpszClassName = kApplicationClass;
    RegisterClassExW(&window_class);
}

void ShowBox(HWND owner, const std::string& text, const std::wstring& caption)
{
    MessageBoxW(owner, win32::WideFromAnsi(text).c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
}

} // namespace

TApplication* const Application = &the_application;

namespace win32 {

HWND ApplicationHandle()
{
    return TApplication::Platform::HandleOf(the_application);
}

} // namespace win32

TApplication::TApplication() : platform_(std::make_unique<Platform>())
{
    SetErrorSink([](const std::exception& error) { Application->ShowException(error); });
    HINSTANCE instance = win32::Instance();
    platform_->icon = LoadIconA(instance, "MAINICON");
    if (platform_->icon == nullptr)
        platform_->icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    title_ = TitleFromModule();

    RegisterApplicationClass(platform_->icon);
    // Zero size at the centre of the screen: the window is there for its taskbar button.
    platform_->handle = CreateWindowExW(0, kApplicationClass, win32::WideFromUtf8(title_).c_str(),
                                        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                        GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                        nullptr, nullptr, instance, nullptr);
    if (platform_->handle != nullptr) {
        HMENU menu = GetSystemMenu(platform_->handle, FALSE);
        DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_MOVE, MF_BYCOMMAND);
    }
}

TApplication::~TApplication()
{
    Platform::EndProgram(*this);
}

void TApplication::Initialize()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Platform::ReadDecimalSeparator(*this);
}

void TApplication::ShowStartupBox(const std::string& text)
{
    ShowBox(nullptr, text, L"Application Error");
}

int TApplication::Run()
{
    if (!terminated_ && main_form_ != nullptr) {
        // The application window is shown, still of zero size, while a form is.
        ShowWindow(platform_->handle, SW_SHOWNOACTIVATE);
        main_form_->Window().Show();
        while (!terminated_) {
            MSG msg;
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0 || got == -1) {
                terminated_ = true;
                break;
            }
            try {
                TFormWindow& window = main_form_->Window();
                if (window.PreTranslate(msg))
                    continue;
                if (window.Handle() != nullptr && IsDialogMessageW(window.Handle(), &msg))
                    continue;
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            } catch (const std::exception& error) {
                ShowException(error);
            } catch (...) {
                ShowException(std::runtime_error("Unknown exception"));
            }
        }
    }
    const int code = exit_code_;
    Platform::EndProgram(*this);
    return code;
}

void TApplication::Terminate()
{
    PostQuitMessage(0);
}

void TApplication::ShowException(const std::exception& error)
{
    HWND owner = GetActiveWindow();
    if (owner == nullptr && main_form_ != nullptr)
        owner = main_form_->Window().Handle();
    HWND focus = GetFocus();
    ShowBox(owner, ErrorBoxText(error), win32::WideFromUtf8(title_));
    // Where the system does not give the activation back to the owner (X without a window
    // manager), the window and its focus are restored here.
    if (owner != nullptr && IsWindowVisible(owner)) {
        SetActiveWindow(owner);
        if (focus != nullptr && IsWindow(focus) && GetAncestor(focus, GA_ROOT) == owner)
            SetFocus(focus);
    }
}

void TApplication::Platform::EndProgram(TApplication& application)
{
    for (const auto& form : application.forms_)
        form->Window().Hide();
    while (!application.forms_.empty())
        application.forms_.pop_back();
    application.main_form_ = nullptr;
    if (application.platform_->handle != nullptr) {
        DestroyWindow(application.platform_->handle);
        application.platform_->handle = nullptr;
    }
}

void TApplication::Platform::Minimize(TApplication& application)
{
    for (const auto& form : application.forms_)
        form->Window().Hide();
    ShowWindow(application.platform_->handle, SW_MINIMIZE);
}

void TApplication::Platform::Restore(TApplication& application)
{
    ShowWindow(application.platform_->handle, SW_RESTORE);
    if (application.main_form_ != nullptr)
        application.main_form_->Window().Show();
}

LRESULT CALLBACK TApplication::Platform::Proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Nothing may unwind through the system's frames: an error is shown around this message.
    LRESULT result = 0;
    RunHandler([&] { result = Handle(handle, message, wparam, lparam); });
    return result;
}

LRESULT TApplication::Platform::Handle(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_GETMINMAXINFO: {
        // A captioned window may otherwise not be made smaller than its caption.
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        info->ptMinTrackSize = {0, 0};
        return 0;
    }
    case WM_CLOSE:
        CloseMainForm(the_application);
        return 0;
    case WM_SYSCOMMAND:
        switch (wparam & 0xFFF0) {
        case SC_CLOSE:
            CloseMainForm(the_application);
            return 0;
        case SC_MINIMIZE:
            Minimize(the_application);
            return 0;
        case SC_RESTORE:
            Restore(the_application);
            return 0;
        default:
            break;
        }
        break;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wparam != 0) {
            // The session ends: the program agrees and halts at once, with the same end as
            // after a close.
            EndProgram(the_application);
            ExitProcess(0);
        }
        return 0;
    case WM_SETTINGCHANGE:
        if (lparam != 0 && lstrcmpiW(reinterpret_cast<const wchar_t*>(lparam), L"intl") == 0)
            ReadDecimalSeparator(the_application);
        break;
    default:
        break;
    }
    return DefWindowProcW(handle, message, wparam, lparam);
}

namespace win32 {

HICON ApplicationIcon()
{
    return TApplication::Platform::IconOf(the_application);
}

void Minimize()
{
    TApplication::Platform::Minimize(the_application);
}

} // namespace win32

} // namespace forms
