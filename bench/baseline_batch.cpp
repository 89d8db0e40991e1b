// SPDX-License-Identifier: MIT
// The yardstick for nodnok-cli --batch: the same input format ("gcd|lcm<TAB>A<TAB>B" lines), done
// the plain way. Decimal std::from_chars, a % loop, a * b / g in 64 bits and std::to_chars, with
// large blocks in and one buffer out. None of the tool's number rules: no blanks, no hex, no
// general format; whatever it cannot do plainly gives the line "error".
//
// The loop starts from the greater operand, as the tool's does, so that the signed results of
// the two programs agree and a comparison of their outputs checks the measured work is the same.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif
#include <unistd.h>

namespace {

// The byte count of one read or write: 32 bits on Windows. The calls here stay far below that.
#ifdef _WIN32
using IoCount = unsigned int;
#else
using IoCount = std::size_t;
#endif

constexpr std::size_t kReadChunk = 1 << 20;
constexpr std::size_t kOutCapacity = 1 << 16;
constexpr std::size_t kLongestLine = 24; // "-4611686016279904256\n" and some slack

bool WriteAll(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, static_cast<IoCount>(size));
        if (n < 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

class Output {
public:
    Output() : buffer_(kOutCapacity + kLongestLine) {}

    // Room for one more line; flushes first when the buffer is nearly full.
    char* Reserve()
    {
        if (used_ >= kOutCapacity)
            Flush();
        return buffer_.data() + used_;
    }
    void Commit(char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    void Flush()
    {
        if (!WriteAll(buffer_.data(), used_))
            ok_ = false;
        used_ = 0;
    }
    bool ok() const { return ok_; }

private:
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

bool ParseInt(std::string_view text, std::int32_t& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

void ProcessLine(std::string_view line, Output& out)
{
    char* p = out.Reserve();
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    std::int32_t a = 0;
    std::int32_t b = 0;
    const std::string_view command = line.substr(0, tab1);
    const bool gcd = command == "gcd";
    if (tab2 == std::string_view::npos || (!gcd && command != "lcm")
        || !ParseInt(line.substr(tab1 + 1, tab2 - tab1 - 1), a) || !ParseInt(line.substr(tab2 + 1), b)) {
        std::memcpy(p, "error\n", 6);
        return out.Commit(p + 6);
    }

    std::int32_t x = a > b ? a : b;
    std::int32_t y = a > b ? b : a;
    // The two pairs for which % is undefined (or traps) in C++.
    if (y == 0 || (y == std::numeric_limits<std::int32_t>::min() && x == -1)) {
        std::memcpy(p, "error\n", 6);
        return out.Commit(p + 6);
    }
    while (y != 0) {
        const std::int32_t r = x % y;
        x = y;
        y = r;
    }
    char* const end = p + kLongestLine;
    p = gcd ? std::to_chars(p, end, x).ptr : std::to_chars(p, end, std::int64_t{a} * std::int64_t{b} / x).ptr;
    *p++ = '\n';
    out.Commit(p);
}

} // namespace

int main()
{
#ifdef _WIN32
    // Bytes in and out untranslated, as the tool reads and writes them.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::vector<char> buffer(2 * kReadChunk);
    std::size_t filled = 0;
    Output out;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer.data() + filled, static_cast<IoCount>(buffer.size() - filled));
        if (n < 0) {
            std::perror("nodnok-baseline: read");
            return 1;
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);

        const char* start = buffer.data();
        const char* const stop = buffer.data() + filled;
        while (const void* found = std::memchr(start, '\n', static_cast<std::size_t>(stop - start))) {
            const char* newline = static_cast<const char*>(found);
            ProcessLine({start, static_cast<std::size_t>(newline - start)}, out);
            start = newline + 1;
        }
        filled = static_cast<std::size_t>(stop - start);
        std::memmove(buffer.data(), start, filled);
        if (buffer.size() - filled < kReadChunk)
            buffer.resize(buffer.size() * 2);
    }
    if (filled > 0)
        ProcessLine({buffer.data(), filled}, out);
    out.Flush();
    if (!out.ok()) {
        std::perror("nodnok-baseline: write");
        return 1;
    }
    return 0;
}
