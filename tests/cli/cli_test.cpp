// SPDX-License-Identifier: MIT
// The command-line tool end to end: arguments, exit codes, the locale, and the batch stream. The
// same rows run against the Linux tool (the default) and against the Windows one under Wine:
//   NODNOK_CLI_EXE=.../nodnok-cli.exe NODNOK_CLI_EMULATOR="scripts/wine-run PREFIX" cli_tests
// (the emulator's words are separated by spaces).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../support/behaviour.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace {

// The tool under test, after the words of the emulator that runs it, if any.
struct Tool {
    std::vector<std::string> command;
    bool emulated = false;
};

const Tool& TheTool()
{
    static const Tool tool = [] {
        Tool t;
        if (const char* emulator = std::getenv("NODNOK_CLI_EMULATOR"); emulator && *emulator) {
            std::istringstream words(emulator);
            for (std::string word; words >> word;)
                t.command.push_back(word);
            t.emulated = true;
        }
        const char* exe = std::getenv("NODNOK_CLI_EXE");
        t.command.push_back(exe && *exe ? exe : NODNOK_CLI_PATH);
        return t;
    }();
    return tool;
}

// The environment a run gets: only the case's own variables, so no locale of the caller's leaks
// in; an emulator also needs to find its programs and its home.
std::vector<std::string> RunEnvironment(const std::vector<std::string>& env)
{
    std::vector<std::string> all;
    if (TheTool().emulated) {
        for (const char* name : {"PATH", "HOME", "USER", "TMPDIR"})
            if (const char* value = std::getenv(name))
                all.push_back(std::string(name) + "=" + value);
    }
    all.insert(all.end(), env.begin(), env.end());
    return all;
}

// A run of the tool: its argv and envp, alive as long as the spawn needs them.
class Spawn {
public:
    Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env)
        : argv_storage_(TheTool().command), env_storage_(RunEnvironment(env))
    {
        argv_storage_.insert(argv_storage_.end(), args.begin(), args.end());
        for (auto& a : argv_storage_)
            argv_.push_back(a.data());
        argv_.push_back(nullptr);
        for (auto& e : env_storage_)
            envp_.push_back(e.data());
        envp_.push_back(nullptr);
    }

    // The process's id, or -1 when it could not be started.
    pid_t Start(const posix_spawn_file_actions_t* actions, const posix_spawnattr_t* attributes = nullptr)
    {
        pid_t pid;
        return posix_spawn(&pid, argv_[0], actions, attributes, argv_.data(), envp_.data()) == 0 ? pid : -1;
    }

private:
    std::vector<std::string> argv_storage_, env_storage_;
    std::vector<char*> argv_, envp_;
};

int ExitCode(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The real binary, with stdin, stdout and stderr through files; stdout_path names another place
// for the output, such as /dev/full.
struct CliRun {
    int exit_code = -1;
    std::string out, err;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

CliRun RunCliOnce(const std::vector<std::string>& args, std::string_view input, const std::vector<std::string>& env,
                  const std::string& stdout_path)
{
    char dir_template[] = "/tmp/nodnok-cli-test-XXXXXX";
    const std::string dir = mkdtemp(dir_template);
    const std::string in_path = dir + "/in", out_path = dir + "/out", err_path = dir + "/err";
    std::ofstream(in_path, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, stdout_path.empty() ? out_path.c_str() : stdout_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    CliRun run;
    if (const pid_t pid = Spawn(args, env).Start(&actions); pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exit_code = ExitCode(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadFile(out_path);
    run.err = ReadFile(err_path);
    for (const auto& p : {in_path, out_path, err_path})
        std::remove(p.c_str());
    rmdir(dir.c_str());
    return run;
}

// Wine, now and then, under load, fails to start the program at all and says so on standard
// output: that run says nothing of the tool, and it is made again.
bool WineCouldNotStart(const CliRun& run)
{
    return TheTool().emulated && run.exit_code == 1
           && run.out.starts_with(
               "Application could not be started, or no application associated with the specified file.");
}

CliRun RunCli(const std::vector<std::string>& args, std::string_view input = {},
              const std::vector<std::string>& env = {"LC_ALL=C.UTF-8"}, const std::string& stdout_path = {})
{
    CliRun run = RunCliOnce(args, input, env, stdout_path);
    for (int again = 0; again < 2 && WineCouldNotStart(run); ++again)
        run = RunCliOnce(args, input, env, stdout_path);
    return run;
}

bool WindowsTool()
{
    return TheTool().command.back().ends_with(".exe");
}

// The tool talked to as it runs, through pipes or on a terminal: what the test sends, what it
// reads back. Every wait is bounded, only so that a tool that never answers fails the test
// instead of hanging it; how long an answer takes is no business of these tests.
class Session {
public:
    static constexpr auto kPatience = std::chrono::seconds(60);

    // Standard input and output are pipes; standard error goes to the test's own.
    static std::unique_ptr<Session> Piped(const std::vector<std::string>& args)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return nullptr;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        auto session = std::unique_ptr<Session>(new Session(in[1], out[0]));
        session->pid_ = Spawn(args, {"LC_ALL=C.UTF-8"}).Start(&actions);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        return session;
    }

    // All three standard streams on one terminal, the tool's controlling one, as in a terminal
    // window or a Windows console.
    static std::unique_ptr<Session> OnTerminal(const std::vector<std::string>& args,
                                               const std::vector<std::string>& env)
    {
        const int master = open("/dev/ptmx", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return nullptr;
        const std::string terminal = ptsname(master);
        // Enter is a CR that reaches the program as it is (below): a console takes it as the line's
        // end, and typed before Wine has set the terminal up, it would otherwise become an LF,
        // which a console shows as ^J.
        termios settings;
        if (tcgetattr(master, &settings) != 0)
            return nullptr;
        settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
        if (tcsetattr(master, TCSANOW, &settings) != 0)
            return nullptr;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, terminal.c_str(), O_RDWR, 0);
        posix_spawn_file_actions_adddup2(&actions, 0, 1);
        posix_spawn_file_actions_adddup2(&actions, 0, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        auto session = std::unique_ptr<Session>(new Session(master, master));
        session->pid_ = Spawn(args, env).Start(&actions, &attributes);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        return session;
    }

    ~Session()
    {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (to_ >= 0 && to_ != from_)
            close(to_);
        if (from_ >= 0)
            close(from_);
    }

    bool Started() const { return pid_ > 0; }

    void Send(std::string_view text)
    {
        while (!text.empty()) {
            const ssize_t n = write(to_, text.data(), text.size());
            if (n <= 0)
                return;
            text.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // The end of the pipe's input.
    void CloseInput()
    {
        close(to_);
        to_ = -1;
    }

    // Reads until what the tool wrote since the last call holds needle; false when the tool
    // ends or the patience runs out first. Returns what was read since the last call.
    std::string WaitFor(std::string_view needle)
    {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (fresh_.find(needle) == std::string::npos && ReadSome(deadline)) {}
        std::string got;
        got.swap(fresh_);
        return got;
    }

    // The exit code once the tool has ended, reading what it still writes; -1 if it has not
    // ended within the patience (it is then killed).
    int Finish()
    {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (ReadSome(deadline)) {}
        for (;;) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return ExitCode(status);
            }
            if (std::chrono::steady_clock::now() > deadline)
                return -1;
            usleep(10000);
        }
    }

private:
    Session(int to, int from) : to_(to), from_(from) {}

    // One read of what is there, waiting at most until the deadline: false at the end of the
    // output (on a terminal: the tool closed it) or the deadline.
    bool ReadSome(std::chrono::steady_clock::time_point deadline)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd fd{from_, POLLIN, 0};
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char chunk[4096];
        const ssize_t n = read(from_, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        fresh_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    int to_, from_;
    pid_t pid_ = -1;
    std::string fresh_;
};

struct ArgsCase {
    const char* tag;
    std::vector<std::string> args;
    int exit_code;
    std::string out, err;
    std::vector<std::string> env = {"LC_ALL=C.UTF-8"};
};
void PrintTo(const ArgsCase& c, std::ostream* os)
{
    *os << c.tag;
}

// What every usage error writes to stderr: its reason in one line, then where to read more.
std::string Usage(const std::string& reason)
{
    return "nodnok-cli: " + reason + "\nTry 'nodnok-cli --help' for more information.\n";
}

const ArgsCase kArgs[] = {
    {"gcd", {"gcd", "12", "18"}, 0, "6\n", ""},
    {"lcm", {"lcm", "12", "18"}, 0, "36\n", ""},
    {"lcm_large", {"lcm", "2147483647", "2147483646"}, 0, "4.61168601198494E18\n", ""},
    {"separator_option",
     {"--decimal-separator", ",", "lcm", "2147483647", "2147483646"},
     0,
     "4,61168601198494E18\n",
     ""},
    {"separator_joined", {"--decimal-separator=,", "lcm", "2147483647", "2147483646"}, 0, "4,61168601198494E18\n", ""},
    {"negative_texts_are_not_options", {"gcd", "-4", "-6"}, 0, "-2\n", ""},
    {"double_dash", {"--", "gcd", "--5", "1"}, 1, "", "'--5' is not a valid integer value.\n"},
    {"div_by_zero", {"gcd", "0", "5"}, 1, "", "Division by zero.\n"},
    {"overflow", {"lcm", "-1", "-2147483648"}, 1, "", "Integer overflow.\n"},
    {"convert_error", {"gcd", "12a", "5"}, 1, "", "'12a' is not a valid integer value.\n"},
    {"empty_text", {"gcd", "", "5"}, 1, "", "'' is not a valid integer value.\n"},
    // The texts reach the tool as UTF-8 on every platform and come back as they came: Windows
    // must not fold them into its ANSI code page (1251 under a Russian locale, with no best-fit
    // turning a full-width digit into a digit).
    {"cyrillic_text", {"gcd", "абв", "5"}, 1, "", "'абв' is not a valid integer value.\n", {"LC_ALL=ru_RU.UTF-8"}},
    {"full_width_digit_is_no_digit", {"gcd", "０x1f", "1"}, 1, "", "'０x1f' is not a valid integer value.\n"},
    {"full_width_digit_russian",
     {"gcd", "1", "０"},
     1,
     "",
     "'０' is not a valid integer value.\n",
     {"LC_ALL=ru_RU.UTF-8"}},
    {"greek_text", {"lcm", "αβγ", "5"}, 1, "", "'αβγ' is not a valid integer value.\n", {"LC_ALL=ru_RU.UTF-8"}},
    // The loop's steps, then the divisor as gcd prints it (more pairs: StepsTest).
    {"steps", {"steps", "252", "105"}, 0, "252 = 105 * 2 + 42\n105 = 42 * 2 + 21\n42 = 21 * 2 + 0\n21\n", ""},
    {"steps_with_exact", {"--exact", "steps", "12", "18"}, 0, "18 = 12 * 1 + 6\n12 = 6 * 2 + 0\n6\n", ""},
    // The exact multiple; a divisor is exact already.
    {"exact", {"--exact", "lcm", "2147483647", "2147483646"}, 0, "4611686011984936962\n", ""},
    {"exact_negative", {"--exact", "lcm", "-2147483648", "1073741823"}, 0, "-2305843007066210304\n", ""},
    {"exact_plain", {"--exact", "lcm", "12", "18"}, 0, "36\n", ""},
    {"exact_gcd", {"--exact", "gcd", "12", "18"}, 0, "6\n", ""},
    {"exact_error", {"--exact", "lcm", "0", "5"}, 1, "", "Division by zero.\n"},
    // JSON: the answer on standard output, an error's too (with the exit code of the error).
    {"json_gcd",
     {"--json", "gcd", "12", "18"},
     0,
     R"({"command":"gcd","text1":"12","text2":"18","result":"6"})"
     "\n",
     ""},
    {"json_lcm",
     {"--json", "lcm", "2147483647", "2147483646"},
     0,
     R"({"command":"lcm","text1":"2147483647","text2":"2147483646","result":"4.61168601198494E18",)"
     R"("exact":"4611686011984936962"})"
     "\n",
     ""},
    {"json_lcm_separator_and_exact",
     {"--decimal-separator", ",", "--exact", "--json", "lcm", "2147483647", "2147483646"},
     0,
     R"({"command":"lcm","text1":"2147483647","text2":"2147483646","result":"4,61168601198494E18",)"
     R"("exact":"4611686011984936962"})"
     "\n",
     ""},
    {"json_separator_is_escaped",
     {"--decimal-separator", "\"", "--json", "lcm", "2147483647", "2147483646"},
     0,
     R"({"command":"lcm","text1":"2147483647","text2":"2147483646","result":"4\"61168601198494E18",)"
     R"("exact":"4611686011984936962"})"
     "\n",
     ""},
    {"json_steps",
     {"--json", "steps", "12", "18"},
     0,
     R"({"command":"steps","text1":"12","text2":"18","steps":[{"dividend":18,"divisor":12,"quotient":1,)"
     R"("remainder":6},{"dividend":12,"divisor":6,"quotient":2,"remainder":0}],"result":"6"})"
     "\n",
     ""},
    {"json_div_by_zero",
     {"--json", "lcm", "0", "5"},
     1,
     R"({"command":"lcm","text1":"0","text2":"5","error":{"kind":"EDivByZero","message":"Division by zero"}})"
     "\n",
     ""},
    {"json_steps_overflow",
     {"--json", "steps", "-2147483648", "-1"},
     1,
     R"({"command":"steps","text1":"-2147483648","text2":"-1","steps":[{"dividend":-1,"divisor":-2147483648,)"
     R"("quotient":0,"remainder":-1}],"error":{"kind":"EIntOverflow","message":"Integer overflow"}})"
     "\n",
     ""},
    {"json_convert_error",
     {"--json", "gcd", " 1\"\\\t", "5"},
     1,
     R"({"command":"gcd","text1":" 1\"\\\t","text2":"5","error":{"kind":"EConvertError",)"
     R"("message":"' 1\"\\\t' is not a valid integer value"}})"
     "\n",
     ""},
    // UTF-8 is written as it is, on Windows too.
    {"json_cyrillic",
     {"--json", "gcd", "абв", "5"},
     1,
     R"({"command":"gcd","text1":"абв","text2":"5","error":{"kind":"EConvertError",)"
     R"("message":"'абв' is not a valid integer value"}})"
     "\n",
     "",
     {"LC_ALL=ru_RU.UTF-8"}},
    {"json_usage_error_is_no_answer", {"--json", "gcd", "1"}, 2, "", Usage("expected a command and two texts")},
    {"json_version", {"--json", "--version"}, 0, "nodnok-cli " NODNOK_VERSION "\n", ""},
    // --version answers alone, wherever it stands among the options; after the command word it
    // is a text like any other.
    {"version", {"--version"}, 0, "nodnok-cli " NODNOK_VERSION "\n", ""},
    {"version_after_options",
     {"--decimal-separator", ",", "--batch", "--version"},
     0,
     "nodnok-cli " NODNOK_VERSION "\n",
     ""},
    {"version_after_command_is_a_text",
     {"gcd", "--version", "1"},
     1,
     "",
     "'--version' is not a valid integer value.\n"},
    // Usage errors: exit code 2, nothing on stdout.
    {"no_arguments", {}, 2, "", Usage("expected a command and two texts")},
    {"one_text", {"gcd", "1"}, 2, "", Usage("expected a command and two texts")},
    {"three_texts", {"gcd", "1", "2", "3"}, 2, "", Usage("expected a command and two texts")},
    {"unknown_command", {"mod", "1", "2"}, 2, "", Usage("unknown command: expected gcd, lcm or steps")},
    {"separator_missing", {"--decimal-separator"}, 2, "", Usage("--decimal-separator needs a character")},
    {"separator_too_long",
     {"--decimal-separator", ",,", "gcd", "1", "2"},
     2,
     "",
     Usage("--decimal-separator takes one printable ASCII character")},
    {"separator_tab",
     {"--decimal-separator", "\t", "--batch"},
     2,
     "",
     Usage("--decimal-separator takes one printable ASCII character")},
    {"separator_empty_joined",
     {"--decimal-separator=", "--batch"},
     2,
     "",
     Usage("--decimal-separator takes one printable ASCII character")},
    {"unknown_option", {"--frobnicate", "gcd", "1", "2"}, 2, "", Usage("unknown option: --frobnicate")},
    {"unknown_short_option", {"-x", "gcd", "1", "2"}, 2, "", Usage("unknown option: -x")},
    {"option_cut_short", {"--versio"}, 2, "", Usage("unknown option: --versio")},
    {"option_name_kept_whole", {"--ёж=1"}, 2, "", Usage("unknown option: --ёж=1")},
    {"batch_with_texts", {"--batch", "gcd", "1", "2"}, 2, "", Usage("--batch takes no command or texts")},
    {"version_with_extra", {"--version", "extra"}, 2, "", Usage("--version takes no command or texts")},
    {"version_before_command", {"--version", "gcd", "12", "18"}, 2, "", Usage("--version takes no command or texts")},
    {"double_dash_then_version_is_the_command",
     {"--", "--version", "1", "2"},
     2,
     "",
     Usage("unknown command: expected gcd, lcm or steps")},
};

class ArgsTest : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(ArgsTest, PrintsTheResultOrTheErrorBoxText)
{
    const CliRun run = RunCli(GetParam().args, {}, GetParam().env);
    EXPECT_EQ(run.exit_code, GetParam().exit_code);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Table, ArgsTest, ::testing::ValuesIn(kArgs),
                         [](const auto& row_info) { return std::string(row_info.param.tag); });

TEST(Cli, HelpPrintsTheUsageWhereverItStandsAmongTheOptions)
{
    std::vector<std::vector<std::string>> asks = {{"--help"}, {"-h"}, {"--help", "gcd", "1", "2"}, {"--batch", "-h"}};
    if (WindowsTool())
        asks.push_back({"/?"});
    for (const auto& args : asks) {
        const CliRun help = RunCli(args);
        EXPECT_EQ(help.exit_code, 0) << args[0];
        EXPECT_EQ(help.out.rfind("usage: nodnok-cli", 0), 0u) << args[0];
        EXPECT_NE(help.out.find("--version"), std::string::npos) << args[0];
        EXPECT_NE(help.out.find("CR LF"), std::string::npos) << args[0];
        // Where the decimal separator comes from on this platform.
        EXPECT_NE(help.out.find(WindowsTool() ? "regional settings" : "LC_ALL"), std::string::npos) << help.out;
        EXPECT_EQ(help.out.find(WindowsTool() ? "LC_ALL" : "regional settings"), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "") << args[0];
    }
}

TEST(Cli, SlashQuestionMarkIsHelpOnlyOnWindows)
{
    const CliRun run = RunCli({"/?"});
    if (WindowsTool()) {
        EXPECT_EQ(run.exit_code, 0);
    } else {
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.err, Usage("expected a command and two texts"));
    }
}

// Output that cannot be written is a failure, said on stderr, whatever was asked.
TEST(Cli, FailsWhenTheOutputCannotBeWritten)
{
    const std::vector<std::vector<std::string>> asks = {{"--help"}, {"--version"}, {"gcd", "12", "18"}, {"--batch"}};
    for (const auto& args : asks) {
        const CliRun run = RunCli(args, "gcd\t12\t18\n", {"LC_ALL=C.UTF-8"}, "/dev/full");
        EXPECT_EQ(run.exit_code, 1) << args[0];
        EXPECT_EQ(run.err.rfind("nodnok-cli: cannot write output: ", 0), 0u) << args[0] << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(Cli, TakesTheSeparatorFromTheLocale)
{
    const std::vector<std::string> args = {"lcm", "2147483647", "2147483646"};
    EXPECT_EQ(RunCli(args, {}, {"LANG=ru_RU.UTF-8"}).out, "4,61168601198494E18\n");
    EXPECT_EQ(RunCli(args, {}, {"LC_ALL=ru_RU.UTF-8"}).out, "4,61168601198494E18\n");
    EXPECT_EQ(RunCli(args, {}, {"LANG=ru_RU.UTF-8", "LC_ALL=C.UTF-8"}).out, "4.61168601198494E18\n");
    EXPECT_EQ(RunCli(args, {}, {"LC_ALL=de_DE.UTF-8"}).out, "4,61168601198494E18\n");
    EXPECT_EQ(RunCli(args, {}, {"LANG=en_US.UTF-8"}).out, "4.61168601198494E18\n");
    EXPECT_EQ(RunCli(args, {}, {"LC_ALL=C"}).out, "4.61168601198494E18\n");
    // The option wins over the locale.
    EXPECT_EQ(RunCli({"--decimal-separator", ".", "lcm", "2147483647", "2147483646"}, {}, {"LANG=ru_RU.UTF-8"}).out,
              "4.61168601198494E18\n");
}

std::size_t CountLines(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Batch, WritesOneLinePerInputLineInOrder)
{
    const CliRun run = RunCli({"--batch"}, "gcd\t12\t18\nlcm\t12\t18\n\nbad\ngcd\t0\t5\nlcm\t2147483647\t2147483646");
    EXPECT_EQ(run.exit_code, 1); // some lines are errors; all are answered all the same
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "6\n36\n"
              "error\tusage\texpected 3 tab-separated fields: gcd|lcm, text1, text2\n"
              "error\tusage\texpected 3 tab-separated fields: gcd|lcm, text1, text2\n"
              "error\tEDivByZero\tDivision by zero\n"
              "4.61168601198494E18\n"); // the last line had no newline
}

struct StreamCase {
    const char* tag;
    std::string input;
    std::string output;
};
void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.tag;
}

constexpr const char* kNotThreeFields = "error\tusage\texpected 3 tab-separated fields: gcd|lcm, text1, text2\n";

// A line ends in LF or CR LF, the last one also in a CR or nothing; every other byte, a CR
// elsewhere and a Ctrl+Z included, stays in its text. Output lines end in a bare LF everywhere.
const StreamCase kStreams[] = {
    {"crlf_ends_a_line", "gcd\t12\t18\r\nlcm\t4\t6\r\n", "6\n12\n"},
    {"crlf_and_lf_mixed", "gcd\t12\t18\nlcm\t4\t6\r\ngcd\t9\t6\n", "6\n12\n3\n"},
    {"crlf_empty_line", "\r\ngcd\t12\t18\r\n", std::string(kNotThreeFields) + "6\n"},
    {"cr_before_the_end_of_input", "gcd\t1\t2\nlcm\t12\t18\r", "1\n36\n"},
    {"cr_alone_at_the_end_is_an_empty_line", "gcd\t1\t2\n\r", std::string("1\n") + kNotThreeFields},
    {"crlf_error_message_has_no_cr", "gcd\t12\tx\r\n", "error\tEConvertError\t'x' is not a valid integer value\n"},
    {"cr_before_crlf_stays", "gcd\t12\t18\r\r\n", "error\tEConvertError\t'18\r' is not a valid integer value\n"},
    {"cr_inside_a_text_stays", "gcd\t1\r2\t3\r\n", "error\tEConvertError\t'1\r2' is not a valid integer value\n"},
    {"cr_after_the_first_text_stays", "gcd\t12\r\t18\n", "error\tEConvertError\t'12\r' is not a valid integer value\n"},
    {"cr_after_the_command_stays", "gcd\r\t1\t2\r\n", "error\tusage\tunknown command: expected gcd or lcm\n"},
    {"cr_alone_ends_no_line", "gcd\t12\t18\rgcd\t1\t2\n", kNotThreeFields},
    {"ctrl_z_is_a_byte", "gcd\t1\x1a\t2\n\x1a\nlcm\t4\t6\n",
     std::string("error\tEConvertError\t'1\x1a' is not a valid integer value\n") + kNotThreeFields + "12\n"},
};

class StreamTest : public ::testing::TestWithParam<StreamCase> {};

// 0 when every line answered, 1 when one of them is an error.
int BatchExitCode(std::string_view output)
{
    return output.starts_with("error\t") || output.find("\nerror\t") != std::string_view::npos ? 1 : 0;
}

TEST_P(StreamTest, EndsLinesInLfOrCrLf)
{
    const CliRun run = RunCli({"--batch"}, GetParam().input);
    EXPECT_EQ(run.exit_code, BatchExitCode(GetParam().output));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Table, StreamTest, ::testing::ValuesIn(kStreams),
                         [](const auto& row_info) { return std::string(row_info.param.tag); });

// Each line is answered as soon as it has come, not when the input ends: the test sends the next
// line only after it has read the last one's answer.
TEST(Batch, AnswersEachLineOfAPipeBeforeTheNextComes)
{
    const auto session = Session::Piped({"--batch"});
    ASSERT_TRUE(session && session->Started());
    const std::pair<const char*, const char*> exchanges[] = {
        {"gcd\t12\t18\n", "6\n"},
        {"lcm\t12345\t54321\r\n", "223530915\n"},
        {"gcd\t0\t5\n", "error\tEDivByZero\tDivision by zero\n"},
        {"bad\n", kNotThreeFields},
    };
    for (const auto& [line, answer] : exchanges) {
        session->Send(line);
        ASSERT_EQ(session->WaitFor(answer), answer) << "after sending " << ::testing::PrintToString(line);
    }
    session->Send("lcm\t4\t6");
    session->CloseInput();
    EXPECT_EQ(session->Finish(), 1); // two of the lines were errors
    EXPECT_EQ(session->WaitFor(""), "12\n");
}

// Typed in a terminal (Linux) or a console (Windows, where Wine shows its console on the
// terminal): each line is answered when Enter is pressed, the text typed comes back as typed,
// and Ctrl+D ends the run on Linux.
TEST(Batch, AnswersEachLineTypedInATerminal)
{
    const auto session = Session::OnTerminal({"--batch"}, {"LC_ALL=ru_RU.UTF-8"});
    ASSERT_TRUE(session && session->Started());
    // The terminal echoes what is typed: the answers are texts the lines do not hold.
    const std::pair<const char*, const char*> exchanges[] = {
        {"lcm\t12345\t54321", "223530915"},
        {"gcd\tабв\t1", "'абв' is not a valid integer value"},
        {"lcm\t2147483647\t2147483646", "4,61168601198494E18"},
    };
    // Enter: a console's line ends in CR, a Linux terminal's (without the CR's translation) in LF.
    const std::string enter = WindowsTool() ? "\r" : "\n";
    for (const auto& [line, answer] : exchanges) {
        session->Send(line + enter);
        const std::string got = session->WaitFor(answer);
        ASSERT_NE(got.find(answer), std::string::npos) << "after typing " << ::testing::PrintToString(line)
                                                       << " the terminal showed " << ::testing::PrintToString(got);
    }
    // Wine's console on a terminal swallows Ctrl+Z: the console window's test types it.
    if (WindowsTool())
        return;
    session->Send("\x04");           // Ctrl+D
    EXPECT_EQ(session->Finish(), 1); // one line was an error
}

// An error on a terminal or a console shows the text as the user typed it.
TEST(Cli, ShowsTheTextAsTypedOnATerminal)
{
    for (const char* locale : {"LC_ALL=ru_RU.UTF-8", "LC_ALL=C.UTF-8"}) {
        const auto session = Session::OnTerminal({"gcd", "абв", "5"}, {locale});
        ASSERT_TRUE(session && session->Started());
        const std::string shown = session->WaitFor("'абв' is not a valid integer value.");
        EXPECT_NE(shown.find("'абв' is not a valid integer value."), std::string::npos)
            << locale << ": " << ::testing::PrintToString(shown);
        EXPECT_EQ(session->Finish(), 1) << locale;
    }
}

TEST(Batch, EmptyInputGivesNoOutput)
{
    const CliRun run = RunCli({"--batch"}, "");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "");
}

TEST(Batch, ReadsAVeryLongLineWhole)
{
    const std::string text(10 << 20, '7');
    std::string input = "gcd\t1\t2\ngcd\t" + text + "\t1\ngcd\t  00000000000000000000012\t18\n";
    const CliRun run = RunCli({"--batch"}, input);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "1\nerror\tEConvertError\t'" + text + "' is not a valid integer value\n6\n");
}

// Up to max_size random bytes, three in four from the alphabet: leaning on the bytes that matter
// to the format, so that real lines occur too.
std::string RandomInput(std::mt19937& rng, std::size_t max_size, std::string_view alphabet)
{
    std::string input;
    const std::size_t size = 1 + rng() % max_size;
    for (std::size_t i = 0; i < size; ++i)
        input += rng() % 4 == 0 ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
    return input;
}

TEST(Batch, NeverDropsALineOfRandomBytes)
{
    std::mt19937 rng(3);
    constexpr char kAlphabet[] = "\n\t\0gcdlm0123456789-+$x \r\xff";
    for (int round = 0; round < 8; ++round) {
        const std::string input = RandomInput(rng, 300000, std::string_view(kAlphabet, sizeof kAlphabet - 1));
        const CliRun run = RunCli({"--batch"}, input);
        ASSERT_EQ(run.err, "");
        ASSERT_EQ(run.exit_code, BatchExitCode(run.out));
        const std::size_t expected = CountLines(input) + (input.back() == '\n' ? 0 : 1);
        EXPECT_EQ(CountLines(run.out), expected);
        EXPECT_EQ(run.out.back(), '\n');
    }
}

TEST(Batch, ManyLinesSurviveTheBufferBoundaries)
{
    std::string input, expected;
    for (int i = 1; i <= 200000; ++i) {
        input += "gcd\t" + std::to_string(i * 6) + "\t" + std::to_string(i * 4) + "\n";
        expected += std::to_string(i * 2) + "\n";
    }
    const CliRun run = RunCli({"--batch"}, input);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.out == expected) << "outputs differ; sizes " << run.out.size() << " and " << expected.size();
}

// Euclid's steps worked out here, apart from the core: the window's loop in 64-bit arithmetic,
// where neither failure is undefined, so the test sees them coming instead of dividing into them.
struct StepsRun {
    std::string out, err;
    int exit_code = 0;
    std::string json_steps; // the steps as --json lists them
    std::string json_end;   // what follows the list: the result, or the error
};

StepsRun ReferenceSteps(std::int64_t number1, std::int64_t number2)
{
    // The branch, chosen once: the greater second number is the first dividend (the mirror loop).
    std::int64_t dividend = number2 > number1 ? number2 : number1;
    std::int64_t divisor = number2 > number1 ? number1 : number2;
    StepsRun run;
    auto fail = [&run](const char* kind, const char* message) {
        run.err = std::string(message) + ".\n";
        run.exit_code = 1;
        run.json_end = std::string(R"(,"error":{"kind":")") + kind + R"(","message":")" + message + "\"}}\n";
        return run;
    };
    for (;;) {
        if (divisor == 0)
            return fail("EDivByZero", "Division by zero");
        const std::int64_t quotient = dividend / divisor;
        if (quotient > std::numeric_limits<std::int32_t>::max())
            return fail("EIntOverflow", "Integer overflow");
        const std::int64_t remainder = dividend - divisor * quotient;
        run.out += std::to_string(dividend) + " = " + std::to_string(divisor) + " * " + std::to_string(quotient) + " + "
                   + std::to_string(remainder) + "\n";
        run.json_steps += std::string(run.json_steps.empty() ? "" : ",") + "{\"dividend\":" + std::to_string(dividend)
                          + ",\"divisor\":" + std::to_string(divisor) + ",\"quotient\":" + std::to_string(quotient)
                          + ",\"remainder\":" + std::to_string(remainder) + "}";
        if (remainder == 0) {
            run.out += std::to_string(divisor) + "\n";
            run.json_end = ",\"result\":\"" + std::to_string(divisor) + "\"}\n";
            return run;
        }
        dividend = divisor;
        divisor = remainder;
    }
}

struct StepsCase {
    const char* tag;
    const char* text1;
    const char* text2;
    std::int64_t number1, number2; // what the texts read as
};
void PrintTo(const StepsCase& c, std::ostream* os)
{
    *os << c.tag;
}

constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();

const StepsCase kSteps[] = {
    {"direct", "252", "105", 252, 105},
    {"mirror", "105", "252", 105, 252},
    {"mirror_12_18", "12", "18", 12, 18},
    {"direct_1071_462", "1071", "462", 1071, 462},
    {"equal", "7", "7", 7, 7},
    {"equal_negative", "-3", "-3", -3, -3},
    // The signs as the truncating remainders leave them.
    {"positive_negative", "4", "-6", 4, -6},
    {"negative_positive", "-4", "6", -4, 6},
    {"both_negative", "-4", "-6", -4, -6},
    {"coprime_signs", "3", "-7", 3, -7},
    {"hex", "$FF", "0x1F", 255, 31},
    {"hex_negative", "-$10", "x1a", -16, 26},
    {"hex_all_ones", "$FFFFFFFF", "  12", -1, 12},
    {"zero_then_negative", "0", "-5", 0, -5},
    {"negative_then_zero", "-5", "0", -5, 0},
    {"smallest_and_one", "-2147483648", "1", kMin32, 1},
    {"smallest_twice", "-2147483648", "$80000000", kMin32, kMin32},
    {"smallest_and_zero", "-2147483648", "0", kMin32, 0},
    {"largest_pair", "2147483647", "2147483646", 2147483647, 2147483646},
    // Neighbouring Fibonacci numbers: the most steps of any pair in 32 bits.
    {"fibonacci", "1836311903", "1134903170", 1836311903, 1134903170},
    // The two failures, on the first step and on the second.
    {"zero_then_positive", "0", "5", 0, 5},
    {"positive_then_zero", "5", "0", 5, 0},
    {"both_zero", "0", "0", 0, 0},
    {"smallest_and_minus_one", "-2147483648", "-1", kMin32, -1},
    {"minus_one_and_smallest", "-1", "-2147483648", -1, kMin32},
};

class StepsTest : public ::testing::TestWithParam<StepsCase> {};

TEST_P(StepsTest, AreTheLoopsStepsThenTheDivisorOrTheError)
{
    const auto& row = GetParam();
    const StepsRun expected = ReferenceSteps(row.number1, row.number2);
    const CliRun steps = RunCli({"steps", row.text1, row.text2});
    EXPECT_EQ(steps.out, expected.out);
    EXPECT_EQ(steps.err, expected.err);
    EXPECT_EQ(steps.exit_code, expected.exit_code);
    // The last line, or the error, is gcd's own.
    const CliRun gcd = RunCli({"gcd", row.text1, row.text2});
    EXPECT_TRUE(steps.out.ends_with(gcd.out)) << gcd.out;
    EXPECT_EQ(steps.err, gcd.err);

    const CliRun json = RunCli({"--json", "steps", row.text1, row.text2});
    EXPECT_EQ(json.out, std::string(R"({"command":"steps","text1":")") + row.text1 + R"(","text2":")" + row.text2
                            + R"(","steps":[)" + expected.json_steps + "]" + expected.json_end);
    EXPECT_EQ(json.err, "");
    EXPECT_EQ(json.exit_code, expected.exit_code);
}

INSTANTIATE_TEST_SUITE_P(Table, StepsTest, ::testing::ValuesIn(kSteps),
                         [](const auto& row_info) { return std::string(row_info.param.tag); });

TEST(Steps, AnInvalidTextGivesGcdsErrorAndNoStep)
{
    for (const auto& [text1, text2] : {std::pair{"12a", "5"}, {"5", ""}, {"x", "y"}}) {
        const CliRun steps = RunCli({"steps", text1, text2});
        const CliRun gcd = RunCli({"gcd", text1, text2});
        EXPECT_EQ(steps.out, "") << text1;
        EXPECT_EQ(steps.err, gcd.err) << text1;
        EXPECT_NE(gcd.err.find("is not a valid integer value."), std::string::npos) << gcd.err;
        EXPECT_EQ(steps.exit_code, 1) << text1;
    }
}

// The exact multiple is the one the window's result box offers: its tooltip and copy menu, or,
// where the box shows plain digits and offers nothing more, those digits.
TEST(Exact, IsTheWindowsExactMultiple)
{
    int rows = 0;
    for (const auto& row : behaviour::kResultBoxMenus) {
        if (std::string_view(row.box) != "Label2" || !*row.first)
            continue;
        ++rows;
        const CliRun shown = RunCli({"--decimal-separator", ".", "lcm", row.first, row.second});
        const std::string shown_text = shown.out.substr(0, shown.out.find('\n'));
        const std::string exact = *row.exact ? row.exact : shown_text;
        EXPECT_EQ(RunCli({"--exact", "lcm", row.first, row.second}).out, exact + "\n") << row.name;
        EXPECT_EQ(RunCli({"--exact", "--batch"}, std::string("lcm\t") + row.first + "\t" + row.second + "\n").out,
                  exact + "\n")
            << row.name;
        EXPECT_NE(RunCli({"--json", "lcm", row.first, row.second}).out.find(",\"exact\":\"" + exact + "\"}"),
                  std::string::npos)
            << row.name;
        // Rounded exactly where the window offers the whole value besides.
        EXPECT_EQ(shown_text != exact, *row.exact != '\0') << row.name << ": " << shown_text;
    }
    EXPECT_GT(rows, 3); // the table's rows were found
    // The window's plain multiples are their own exact values.
    for (const auto& row : behaviour::kCommandResults) {
        if (std::string_view(row.lcm).find('{') == std::string_view::npos) {
            EXPECT_EQ(RunCli({"--exact", "lcm", row.first, row.second}).out, std::string(row.lcm) + "\n") << row.name;
        }
    }
}

// The records check_json.py reads: the input's bytes and the output's, in hexadecimal.
std::string Hex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 0xf];
    }
    return hex;
}

// Texts a JSON writer must take care over: not UTF-8 in every way a byte sequence can fail to
// be, control characters, quote and backslash, and characters JavaScript ends a line at.
struct AwkwardText {
    std::string_view text;
    bool utf8;
};
const AwkwardText kAwkwardTexts[] = {
    {"\xff", false},
    {"\xfe\xff", false},
    {"\x80", false},
    {"\xbf\x80", false}, // never a start
    {"\xc0\xaf", false},
    {"\xe0\x80\xaf", false},
    {"\xf0\x80\x80\xaf", false}, // overlong forms
    {"\xed\xa0\x80", false},
    {"\xed\xbf\xbf", false}, // UTF-16 surrogates
    {"\xf4\x90\x80\x80", false},
    {"\xf5\x80\x80\x80", false}, // above U+10FFFF
    {"\xe2\x80", false},
    {"\xf1\x80\x80", false},
    {"\xc3", false},
    {"12\xd0", false}, // cut short
    {"\xf1\x80\x80\xe1\x80\xc0", false},
    {"a\xe2\x82z", false},
    {"\xd0\xb4\xff\xd0\xb2", false},
    {"\xef\xbf\xbd", true}, // U+FFFD itself: well-formed, so no _hex
    {"\"", true},
    {"\\", true},
    {"\\u0041", true},
    {"\"\\\"", true},
    {"\x01\x1f\x7f", true},
    {"\b\f\r", true},
    {"\x1b[31m", true},
    {"\xe2\x80\xa8\xe2\x80\xa9", true},
    {"\xc2\x85", true},
    {"\xf0\x9f\x98\x80", true},
    {"\xe2\x81\xa8", true},
};

// Every answer in JSON, read by Python's json module: the tables above, the awkward texts, and
// random bytes. Each record is checked there for its form and for every byte of its input.
TEST(Json, EveryAnswerIsOneJsonObjectThatKeepsEveryByte)
{
    std::string records;
    std::size_t lines = 0;
    auto add = [&](std::string_view input, const CliRun& run) {
        records += Hex(input) + "\t" + Hex(run.out) + "\n";
        lines += static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\n'));
    };
    // The command-line rows that answer, with --json added: the answer's line stands for the
    // batch line "command<TAB>text1<TAB>text2".
    for (const ArgsCase& row : kArgs) {
        std::vector<std::string> args = {"--json"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const CliRun run = RunCli(args, {}, row.env);
        if (row.exit_code == 2 || row.out.starts_with("nodnok-cli ")) {
            EXPECT_EQ(run.out, row.out) << row.tag; // a usage error and --version are not answers
            continue;
        }
        EXPECT_EQ(run.exit_code, row.exit_code) << row.tag;
        EXPECT_EQ(run.err, "") << row.tag;
        const auto n = row.args.size();
        add(row.args[n - 3] + "\t" + row.args[n - 2] + "\t" + row.args[n - 1], run);
    }
    for (const StepsCase& row : kSteps)
        add(std::string("steps\t") + row.text1 + "\t" + row.text2, RunCli({"--json", "steps", row.text1, row.text2}));
    for (const StreamCase& row : kStreams)
        add(row.input, RunCli({"--json", "--batch"}, row.input));

    std::string batch;
    for (const auto& [text, utf8] : kAwkwardTexts) {
        for (const char* command : {"gcd", "lcm", "steps"}) {
            batch += std::string(command) + "\t" + std::string(text) + "\t1\n";
            batch += std::string(command) + "\t1\t" + std::string(text) + "\n";
        }
        batch += std::string(text) + "\t1\t2\n";     // as the command word
        batch += "gcd\t" + std::string(text) + "\n"; // a line not of the form
        // As arguments too, where they can be given: Windows hands a program its arguments as
        // UTF-16, which holds nothing that is not UTF-8.
        if (utf8 || !WindowsTool())
            add("lcm\t" + std::string(text) + "\t5", RunCli({"--json", "lcm", std::string(text), "5"}));
    }
    batch += std::string("gcd\t1\0\t2\n", 9) + "lcm\t1\t2"; // a NUL; the last line with no newline
    add(batch, RunCli({"--json", "--batch"}, batch));

    std::mt19937 rng(5);
    constexpr char kAlphabet[] = "\n\t\0gcdlmstep0123456789-+$x \r\"\\\xff\xc3\xa9\xe2\x80\xa8\xf0\x9f";
    for (int round = 0; round < 4; ++round) {
        const std::string input = RandomInput(rng, 100000, std::string_view(kAlphabet, sizeof kAlphabet - 1));
        add(input, RunCli({"--json", "--batch"}, input));
    }

    char path_template[] = "/tmp/nodnok-json-records-XXXXXX";
    const int fd = mkstemp(path_template);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(path_template, std::ios::binary) << records;
    const std::string command =
        std::string("'") + NODNOK_PYTHON + "' '" + NODNOK_CHECK_JSON + "' '" + path_template + "' 2>&1";
    std::string said;
    if (FILE* check = popen(command.c_str(), "r")) {
        char chunk[4096];
        for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, check)) > 0;)
            said.append(chunk, n);
        EXPECT_EQ(pclose(check), 0) << said;
    } else {
        ADD_FAILURE() << "cannot run " << command;
    }
    std::remove(path_template);
    // The checker read every line the tool wrote.
    EXPECT_EQ(said, std::to_string(lines) + "\n");
}

} // namespace
