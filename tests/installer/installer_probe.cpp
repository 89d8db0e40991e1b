// SPDX-License-Identifier: MIT
// What scripts/check-installer does as a Windows user and a deployment tool would, under Wine:
//     installer-probe.exe texts TITLE   prints the text of each visible control of the first
//                                       visible top-level window titled TITLE (spaces at its end
//                                       aside), one a line in UTF-8: the page as its user reads it;
//                                       waits up to 20 seconds for the window
//     installer-probe.exe run FILE      runs the command line in the UTF-8 file FILE as it stands,
//                                       as a deployment tool runs a registered command
//                                       (CreateProcess), waits for it and ends with its exit code
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::wstring TextOf(HWND window)
{
    std::vector<wchar_t> text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1);
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return text.data();
}

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK FindTitled(HWND window, LPARAM search_pointer)
{
    auto& search = *reinterpret_cast<Search*>(search_pointer);
    std::wstring title = TextOf(window);
    while (!title.empty() && title.back() == L' ')
        title.pop_back();
    if (!IsWindowVisible(window) || title != search.title)
        return TRUE;
    search.found = window;
    return FALSE;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM)
{
    if (!IsWindowVisible(child))
        return TRUE;
    const std::string line = Utf8(TextOf(child));
    if (!line.empty())
        std::printf("%s\n", line.c_str());
    return TRUE;
}

} // namespace

int PrintTexts(const wchar_t* title)
{
    Search search{title};
    for (int tries = 0; tries < 200 && !search.found; ++tries) {
        EnumWindows(FindTitled, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(100);
    }
    if (!search.found) {
        std::fprintf(stderr, "installer-probe: no window titled %s\n", Utf8(title).c_str());
        return 1;
    }
    EnumChildWindows(search.found, PrintChild, 0);
    return 0;
}

int Run(const wchar_t* file)
{
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "installer-probe: cannot read %s\n", Utf8(file).c_str());
        return 1;
    }
    std::wstring command = Wide(text);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "installer-probe: cannot start %s (error %lu)\n", text.c_str(), GetLastError());
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wstring(argv[1]) == L"texts")
        return PrintTexts(argv[2]);
    if (argc == 3 && std::wstring(argv[1]) == L"run")
        return Run(argv[2]);
    std::fprintf(stderr, "usage: installer-probe texts TITLE | installer-probe run FILE\n");
    return 2;
}
