// SPDX-License-Identifier: MIT
#include "cli/tool.h"

#include "calc/commands.h"
#include "calc/errors.h"
#include "rtl/exception.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif
#include <unistd.h>

namespace cli {

namespace {

constexpr std::size_t kReadChunk = 1 << 20;
constexpr std::size_t kFlushAt = 1 << 16;

// Windows counts the bytes of one read or write in 32 bits; a 10 MB line's error is written
// whole all the same, as more calls of at most kMaxCall bytes.
#ifdef _WIN32
using IoCount = unsigned int;
#else
using IoCount = std::size_t;
#endif
constexpr std::size_t kMaxCall = std::size_t{1} << 30;

IoCount CallSize(std::size_t size)
{
    return static_cast<IoCount>(size < kMaxCall ? size : kMaxCall);
}

constexpr std::string_view kUsage =
    "usage: nodnok-cli [--decimal-separator C] gcd|lcm TEXT1 TEXT2\n"
    "       nodnok-cli [--decimal-separator C] --batch\n"
    "       nodnok-cli --help | --version\n"
    "\n"
    "Prints the greatest common divisor (gcd) or least common multiple (lcm) of two integers.\n"
    "--batch reads lines \"gcd|lcm<TAB>TEXT1<TAB>TEXT2\" from standard input and writes one\n"
    "line per input line: the result, or \"error<TAB>Kind<TAB>message\".\n"
    "The decimal separator of large multiples is the locale's (LC_ALL, LC_NUMERIC, LANG)\n"
    "unless --decimal-separator gives it.\n";

void AppendUsageError(std::string& out, std::string_view reason)
{
    out += "error\tusage\t";
    out += reason;
    out += '\n';
}

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), CallSize(data.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool Flush(int fd, std::string& out)
{
    const bool ok = WriteAll(fd, out);
    out.clear();
    if (!ok)
        std::fprintf(stderr, "nodnok-cli: cannot write output: %s\n", std::strerror(errno));
    return ok;
}

enum class Command { kGcd, kLcm };

bool ParseCommand(std::string_view word, Command& command)
{
    if (word == "gcd")
        command = Command::kGcd;
    else if (word == "lcm")
        command = Command::kLcm;
    else
        return false;
    return true;
}

calc::ResultText Run(Command command, std::string_view text1, std::string_view text2, char decimal_separator)
{
    calc::WorkingNumbers fields; // a fresh window's fields for every request
    return command == Command::kGcd ? calc::GcdCommand(text1, text2, fields)
                                    : calc::LcmCommand(text1, text2, decimal_separator, fields);
}

} // namespace

void ProcessLine(std::string_view line, char decimal_separator, std::string& out)
{
    // One pass for the tabs and any NUL, in plain code: under Wine every memchr is a byte loop
    // behind a call, and four of them a line made the Windows tool half again slower.
    std::size_t tabs[2] = {};
    std::size_t tab_count = 0;
    bool nul = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') {
            if (tab_count < 2)
                tabs[tab_count] = i;
            ++tab_count;
        }
        nul |= line[i] == '\0';
    }
    // A NUL cannot come from a window's edit, and would cut the line for most readers of ours.
    if (nul)
        return AppendUsageError(out, "NUL byte in line");
    if (tab_count != 2)
        return AppendUsageError(out, "expected 3 tab-separated fields: gcd|lcm, text1, text2");
    const std::size_t tab1 = tabs[0];
    const std::size_t tab2 = tabs[1];
    Command command;
    if (!ParseCommand(line.substr(0, tab1), command))
        return AppendUsageError(out, "unknown command: expected gcd or lcm");

    const std::string_view text1 = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const std::string_view text2 = line.substr(tab2 + 1);
    try {
        out += Run(command, text1, text2, decimal_separator).view();
        out += '\n';
    } catch (const rtl::Exception& error) {
        out += "error\t";
        out += calc::KindName(error);
        out += '\t';
        out += error.Message();
        out += '\n';
    }
}

bool RunBatch(int in_fd, int out_fd, char decimal_separator)
{
    std::vector<char> buffer(kReadChunk);
    std::size_t start = 0;   // first byte of the line being collected
    std::size_t scanned = 0; // bytes already searched for a newline, so long lines scan once
    std::size_t filled = 0;
    std::string out;
    out.reserve(2 * kFlushAt);

    for (;;) {
        while (const void* found = std::memchr(buffer.data() + scanned, '\n', filled - scanned)) {
            const auto newline = static_cast<std::size_t>(static_cast<const char*>(found) - buffer.data());
            ProcessLine({buffer.data() + start, newline - start}, decimal_separator, out);
            start = scanned = newline + 1;
            if (out.size() >= kFlushAt && !Flush(out_fd, out))
                return false;
        }
        scanned = filled;
        if (start > 0) {
            std::memmove(buffer.data(), buffer.data() + start, filled - start);
            filled -= start;
            scanned -= start;
            start = 0;
        }
        if (buffer.size() - filled < kReadChunk / 2)
            buffer.resize(buffer.size() * 2);

        const ssize_t n = ::read(in_fd, buffer.data() + filled, CallSize(buffer.size() - filled));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            std::fprintf(stderr, "nodnok-cli: cannot read input: %s\n", std::strerror(errno));
            Flush(out_fd, out);
            return false;
        }
        filled += static_cast<std::size_t>(n);
    }
    if (filled > 0)
        ProcessLine({buffer.data(), filled}, decimal_separator, out);
    return Flush(out_fd, out);
}

int Main(int argc, const char* const* argv, char (*locale_separator)())
{
    auto usage_error = [](std::string_view why) {
        std::fprintf(stderr, "nodnok-cli: %.*s\n%.*s", static_cast<int>(why.size()), why.data(),
                     static_cast<int>(kUsage.size()), kUsage.data());
        return 2;
    };

#ifdef _WIN32
    // A carriage return is a byte of the text and Ctrl+Z is no end of input, and what we write
    // ends its lines as on Linux: no text-mode translation on any standard stream.
    for (FILE* stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
#endif
    bool batch = false;
    bool separator_given = false;
    char separator = '.';
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view value;
        if (arg == "--help" || arg == "-h") {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            return 0;
        }
        if (arg == "--version") {
            std::fputs("nodnok-cli " NODNOK_VERSION "\n", stdout);
            return 0;
        }
        if (arg == "--batch") {
            batch = true;
            continue;
        }
        if (arg == "--decimal-separator") {
            if (++i == argc)
                return usage_error("--decimal-separator needs a character");
            value = argv[i];
        } else if (arg.starts_with("--decimal-separator=")) {
            value = arg.substr(std::string_view("--decimal-separator=").size());
        } else if (arg == "--") {
            ++i;
            break;
        } else if (arg.starts_with("--")) {
            return usage_error("unknown option");
        } else {
            break; // the command word; what follows it are texts, even when they start with '-'
        }
        // Tab and newline would break the batch format; the separator is one printable ASCII byte.
        if (value.size() != 1 || value[0] < 0x21 || value[0] > 0x7e)
            return usage_error("--decimal-separator takes one printable ASCII character");
        separator = value[0];
        separator_given = true;
    }
    const int rest = argc - i;
    if (batch && rest != 0)
        return usage_error("--batch takes no command or texts");
    if (!batch && rest != 3)
        return usage_error("expected a command and two texts");
    if (!separator_given)
        separator = locale_separator();

    if (batch)
        return RunBatch(STDIN_FILENO, STDOUT_FILENO, separator) ? 0 : 1;

    Command command;
    if (!ParseCommand(argv[i], command))
        return usage_error("unknown command: expected gcd or lcm");
    try {
        std::string line(Run(command, argv[i + 1], argv[i + 2], separator).view());
        line += '\n';
        return Flush(STDOUT_FILENO, line) ? 0 : 1;
    } catch (const rtl::Exception& error) {
        std::string text = rtl::ErrorBoxText(error.Message());
        text += '\n';
        WriteAll(STDERR_FILENO, text);
        return 1;
    }
}

} // namespace cli
