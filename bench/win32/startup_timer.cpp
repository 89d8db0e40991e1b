// SPDX-License-Identifier: MIT
// Times Windows programs from their start to their main window being shown, in runs that
// alternate between them, and prints each one's median and the ratio of each to the first:
//     nodnok-startup-timer RUNS CLASS=PROGRAM.EXE ...
// A program is started with CreateProcess; it counts as shown once a visible top-level window
// of that class belongs to it (polled every millisecond); then it is asked to close and waited
// for. Plain Win32, so it runs the same on Windows and under Wine.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Program {
    std::wstring window_class;
    std::wstring path;
    std::vector<double> milliseconds;
};

struct Search {
    DWORD pid;
    const std::wstring* window_class;
    HWND found;
};

BOOL CALLBACK Visit(HWND window, LPARAM data)
{
    auto& s = *reinterpret_cast<Search*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t name[64] = {};
    if (pid == s.pid && IsWindowVisible(window) && GetClassNameW(window, name, 64) && *s.window_class == name) {
        s.found = window;
        return FALSE;
    }
    return TRUE;
}

// One run: the time to the shown window, or a negative value if it did not come in 30 s.
double Run(const Program& program)
{
    LARGE_INTEGER frequency, start, shown;
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + program.path + L"\"";
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(program.path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -1;
    Search search{process.dwProcessId, &program.window_class, nullptr};
    const ULONGLONG end = GetTickCount64() + 30000;
    while (search.found == nullptr && GetTickCount64() < end) {
        EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr)
            Sleep(1);
    }
    QueryPerformanceCounter(&shown);
    if (search.found != nullptr)
        PostMessageW(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    if (search.found == nullptr)
        return -1;
    return 1000.0 * static_cast<double>(shown.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Utf8(const std::wstring& wide)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, out.data(), n, nullptr, nullptr);
    return out;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: nodnok-startup-timer RUNS CLASS=PROGRAM.EXE ...\n");
        return 2;
    }
    const int runs = std::max(1, _wtoi(argv[1]));
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const std::wstring arg = argv[i];
        const std::size_t cut = arg.find(L'=');
        if (cut == std::wstring::npos)
            return 2;
        programs.push_back({arg.substr(0, cut), arg.substr(cut + 1), {}});
    }
    // A first run of each, not counted: it loads what the system caches.
    for (const Program& p : programs)
        Run(p);
    for (int r = 0; r < runs; ++r)
        for (Program& p : programs) {
            const double ms = Run(p);
            if (ms < 0) {
                std::fprintf(stderr, "startup-timer: %s showed no window of class %s\n", Utf8(p.path).c_str(),
                             Utf8(p.window_class).c_str());
                return 1;
            }
            p.milliseconds.push_back(ms);
        }
    const double first = Median(programs.front().milliseconds);
    for (const Program& p : programs) {
        const double median = Median(p.milliseconds);
        std::printf("%-12s median %7.1f ms  min %7.1f ms  (%d runs)  ratio to %s %.3f\n", Utf8(p.window_class).c_str(),
                    median, *std::min_element(p.milliseconds.begin(), p.milliseconds.end()), runs,
                    Utf8(programs.front().window_class).c_str(), median / first);
    }
    return 0;
}
