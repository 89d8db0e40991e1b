// SPDX-License-Identifier: MIT
// The batch format line by line, in the process: the same table on Linux and on Windows.
#include "cli/tool.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs one input line, given without its newline, through ProcessLine in the plain format and
// returns what was written, with the newline that ends the answer.
std::string Line(std::string_view line, char separator = '.')
{
    std::string out;
    cli::ProcessLine(line, cli::Format{separator}, out);
    return out;
}

// One input line and its expected answer, used for the plain table and the JSON table alike.
struct LineCase {
    const char* tag;
    // A view with its own length, because a line may hold a NUL byte at which a C string would
    // end.
    std::string_view line;
    std::string_view output; // without the newline
};
// Lets GoogleTest name a failing row by its tag instead of dumping the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.tag;
}

// An error line has three tab-separated parts: the word "error", the kind and the message. The
// form of the line is checked before the numbers: two tabs with nothing between them still make
// three fields, so the empty texts give a conversion error, while an empty line gives a usage
// error. The explicit length 8 in the NUL row keeps the bytes after the NUL.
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
    // Comparing the whole output, newline included, also catches a second line or a missing line
    // end.
    EXPECT_EQ(Line(GetParam().line), std::string(GetParam().output) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Table, LineTest, ::testing::ValuesIn(kLines),
                         [](const auto& row_info) { return std::string(row_info.param.tag); });

// Steps are many lines, which a plain batch's one line an answer cannot hold.
TEST(ProcessLine, TakesStepsOnlyInJson)
{
    // "steps" is a known command that this format refuses, so its message differs from the one for
    // an unknown word.
    EXPECT_EQ(Line("steps\t12\t18"), "error\tusage\tsteps in a batch needs --json\n");
    EXPECT_EQ(Line("mod\t12\t18"), "error\tusage\tunknown command: expected gcd or lcm\n");
}

TEST(ProcessLine, WritesTheExactMultipleWithExact)
{
    // The second field asks for the exact multiple, the third for JSON. The comma must not show up
    // below, since exact values are written in plain digits.
    const cli::Format exact{',', true, false};
    std::string out;
    // ProcessLine appends to its output, so the five answers gather in one string in the order of
    // the calls.
    cli::ProcessLine("lcm\t2147483647\t2147483646", exact, out);
    cli::ProcessLine("lcm\t-2147483648\t2147483647", exact, out);
    // The sign comes out of the division: gcd of 4 and -6 is -2, and 4 * -6 / -2 = 12. By the same
    // rule -2147483648 and 2147483647, whose divisor is -1, give a positive multiple.
    cli::ProcessLine("lcm\t4\t-6", exact, out);
    cli::ProcessLine("gcd\t4\t-6", exact, out);
    cli::ProcessLine("lcm\t0\t5", exact, out);
    EXPECT_EQ(out, "4611686011984936962\n4611686016279904256\n12\n-2\nerror\tEDivByZero\tDivision by zero\n");
}

// True for an answer, false for an error line of either kind: the batch's exit code.
TEST(ProcessLine, SaysWhetherTheLineAnswered)
{
    for (const bool json : {false, true}) {
        const cli::Format format{'.', false, json};
        std::string out;
        EXPECT_TRUE(cli::ProcessLine("gcd\t12\t18", format, out));
        // Zero is no error by itself. 0 is greater than -5 and so is divided by it, which leaves 0
        // and the divisor -5. With 5 in its place, 5 would be divided by 0, as the next line
        // expects.
        EXPECT_TRUE(cli::ProcessLine("lcm\t0\t-5", format, out));
        EXPECT_FALSE(cli::ProcessLine("gcd\t0\t5", format, out));
        EXPECT_FALSE(cli::ProcessLine("lcm\tx\t5", format, out));
        EXPECT_FALSE(cli::ProcessLine("gcd\t1", format, out));
        EXPECT_EQ(cli::ProcessLine("steps\t1\t2", format, out), json); // a usage error in plain lines
        // False in both formats for different reasons: plain lines refuse the command, and in JSON
        // the steps run into the overflow.
        EXPECT_FALSE(cli::ProcessLine("steps\t-2147483648\t-1", format, out));
    }
}

// The JSON counterpart of Line: the third field of the format is set, and the second, for exact
// values, stays off.
std::string JsonLine(std::string_view line, char separator = '.')
{
    std::string out;
    cli::ProcessLine(line, cli::Format{separator, false, true}, out);
    return out;
}

const LineCase kJsonLines[] = {
    {"gcd", "gcd\t12\t18", R"({"command":"gcd","text1":"12","text2":"18","result":"6"})"},
    {"lcm", "lcm\t2147483647\t2147483646",
     R"({"command":"lcm","text1":"2147483647","text2":"2147483646","result":"4.61168601198494E18",)"
     R"("exact":"4611686011984936962"})"},
    {"lcm_plain", "lcm\t-4\t6", R"({"command":"lcm","text1":"-4","text2":"6","result":"-12","exact":"-12"})"},
    {"steps", "steps\t-4\t6",
     R"({"command":"steps","text1":"-4","text2":"6","steps":[{"dividend":6,"divisor":-4,"quotient":-1,)"
     R"("remainder":2},{"dividend":-4,"divisor":2,"quotient":-2,"remainder":0}],"result":"2"})"},
    {"steps_failing_first", "steps\t0\t5",
     R"({"command":"steps","text1":"0","text2":"5","steps":[],)"
     R"("error":{"kind":"EDivByZero","message":"Division by zero"}})"},
    {"steps_invalid_text", "steps\t1\t2a",
     R"({"command":"steps","text1":"1","text2":"2a","steps":[],)"
     R"("error":{"kind":"EConvertError","message":"'2a' is not a valid integer value"}})"},
    {"overflow", "lcm\t-2147483648\t-1",
     R"({"command":"lcm","text1":"-2147483648","text2":"-1",)"
     R"("error":{"kind":"EIntOverflow","message":"Integer overflow"}})"},
    {"texts_as_given", "gcd\t  7 \t1",
     R"({"command":"gcd","text1":"  7 ","text2":"1",)"
     R"("error":{"kind":"EConvertError","message":"'  7 ' is not a valid integer value"}})"},
    // Escapes: the two JSON must have, the control characters, and what ends a JavaScript line.
    {"escapes", "gcd\t\"\\\b\f\r\x01\x1f\x7f\t1",
     R"({"command":"gcd","text1":"\"\\\b\f\r\u0001\u001f\u007f","text2":"1",)"
     R"("error":{"kind":"EConvertError","message":"'\"\\\b\f\r\u0001\u001f\u007f' is not a valid integer value"}})"},
    {"line_separators", "gcd\t\xe2\x80\xa8\xe2\x80\xa9\t1",
     R"({"command":"gcd","text1":"\u2028\u2029","text2":"1",)"
     R"("error":{"kind":"EConvertError","message":"'\u2028\u2029' is not a valid integer value"}})"},
    {"utf8_as_it_is", "gcd\t\xd0\xb4\xf0\x9f\x98\x80\t1",
     "{\"command\":\"gcd\",\"text1\":\"\xd0\xb4\xf0\x9f\x98\x80\",\"text2\":\"1\",\"error\":{\"kind\":"
     "\"EConvertError\",\"message\":\"'\xd0\xb4\xf0\x9f\x98\x80' is not a valid integer value\"}}"},
    // Not UTF-8: U+FFFD for each ill-formed piece, and every byte in the _hex twin.
    {"not_utf8", "gcd\t1\t\xff\xe2\x80z",
     "{\"command\":\"gcd\",\"text1\":\"1\",\"text2\":\"\xef\xbf\xbd\xef\xbf\xbdz\",\"text2_hex\":\"ffe2807a\","
     "\"error\":{\"kind\":\"EConvertError\",\"message\":\"'\xef\xbf\xbd\xef\xbf\xbdz' is not a valid integer "
     "value\",\"message_hex\":\"27ffe2807a27206973206e6f7420612076616c696420696e74656765722076616c7565\"}}"},
    {"surrogate_and_overlong", "gcd\t\xed\xa0\x80\xc0\xaf\t1",
     "{\"command\":\"gcd\",\"text1\":\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\","
     "\"text1_hex\":\"eda080c0af\",\"text2\":\"1\",\"error\":{\"kind\":\"EConvertError\",\"message\":\"'"
     "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd' is not a valid integer value\","
     "\"message_hex\":\"27eda080c0af27206973206e6f7420612076616c696420696e74656765722076616c7565\"}}"},
    // Lines not of the form: the line itself, so that nothing of it is lost.
    {"empty_line", "",
     R"({"line":"","error":{"kind":"usage","message":"expected 3 tab-separated fields: gcd|lcm, text1, text2"}})"},
    {"unknown_command", "GCD\t1\t2",
     R"({"line":"GCD\t1\t2","error":{"kind":"usage","message":"unknown command: expected gcd, lcm or steps"}})"},
    {"nul_byte", std::string_view("gcd\t1\0\t2", 8),
     R"({"line":"gcd\t1\u0000\t2","error":{"kind":"usage","message":"NUL byte in line"}})"},
    {"not_utf8_line", "gcd\xff\t1",
     "{\"line\":\"gcd\xef\xbf\xbd\\t1\",\"line_hex\":\"676364ff0931\",\"error\":{\"kind\":\"usage\","
     "\"message\":\"expected 3 tab-separated fields: gcd|lcm, text1, text2\"}}"},
};

class JsonLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(JsonLineTest, GivesOneJsonObjectOnOneLine)
{
    // The single newline at the end is the whole line structure: line breaks within a text must
    // appear as escapes.
    EXPECT_EQ(JsonLine(GetParam().line), std::string(GetParam().output) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Table, JsonLineTest, ::testing::ValuesIn(kJsonLines),
                         [](const auto& row_info) { return std::string(row_info.param.tag); });

TEST(ProcessLine, UsesTheSeparatorOnlyInScientificForm)
{
    // The same multiple as in the tables, now with a comma in place of the point.
    EXPECT_EQ(Line("lcm\t2147483647\t2147483646", ','), "4,61168601198494E18\n");
    // A plain whole number has no decimal separator, so the comma leaves it unchanged.
    EXPECT_EQ(Line("lcm\t12\t18", ','), "36\n");
}

TEST(ProcessLine, StartsEachLineFromFreshWorkingNumbers)
{
    // After a failing line the next one must not see its fields: 0 with -5 gives -5 either way,
    // so compare with what the same line gives on its own.
    std::string out;
    // Fails on its second division, after the first has already changed the working numbers, so
    // there would be something to carry over into the next line.
    cli::ProcessLine("gcd\t-2147483648\t-1", {}, out);
    cli::ProcessLine("gcd\t0\t-5", {}, out);
    // Both answers are in one string: the error of the first line, then the second line's own
    // result.
    EXPECT_EQ(out, "error\tEIntOverflow\tInteger overflow\n-5\n");
}

} // namespace
