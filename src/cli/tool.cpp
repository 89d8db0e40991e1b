// SPDX-License-Identifier: MIT
#include "cli/tool.h"

#include "calc/commands.h"
#include "calc/errors.h"
#include "cli/stdstreams.h"
#include "rtl/exception.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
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

#ifdef _WIN32
constexpr std::string_view kUsage =
    "usage: nodnok-cli [--decimal-separator C] gcd|lcm TEXT1 TEXT2\n"
    "       nodnok-cli [--decimal-separator C] --batch\n"
    "       nodnok-cli --help | /? | --version\n"
    "\n"
    "Prints the greatest common divisor (gcd) or least common multiple (lcm) of two integers.\n"
    "--batch reads lines \"gcd|lcm<TAB>TEXT1<TAB>TEXT2\", ending in LF or CR LF, from standard\n"
    "input (typed in a console: until Ctrl+Z and Enter) and writes one line per input line:\n"
    "the result, or \"error<TAB>Kind<TAB>message\". The decimal separator of large multiples is\n"
    "the decimal symbol of the Windows regional settings unless --decimal-separator gives it.\n";
#else
constexpr std::string_view kUsage =
    "usage: nodnok-cli [--decimal-separator C] gcd|lcm TEXT1 TEXT2\n"
    "       nodnok-cli [--decimal-separator C] --batch\n"
    "       nodnok-cli --help | --version\n"
    "\n"
    "Prints the greatest common divisor (gcd) or least common multiple (lcm) of two integers.\n"
    "--batch reads lines \"gcd|lcm<TAB>TEXT1<TAB>TEXT2\", ending in LF or CR LF, from standard\n"
    "input and writes one line per input line: the result, or \"error<TAB>Kind<TAB>message\".\n"
    "The decimal separator of large multiples is the locale's (LC_ALL, LC_NUMERIC, LANG)\n"
    "unless --decimal-separator gives it.\n";
#endif

// One line on standard error, after the tool's name.
void Complain(std::string_view what, std::string_view detail = {})
{
    std::string line = "nodnok-cli: ";
    line += what;
    line += detail;
    line += '\n';
    Output(STDERR_FILENO).Write(line);
}

void AppendUsageError(std::string& out, std::string_view reason)
{
    out += "error\tusage\t";
    out += reason;
    out += '\n';
}

bool Flush(Output& output, std::string& out)
{
    const bool ok = output.Write(out);
    const int error = errno;
    out.clear();
    if (!ok)
        Complain("cannot write output: ", std::strerror(error));
    return ok;
}

// A line ends in LF or CR LF, and the input's last one may end in a CR or in nothing at all.
std::string_view WithoutCarriageReturn(const char* begin, const char* end)
{
    if (end != begin && end[-1] == '\r')
        --end;
    return {begin, static_cast<std::size_t>(end - begin)};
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
    // behind a call, and a call for each tab and for the NUL would cost more than the line's own
    // work.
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
    Input input(in_fd);
    Output output(out_fd);
    std::vector<char> buffer(kReadChunk);
    std::size_t start = 0;   // first byte of the line being collected
    std::size_t scanned = 0; // bytes already searched for a newline, so long lines scan once
    std::size_t filled = 0;
    std::string out;
    out.reserve(2 * kFlushAt);

    for (;;) {
        while (const void* found = std::memchr(buffer.data() + scanned, '\n', filled - scanned)) {
            const auto newline = static_cast<std::size_t>(static_cast<const char*>(found) - buffer.data());
            ProcessLine(WithoutCarriageReturn(buffer.data() + start, buffer.data() + newline), decimal_separator, out);
            start = scanned = newline + 1;
            if (out.size() >= kFlushAt && !Flush(output, out))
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

        // Every line read so far is answered before the next read, which may wait for a person
        // at a terminal or a program at the other end of a pipe; a file costs one write per read.
        if (!out.empty() && !Flush(output, out))
            return false;
        const std::ptrdiff_t n = input.Read(buffer.data() + filled, buffer.size() - filled);
        if (n == 0)
            break;
        if (n < 0) {
            Complain("cannot read input: ", std::strerror(errno));
            return false;
        }
        filled += static_cast<std::size_t>(n);
    }
    if (filled > 0)
        ProcessLine(WithoutCarriageReturn(buffer.data(), buffer.data() + filled), decimal_separator, out);
    return Flush(output, out);
}

int Main(int argc, const char* const* argv, char (*locale_separator)())
{
#ifdef _WIN32
    // A carriage return is a byte of the text and Ctrl+Z is no end of a redirected input, and
    // what we write ends its lines as on Linux: no text-mode translation on any standard stream.
    for (FILE* stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
#endif
    // One line saying what is wrong, and where to read more: the whole usage would bury it.
    auto usage_error = [](std::string_view why, std::string_view what = {}) {
        Complain(why, what);
        Output(STDERR_FILENO).Write("Try 'nodnok-cli --help' for more information.\n");
        return 2;
    };
    Output output(STDOUT_FILENO);
    auto print = [&output](std::string_view text) {
        std::string copy(text);
        return Flush(output, copy) ? 0 : 1;
    };

    bool batch = false;
    bool version = false;
    bool separator_given = false;
    char separator = '.';
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view value;
#ifdef _WIN32
        if (arg == "/?")
            return print(kUsage);
#endif
        if (arg == "--help" || arg == "-h")
            return print(kUsage);
        if (arg == "--version") {
            version = true;
            continue;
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
        } else if (arg.size() > 1 && arg[0] == '-') {
            // No command word starts with a hyphen, so this can only be a mistyped option.
            return usage_error("unknown option: ", arg);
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
    if (version) {
        if (rest != 0)
            return usage_error("--version takes no command or texts");
        return print("nodnok-cli " NODNOK_VERSION "\n");
    }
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
        return print(std::string(Run(command, argv[i + 1], argv[i + 2], separator).view()) + '\n');
    } catch (const rtl::Exception& error) {
        Output(STDERR_FILENO).Write(rtl::ErrorBoxText(error.Message()) + '\n');
        return 1;
    }
}

} // namespace cli
