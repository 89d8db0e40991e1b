// SPDX-License-Identifier: MIT
#include "cli/tool.h"

#include "calc/commands.h"
#include "calc/convert.h"
#include "calc/errors.h"
#include "calc/euclid.h"
#include "cli/json.h"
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

// The usage, from the parts that differ by platform: where the texts and the separator come
// from, and how a batch is typed and given.
#ifdef _WIN32
#define NODNOK_HELP_SWITCHES "--help | /? | --version"
#define NODNOK_TYPED_END "\n         (typed in a console: until Ctrl+Z and Enter)"
#define NODNOK_LOCALE "the decimal symbol of the Windows regional settings"
#define NODNOK_BATCH_EXAMPLE "nodnok-cli --json --batch < pairs.txt > answers.jsonl"
#else
#define NODNOK_HELP_SWITCHES "--help | --version"
#define NODNOK_TYPED_END ""
#define NODNOK_LOCALE "the locale's (LC_ALL, LC_NUMERIC, LANG)"
#define NODNOK_BATCH_EXAMPLE "printf 'lcm\\t12\\t18\\n' | nodnok-cli --json --batch"
#endif
constexpr std::string_view kUsage =
    "usage: nodnok-cli [--decimal-separator C] [--exact] [--json] gcd|lcm|steps TEXT1 TEXT2\n"
    "       nodnok-cli [--decimal-separator C] [--exact] [--json] --batch\n"
    "       nodnok-cli " NODNOK_HELP_SWITCHES "\n"
    "\n"
    "Prints the greatest common divisor (gcd) or least common multiple (lcm) of two integers;\n"
    "steps prints each remainder step of the loop that finds the divisor, such as\n"
    "\"18 = 12 * 1 + 6\" (dividend = divisor * quotient + remainder), then the divisor.\n"
    "\n"
    "--exact  writes a multiple as its exact integer, not in 15 significant digits.\n"
    "--json   writes each answer as one JSON object on one line: the command, the two texts,\n"
    "         and the result (lcm: also \"exact\"; steps: also \"steps\") or the \"error\".\n"
    "--batch  reads lines \"gcd|lcm<TAB>TEXT1<TAB>TEXT2\" (with --json also steps), ending in\n"
    "         LF or CR LF, from standard input" NODNOK_TYPED_END ",\n"
    "         and writes one line per input line: the result, or \"error<TAB>Kind<TAB>message\".\n"
    "--decimal-separator C  the decimal separator of large multiples; without it,\n"
    "         " NODNOK_LOCALE ".\n"
    "\n"
    "Exit codes: 0 every command answered; 1 a command failed (in a batch: any line), or\n"
    "reading or writing failed; 2 a usage error.\n"
    "\n"
    "Examples:\n"
    "  nodnok-cli steps 252 105\n"
    "  nodnok-cli --exact lcm 2147483647 2147483646\n"
    "  nodnok-cli --json lcm 2147483647 2147483646\n"
    "  " NODNOK_BATCH_EXAMPLE "\n";
#undef NODNOK_HELP_SWITCHES
#undef NODNOK_TYPED_END
#undef NODNOK_LOCALE
#undef NODNOK_BATCH_EXAMPLE

// One line on standard error, after the tool's name.
void Complain(std::string_view what, std::string_view detail = {})
{
    std::string line = "nodnok-cli: ";
    line += what;
    line += detail;
    line += '\n';
    Output(STDERR_FILENO).Write(line);
}

// A line that is not of the batch form: its reason, and in JSON the line itself, so that nothing
// of it is lost.
bool AppendUsageError(std::string_view line, const Format& format, std::string& out, std::string_view reason)
{
    if (format.json) {
        json::Writer json(out);
        json.Put('{');
        json.Member("line", line);
        json.Put(",\"error\":{\"kind\":\"usage\",");
        json.Member("message", reason);
        json.Put("}}\n");
        json.Flush();
    } else {
        out += "error\tusage\t";
        out += reason;
        out += '\n';
    }
    return false;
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

enum class Command { kGcd, kLcm, kSteps };

bool ParseCommand(std::string_view word, Command& command)
{
    // Each word spelt out: compared with a constant, it is a load and a compare, no memcmp call.
    if (word == "gcd")
        command = Command::kGcd;
    else if (word == "lcm")
        command = Command::kLcm;
    else if (word == "steps")
        command = Command::kSteps;
    else
        return false;
    return true;
}

// Each step on a line of its own, as the loop completes it.
class StepLines final : public calc::StepObserver {
public:
    explicit StepLines(std::string& out) : out_(out) {}
    void OnStep(const calc::Step& step) override
    {
        out_ += calc::StepText(step);
        out_ += '\n';
    }

private:
    std::string& out_;
};

// Each step as a JSON object, with a comma between.
class StepObjects final : public calc::StepObserver {
public:
    explicit StepObjects(json::Writer& json) : json_(json) {}
    void OnStep(const calc::Step& step) override
    {
        if (any_)
            json_.Put(',');
        any_ = true;
        Number("{\"dividend\":", step.dividend);
        Number(",\"divisor\":", step.divisor);
        Number(",\"quotient\":", step.quotient);
        Number(",\"remainder\":", step.remainder);
        json_.Put('}');
    }

private:
    void Number(std::string_view name, std::int32_t value)
    {
        char digits[calc::kMaxNumberText];
        json_.Put(name);
        json_.Put({digits, calc::IntToStr(value, digits)});
    }

    json::Writer& json_;
    bool any_ = false;
};

// The answer's lines, appended to out; the command's error escapes. A steps command has written
// the steps before the failing one when its error comes.
void AppendPlainAnswer(Command command, std::string_view text1, std::string_view text2, const Format& format,
                       std::string& out)
{
    calc::WorkingNumbers fields; // a fresh window's fields for every request
    switch (command) {
    case Command::kGcd:
        out += calc::GcdCommand(text1, text2, fields).view();
        break;
    case Command::kLcm:
        if (format.exact)
            out += calc::LcmCommandTexts(text1, text2, format.decimal_separator, fields).exact.view();
        else
            out += calc::LcmCommand(text1, text2, format.decimal_separator, fields).view();
        break;
    case Command::kSteps: {
        StepLines steps(out);
        out += calc::GcdCommand(text1, text2, fields, steps).view();
        break;
    }
    }
    out += '\n';
}

// The answer as one JSON line, the error's included; false when the command failed.
//   {"command":"gcd","text1":"12","text2":"18","result":"6"}
//   {"command":"lcm","text1":"4","text2":"6","result":"12","exact":"12"}
//   {"command":"steps","text1":"0","text2":"5","steps":[],"error":{"kind":"EDivByZero",...}}
bool AppendJsonAnswer(Command command, std::string_view text1, std::string_view text2, const Format& format,
                      std::string& out)
{
    json::Writer json(out);
    switch (command) { // each a literal, copied in place
    case Command::kGcd:
        json.Put("{\"command\":\"gcd\",");
        break;
    case Command::kLcm:
        json.Put("{\"command\":\"lcm\",");
        break;
    case Command::kSteps:
        json.Put("{\"command\":\"steps\",");
        break;
    }
    json.Member("text1", text1);
    json.Put(',');
    json.Member("text2", text2);
    calc::WorkingNumbers fields;
    // Each result is written once its command has returned, so that an error leaves no part of
    // it behind. Even a result is escaped: the decimal separator may be a quote.
    bool answered = true;
    try {
        switch (command) {
        case Command::kGcd: {
            const calc::ResultText result = calc::GcdCommand(text1, text2, fields);
            json.Put(',');
            json.Member("result", result.view());
            break;
        }
        case Command::kLcm: {
            const calc::LcmTexts texts = calc::LcmCommandTexts(text1, text2, format.decimal_separator, fields);
            json.Put(',');
            json.Member("result", texts.shown.view());
            json.Put(',');
            json.Member("exact", texts.exact.view());
            break;
        }
        case Command::kSteps: {
            json.Put(",\"steps\":[");
            StepObjects steps(json);
            const calc::ResultText result = calc::GcdCommand(text1, text2, fields, steps);
            json.Put("],");
            json.Member("result", result.view());
            break;
        }
        }
        json.Put("}\n");
    } catch (const rtl::Exception& error) {
        if (command == Command::kSteps)
            json.Put(']');
        json.Put(",\"error\":{\"kind\":\"");
        json.Put(calc::KindName(error));
        json.Put("\",");
        json.Member("message", error.Message());
        json.Put("}}\n");
        answered = false;
    }
    json.Flush();
    return answered;
}

} // namespace

bool ProcessLine(std::string_view line, const Format& format, std::string& out)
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
        return AppendUsageError(line, format, out, "NUL byte in line");
    if (tab_count != 2)
        return AppendUsageError(line, format, out, "expected 3 tab-separated fields: gcd|lcm, text1, text2");
    const std::size_t tab1 = tabs[0];
    const std::size_t tab2 = tabs[1];
    Command command = Command::kGcd;
    const bool known = ParseCommand(line.substr(0, tab1), command);
    // Steps take lines of their own, which only JSON keeps on the batch's one line an answer.
    if (known && command == Command::kSteps && !format.json)
        return AppendUsageError(line, format, out, "steps in a batch needs --json");
    if (!known) {
        return AppendUsageError(line, format, out,
                                format.json ? "unknown command: expected gcd, lcm or steps"
                                            : "unknown command: expected gcd or lcm");
    }

    const std::string_view text1 = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const std::string_view text2 = line.substr(tab2 + 1);
    if (format.json)
        return AppendJsonAnswer(command, text1, text2, format, out);
    try {
        AppendPlainAnswer(command, text1, text2, format, out);
        return true;
    } catch (const rtl::Exception& error) {
        out += "error\t";
        out += calc::KindName(error);
        out += '\t';
        out += error.Message();
        out += '\n';
        return false;
    }
}

int RunBatch(int in_fd, int out_fd, const Format& format)
{
    Input input(in_fd);
    Output output(out_fd);
    std::vector<char> buffer(kReadChunk);
    std::size_t start = 0;   // first byte of the line being collected
    std::size_t scanned = 0; // bytes already searched for a newline, so long lines scan once
    std::size_t filled = 0;
    std::string out;
    out.reserve(2 * kFlushAt);
    bool all_answered = true;

    for (;;) {
        while (const void* found = std::memchr(buffer.data() + scanned, '\n', filled - scanned)) {
            const auto newline = static_cast<std::size_t>(static_cast<const char*>(found) - buffer.data());
            all_answered &=
                ProcessLine(WithoutCarriageReturn(buffer.data() + start, buffer.data() + newline), format, out);
            start = scanned = newline + 1;
            if (out.size() >= kFlushAt && !Flush(output, out))
                return 1;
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
            return 1;
        const std::ptrdiff_t n = input.Read(buffer.data() + filled, buffer.size() - filled);
        if (n == 0)
            break;
        if (n < 0) {
            Complain("cannot read input: ", std::strerror(errno));
            return 1;
        }
        filled += static_cast<std::size_t>(n);
    }
    if (filled > 0)
        all_answered &= ProcessLine(WithoutCarriageReturn(buffer.data(), buffer.data() + filled), format, out);
    return Flush(output, out) && all_answered ? 0 : 1;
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
    Format format;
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
        if (arg == "--exact") {
            format.exact = true;
            continue;
        }
        if (arg == "--json") {
            format.json = true;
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
        format.decimal_separator = value[0];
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
        format.decimal_separator = locale_separator();

    if (batch)
        return RunBatch(STDIN_FILENO, STDOUT_FILENO, format);

    Command command;
    if (!ParseCommand(argv[i], command))
        return usage_error("unknown command: expected gcd, lcm or steps");
    const std::string_view text1 = argv[i + 1];
    const std::string_view text2 = argv[i + 2];
    std::string out;
    if (format.json) { // the error too is the answer, on standard output
        const bool answered = AppendJsonAnswer(command, text1, text2, format, out);
        const int printed = print(out);
        return answered ? printed : 1;
    }
    try {
        AppendPlainAnswer(command, text1, text2, format, out);
        return print(out);
    } catch (const rtl::Exception& error) {
        // The steps before the failing one, then the error as the window's box says it.
        if (!out.empty() && print(out) != 0)
            return 1;
        Output(STDERR_FILENO).Write(rtl::ErrorBoxText(error.Message()) + '\n');
        return 1;
    }
}

} // namespace cli
