// SPDX-License-Identifier: MIT
#include "cli/stdstreams.h"

#include <algorithm>
#include <cerrno>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif
#include <unistd.h>

namespace cli {

namespace {

// Windows counts the bytes of one read or write in 32 bits; a 10 MB line's error is written whole
// all the same, as more calls of at most kMaxCall bytes.
#ifdef _WIN32
using IoCount = unsigned int;
#else
using IoCount = std::size_t;
#endif
constexpr std::size_t kMaxCall = std::size_t{1} << 30;

IoCount CallSize(std::size_t size)
{
    return static_cast<IoCount>(std::min(size, kMaxCall));
}

#ifdef _WIN32
// Older consoles refuse one write of more than 64 KB; far less keeps every call safe.
constexpr std::size_t kConsoleCall = 8192;

constexpr wchar_t kCtrlZ = 0x1a;

bool IsHighSurrogate(wchar_t c)
{
    return c >= 0xd800 && c <= 0xdbff;
}

HANDLE ConsoleOf(int fd)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// A line typed in the console, as UTF-8: at most three bytes for each UTF-16 unit (four for a
// pair of them), so size / 3 units always fit.
std::ptrdiff_t ReadFromConsole(HANDLE handle, wchar_t& held, bool& ended, char* data, std::size_t size)
{
    wchar_t wide[4096];
    const std::size_t room = std::min(size / 3, std::size(wide));
    std::size_t count = 0;
    while (count == 0 && !ended) {
        if (held != 0) {
            wide[count++] = held;
            held = 0;
        }
        DWORD got = 0;
        if (!ReadConsoleW(handle, wide + count, static_cast<DWORD>(room - count), &got, nullptr)) {
            errno = EIO;
            return -1;
        }
        if (got == 0)
            ended = true; // the console was closed, or Ctrl+C came
        count += got;
        // Ctrl+Z ends the input where it stands; what the line held before it still counts.
        if (const wchar_t* ctrl_z = std::find(wide, wide + count, kCtrlZ); ctrl_z != wide + count) {
            count = static_cast<std::size_t>(ctrl_z - wide);
            ended = true;
        } else if (count > 0 && IsHighSurrogate(wide[count - 1]) && !ended) {
            held = wide[--count];
        }
    }
    if (count == 0)
        return 0;
    return WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), data, static_cast<int>(room * 3), nullptr,
                               nullptr);
}

// Bytes that are no UTF-8 show as the replacement character.
bool WriteToConsole(HANDLE handle, std::string_view data)
{
    std::wstring wide;
    for (std::size_t at = 0; at < data.size();) {
        // Pieces of the text that end between characters, so each converts whole.
        std::size_t end = std::min(data.size(), at + kMaxCall);
        while (end < data.size() && end > at && (static_cast<unsigned char>(data[end]) & 0xc0) == 0x80)
            --end;
        if (end == at)
            end = std::min(data.size(), at + kMaxCall);
        const int bytes = static_cast<int>(end - at);
        wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, data.data() + at, bytes, nullptr, 0)));
        MultiByteToWideChar(CP_UTF8, 0, data.data() + at, bytes, wide.data(), static_cast<int>(wide.size()));
        for (std::size_t done = 0; done < wide.size();) {
            std::size_t call = std::min(wide.size() - done, kConsoleCall);
            if (call > 1 && done + call < wide.size() && IsHighSurrogate(wide[done + call - 1]))
                --call;
            DWORD written = 0;
            if (!WriteConsoleW(handle, wide.data() + done, static_cast<DWORD>(call), &written, nullptr)
                || written == 0) {
                errno = EIO;
                return false;
            }
            done += written;
        }
        at = end;
    }
    return true;
}
#endif

} // namespace

struct Input::Console {
#ifdef _WIN32
    HANDLE handle;
    wchar_t held = 0; // a high surrogate whose low half the next read brings
    bool ended = false;
#endif
};

Input::Input(int fd) : fd_(fd)
{
#ifdef _WIN32
    if (HANDLE handle = ConsoleOf(fd))
        console_ = std::make_unique<Console>(Console{handle});
#endif
}

Input::~Input() = default;

std::ptrdiff_t Input::Read(char* data, std::size_t size)
{
#ifdef _WIN32
    if (console_)
        return ReadFromConsole(console_->handle, console_->held, console_->ended, data, size);
#endif
    for (;;) {
        const auto n = ::read(fd_, data, CallSize(size));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

Output::Output(int fd) : fd_(fd)
{
#ifdef _WIN32
    console_ = ConsoleOf(fd);
#endif
}

bool Output::Write(std::string_view data)
{
#ifdef _WIN32
    if (console_ != nullptr)
        return WriteToConsole(console_, data);
#endif
    while (!data.empty()) {
        const auto n = ::write(fd_, data.data(), CallSize(data.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace cli
