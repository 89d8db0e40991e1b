// SPDX-License-Identifier: MIT
// The command-line tool end to end: arguments, exit codes, the locale, and the batch stream. The
// same rows run against the Linux tool (the default) and against the Windows one under Wine:
//   NODNOK_CLI_EXE=.../nodnok-cli.exe NODNOK_CLI_EMULATOR="scripts/wine-run PREFIX" cli_tests
// (the emulator's words are separated by spaces).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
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

// The real binary, with stdin, stdout and stderr through files.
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

CliRun RunCli(const std::vector<std::string>& args, std::string_view input = {},
              const std::vector<std::string>& env = {"LC_ALL=C.UTF-8"})
{
    char dir_template[] = "/tmp/nodnok-cli-test-XXXXXX";
    const std::string dir = mkdtemp(dir_template);
    const std::string in_path = dir + "/in", out_path = dir + "/out", err_path = dir + "/err";
    std::ofstream(in_path, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argv_storage = TheTool().command;
    argv_storage.insert(argv_storage.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (auto& a : argv_storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_storage = RunEnvironment(env);
    for (auto& e : env_storage)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    CliRun run;
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadFile(out_path);
    run.err = ReadFile(err_path);
    for (const auto& p : {in_path, out_path, err_path})
        std::remove(p.c_str());
    rmdir(dir.c_str());
    return run;
}

struct ArgsCase {
    const char* tag;
    std::vector<std::string> args;
    int exit_code;
    std::string out, err;
};
void PrintTo(const ArgsCase& c, std::ostream* os)
{
    *os << c.tag;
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
    // --version answers alone, wherever it stands among the options; after the command word it
    // is a text like any other.
    {"version", {"--version"}, 0, "nodnok-cli " NODNOK_VERSION "\n", ""},
    {"version_before_command", {"--version", "gcd", "12", "18"}, 0, "nodnok-cli " NODNOK_VERSION "\n", ""},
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
};

class ArgsTest : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(ArgsTest, PrintsTheResultOrTheErrorBoxText)
{
    const CliRun run = RunCli(GetParam().args);
    EXPECT_EQ(run.exit_code, GetParam().exit_code);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Table, ArgsTest, ::testing::ValuesIn(kArgs),
                         [](const auto& row_info) { return std::string(row_info.param.tag); });

TEST(Cli, UsageErrorsExitWithTwoAndPrintUsage)
{
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"gcd", "1"},
        {"gcd", "1", "2", "3"},
        {"mod", "1", "2"},
        {"--decimal-separator"},
        {"--decimal-separator", ",,", "gcd", "1", "2"},
        {"--decimal-separator", "\t", "--batch"},
        {"--frobnicate", "gcd", "1", "2"},
        {"--batch", "gcd", "1", "2"},
        {"--", "--version", "1", "2"}, // after "--" it is the command word
        {"--versio"},
    };
    for (const auto& args : bad) {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.exit_code, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: nodnok-cli"), std::string::npos);
    }
    for (const char* option : {"--help", "-h"}) {
        const CliRun help = RunCli({option, "gcd", "1", "2"});
        EXPECT_EQ(help.exit_code, 0) << option;
        EXPECT_EQ(help.out.rfind("usage: nodnok-cli", 0), 0u) << option;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << option;
        EXPECT_EQ(help.err, "") << option;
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

// The texts arrive as the bytes of the system's encoding: UTF-8 on Linux, the ANSI code page on
// Windows (1251 under a Russian locale), and the error repeats them as they came.
TEST(Cli, RepeatsTheTextInTheSystemsEncoding)
{
    const bool windows = TheTool().command.back().ends_with(".exe");
    const std::string text = windows ? "\xe0\xe1\xe2" : "\xd0\xb0\xd0\xb1\xd0\xb2";
    const CliRun run = RunCli({"gcd", "\xd0\xb0\xd0\xb1\xd0\xb2", "1"}, {}, {"LC_ALL=ru_RU.UTF-8"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "'" + text + "' is not a valid integer value.\n");
}

std::size_t CountLines(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Batch, WritesOneLinePerInputLineInOrder)
{
    const CliRun run = RunCli({"--batch"}, "gcd\t12\t18\nlcm\t12\t18\n\nbad\ngcd\t0\t5\nlcm\t2147483647\t2147483646");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "6\n36\n"
              "error\tusage\texpected 3 tab-separated fields: gcd|lcm, text1, text2\n"
              "error\tusage\texpected 3 tab-separated fields: gcd|lcm, text1, text2\n"
              "error\tEDivByZero\tDivision by zero\n"
              "4.61168601198494E18\n"); // the last line had no newline
}

// Bytes pass untranslated both ways: a CRLF file's carriage returns reach the texts, a Ctrl+Z
// ends no input, and every output line ends in a bare newline.
TEST(Batch, KeepsEveryByteOfTheInput)
{
    const CliRun run = RunCli({"--batch"}, "gcd\t12\t18\r\ngcd\t1\x1a\t2\ngcd\t12\t18\n\x1a\nlcm\t4\t6\r\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "error\tEConvertError\t'18\r' is not a valid integer value\n"
                       "error\tEConvertError\t'1\x1a' is not a valid integer value\n"
                       "6\n"
                       "error\tusage\texpected 3 tab-separated fields: gcd|lcm, text1, text2\n"
                       "error\tEConvertError\t'6\r' is not a valid integer value\n");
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
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "1\nerror\tEConvertError\t'" + text + "' is not a valid integer value\n6\n");
}

TEST(Batch, NeverDropsALineOfRandomBytes)
{
    std::mt19937 rng(3);
    for (int round = 0; round < 8; ++round) {
        std::string input;
        const std::size_t size = 1 + rng() % 300000;
        for (std::size_t i = 0; i < size; ++i) {
            // Lean on the bytes that matter to the format, so that real lines occur too.
            const char alphabet[] = "\n\t\0gcdlm0123456789-+$x \r\xff";
            input += rng() % 4 == 0 ? static_cast<char>(rng()) : alphabet[rng() % (sizeof alphabet - 1)];
        }
        const CliRun run = RunCli({"--batch"}, input);
        ASSERT_EQ(run.exit_code, 0) << run.err;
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

} // namespace
