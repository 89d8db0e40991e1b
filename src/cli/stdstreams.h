// SPDX-License-Identifier: MIT
// The tool's standard streams. Redirected, they carry bytes untranslated, the same on every
// platform; a Windows console is read and written in its wide characters instead, as UTF-8 on
// our side, so that any text shows right whatever the console's code page.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace cli {

class Input {
public:
    explicit Input(int fd);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // What the stream has now, waiting for some if it has none: at most size bytes (size is at
    // least 8, room for a console's characters). 0 at the end of input, which in a console
    // is a Ctrl+Z (then Enter); -1 with errno on failure.
    std::ptrdiff_t Read(char* data, std::size_t size);

private:
    struct Console;
    int fd_;
    std::unique_ptr<Console> console_; // only while fd is a Windows console
};

class Output {
public:
    explicit Output(int fd);

    // All of data, or false with errno set. Data given to a console ends on a whole character.
    bool Write(std::string_view data);

private:
    int fd_;
    void* console_ = nullptr; // the Windows console's handle, while fd is one
};

} // namespace cli
