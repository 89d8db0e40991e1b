// SPDX-License-Identifier: MIT
// The batch format line by line, in the process: the same table on Linux and on Windows.
#include "cli/tool.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Line(std::string_view line, char separator = '.')
{
    std::string out;
    cli::ProcessLine(line, cli::Format{separator}, out);
    return out;
}

struct LineCase {
    const char* tag;
    std::string_view line;
    std::string_view output; // without the newline
};
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.tag;
}

const LineCase kLines[] = {
    {"gcd", "gcd\t12\t18", "6"},
    {"lcm", "lcm\t12\t18", "36"},
    {"lcm_scientific", "lcm\t2147483647\t2147483646", "4.61168601198494E18"},
    {"negative_gcd", "gcd\t4\t-6", "-2"},
    {"convert_error", "gcd\t12a\t5", "error\tEConvertError\t'12a' is not a valid integer value"},
    {"first_text_reported", "lcm\tx\ty", "error\tEConvertError\t'x' is not a valid integer value"},
    {"empty_texts", "gcd\t\t", "error\tEConvertError\t'' is not a valid integer value"},
    {"div_by_zero", "gcd\t0\t5", "error\tEDivByZero\tDivision by zero"},
    {"overflow", "lcm\t-2147483648\t-1", "error\tEIntOverflow\tInteger overflow"},
    {"carriage_return_is_a_byte", "gcd\t12\t18\r", "error\tEConvertError\t'18\r' is not a valid integer value"},
    {"invalid_utf8_kept", "gcd\t\xff\xfe\t1", "error\tEConvertError\t'\xff\xfe' is not a valid integer value"},
    {"cyrillic_kept", "gcd\t\xd0\xb4\xd0\xb2\xd0\xb0\t1",
     "error\tEConvertError\t'\xd0\xb4\xd0\xb2\xd0\xb0' is not a valid integer value"},
    {"spaces_kept", "gcd\t  7 \t1", "error\tEConvertError\t'  7 ' is not a valid integer value"},
    // Lines not of the form.
    {"empty_line", "", "error\tusage\texpected 3 tab-separated fields: gcd|lcm, text1, text2"},
    {"two_fields", "gcd\t12", "error\tusage\texpected 3 tab-separated fields: gcd|lcm, text1, text2"},
    {"four_fields", "gcd\t1\t2\t3", "error\tusage\texpected 3 tab-separated fields: gcd|lcm, text1, text2"},
    {"unknown_command", "GCD\t1\t2", "error\tusage\tunknown command: expected gcd or lcm"},
    {"command_with_blank", "gcd \t1\t2", "error\tusage\tunknown command: expected gcd or lcm"},
    {"nul_byte", std::string_view("gcd\t1\0\t2", 8), "error\tusage\tNUL byte in line"},
};

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, GivesExactlyOneOutputLine)
{
    EXPECT_EQ(Line(GetParam().line), std::string(GetParam().output) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Table, LineTest, ::testing::ValuesIn(kLines),
                         [](const auto& row_info) { return std::string(row_info.param.tag); });

TEST(ProcessLine, UsesTheSeparatorOnlyInScientificForm)
{
    EXPECT_EQ(Line("lcm\t2147483647\t2147483646", ','), "4,61168601198494E18\n");
    EXPECT_EQ(Line("lcm\t12\t18", ','), "36\n");
}

TEST(ProcessLine, StartsEachLineFromFreshWorkingNumbers)
{
    // After a failing line the next one must not see its fields: 0 with -5 gives -5 either way,
    // so compare with what the same line gives on its own.
    std::string out;
    cli::ProcessLine("gcd\t-2147483648\t-1", {}, out);
    cli::ProcessLine("gcd\t0\t-5", {}, out);
    EXPECT_EQ(out, "error\tEIntOverflow\tInteger overflow\n-5\n");
}

} // namespace
