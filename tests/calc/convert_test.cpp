// SPDX-License-Identifier: MIT
#include "calc/convert.h"
#include "calc/errors.h"
#include "cases.h"
#include "fuzz/reference.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Turns a test row's text into a name that GoogleTest accepts, which may hold just ASCII letters,
// digits and underscores. Letters and digits stay as they are, and other bytes become their
// decimal code between underscores, so "-7" gives "_45_7" and a space gives "_32_".
std::string Printable(std::string_view text)
{
    std::string tag;
    for (const char ch : text) {
        // std::isalnum is undefined for a negative char. The unsigned value also keeps a minus
        // sign out of the name: byte 0xFF gives "_255_", not "_-1_".
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c))
            tag += static_cast<char>(c);
        else
            tag += "_" + std::to_string(c) + "_";
    }
    // GoogleTest refuses an empty name, so the empty text needs a word of its own.
    return tag.empty() ? "empty" : tag;
}

class ValidTextTest : public ::testing::TestWithParam<cases::ValidText> {};

TEST_P(ValidTextTest, ConvertsToItsValue)
{
    EXPECT_EQ(calc::StrToInt(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Table, ValidTextTest, ::testing::ValuesIn(cases::kValidTexts),
                         [](const auto& row_info) { return Printable(row_info.param.text); });

class InvalidTextTest : public ::testing::TestWithParam<std::string_view> {};

TEST_P(InvalidTextTest, FailsWithTheWholeTextInTheMessage)
{
    // Message() rather than what(): the text may hold a NUL byte, which what() would cut.
    const std::string text(GetParam());
    // A plain try block gives access to Message(). An exception of another type passes through it,
    // and GoogleTest reports that as a failure too.
    try {
        const std::int32_t value = calc::StrToInt(text);
        // Reached when nothing was thrown; the value shows what the text was wrongly read as.
        ADD_FAILURE() << "converted to " << value;
    } catch (const calc::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, InvalidTextTest, ::testing::ValuesIn(cases::kInvalidTexts),
                         [](const auto& row_info) { return Printable(row_info.param); });

TEST(StrToInt, AcceptsEveryDecimalValueOfTheRangeAsWritten)
{
    // Every text std::to_chars writes for an int32 must come back as the same value, and one
    // more or less at the ends must not.
    std::mt19937 rng(7);
    // Both bounds are inclusive, so the two ends of the 32-bit range can be drawn as well.
    std::uniform_int_distribution<std::int32_t> any(cases::kMin, cases::kMax);
    for (int i = 0; i < 100000; ++i) {
        const std::int32_t v = any(rng);
        char buf[16];
        // std::to_chars writes no terminating NUL, so the returned end pointer is what marks the
        // length. The longest text, "-2147483648", takes 11 of the 16 bytes.
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        // The braces build a view from pointer and length. ASSERT stops at the first mismatch
        // instead of reporting up to 100000 of them.
        ASSERT_EQ(calc::StrToInt({buf, static_cast<std::size_t>(end - buf)}), v) << std::string(buf, end);
    }
    // One above the largest value and one below the smallest: neither may wrap around to the other
    // end of the range.
    EXPECT_THROW(calc::StrToInt("2147483648"), calc::EConvertError);
    EXPECT_THROW(calc::StrToInt("-2147483649"), calc::EConvertError);
}

TEST(StrToInt, KeepsAVeryLongTextWholeInTheMessage)
{
    // The final "x" is what makes this text invalid in form, after 105000 bytes of blanks and
    // digits. The message must then carry all 105001 bytes, neither trimmed nor cut.
    const std::string text = std::string(100000, ' ') + std::string(5000, '9') + "x";
    try {
        calc::StrToInt(text);
        FAIL() << "no error";
    } catch (const calc::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
    }
}

TEST(IntToStr, WritesFewestDigitsAndAHyphenMinus)
{
    const std::pair<std::int32_t, std::string_view> rows[] = {
        {0, "0"}, {7, "7"}, {-7, "-7"}, {1000, "1000"}, {cases::kMax, "2147483647"}, {cases::kMin, "-2147483648"},
    };
    for (const auto& [value, text] : rows)
        EXPECT_EQ(calc::IntToStr(value), text);
}

// The exact multiple's digits: 64 bits, the 32-bit boundaries, where digits are split off nine
// at a time, and the extremes.
TEST(IntToStr, WritesEvery64BitValueInFull)
{
    // 4294967296 is the first value that needs more than 32 bits. 1000000000 and
    // 1000000000000000000 end in one and two groups of nine zeros, which vanish if a lower group
    // is written without its leading zeros. The minimum has a magnitude one above the maximum, so
    // it can't simply be negated in 64 bits.
    const std::pair<std::int64_t, std::string_view> rows[] = {
        {0, "0"},
        {-1, "-1"},
        {4294967295, "4294967295"},
        {4294967296, "4294967296"},
        {1000000000, "1000000000"},
        {1000000000000000000, "1000000000000000000"},
        {-4611686016279904256, "-4611686016279904256"},
        {4611686011984936962, "4611686011984936962"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& [value, text] : rows) {
        char out[calc::kMaxNumberText];
        // The call fills the buffer and returns the length, and the view takes that length instead
        // of looking for a terminator.
        EXPECT_EQ(std::string_view(out, calc::IntToStr(value, out)), text);
    }
}

class LcmFormatTest : public ::testing::TestWithParam<cases::LcmFormatCase> {};

TEST_P(LcmFormatTest, ShowsTheGeneralFormat)
{
    EXPECT_EQ(calc::FormatLcm(GetParam().value, '.'), GetParam().shown);
}

TEST_P(LcmFormatTest, PutsTheGivenSeparatorWhereThePointWas)
{
    // The expected text is the table's own with its point exchanged. A row shown in plain digits
    // has no point and must come out the same with either separator.
    std::string expected(GetParam().shown);
    for (char& c : expected)
        if (c == '.')
            c = ',';
    EXPECT_EQ(calc::FormatLcm(GetParam().value, ','), expected);
}

// Both texts at once are each text alone, on the table's values and on random ones of every length.
TEST_P(LcmFormatTest, WritesTheExactValueBesideIt)
{
    // Seeding with the row's value gives each row its own random numbers, and the same ones on
    // each run.
    std::mt19937_64 rng(static_cast<std::uint64_t>(GetParam().value));
    std::vector<std::int64_t> values = {GetParam().value};
    // Shifting a 64-bit draw right by 0 to 63 places spreads the values over short and long
    // numbers; unshifted draws would nearly all have 18 or 19 digits. Odd rounds flip the sign.
    for (int i = 0; i < 200; ++i)
        values.push_back(static_cast<std::int64_t>(rng() >> (rng() % 64)) * (i % 2 == 0 ? 1 : -1));
    for (const std::int64_t value : values) {
        char shown[calc::kMaxNumberText], exact[calc::kMaxNumberText], alone[calc::kMaxNumberText];
        std::size_t exact_size = 0;
        // One call fills two buffers: the length of the shown text is returned, and that of the
        // exact text comes back through exact_size.
        const std::size_t shown_size = calc::FormatLcm(value, ',', shown, exact, exact_size);
        EXPECT_EQ(std::string_view(shown, shown_size), calc::FormatLcm(value, ',')) << value;
        EXPECT_EQ(std::string_view(exact, exact_size), std::string_view(alone, calc::IntToStr(value, alone))) << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LcmFormatTest, ::testing::ValuesIn(cases::kLcmFormatCases), [](const auto& row_info) {
    const auto v = row_info.param.value;
    std::string tag = v < 0 ? "minus" : "";
    // A test name can't hold a hyphen, hence the word "minus". Subtracting from zero in unsigned
    // arithmetic gives the magnitude even of the smallest 64-bit value, where a signed negation
    // would overflow.
    tag += std::to_string(v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
    return tag;
});

// Ties the reference to the table's fixed texts, so that the comparison with generated values
// below rests on a reference checked apart from calc.
TEST(FormatLcm, ReferenceAgreesWithTheTable)
{
    for (const auto& row : cases::kLcmFormatCases)
        EXPECT_EQ(fuzz::reference::FormatLcm(row.value, '.'), row.shown);
}

TEST(FormatLcm, MatchesTheReferenceOnGeneratedValues)
{
    std::mt19937_64 rng(2024);
    std::vector<std::int64_t> values;
    std::uniform_int_distribution<std::int64_t> any(std::numeric_limits<std::int64_t>::min(),
                                                    std::numeric_limits<std::int64_t>::max());
    for (int i = 0; i < 200000; ++i)
        values.push_back(any(rng));
    // Values of 15 to 19 digits ending right at, or one off, a rounding tie of either stage.
    const std::pair<std::int64_t, std::int64_t> spans[] = {
        {1000000000000000, 9999999999999999},       // 16 digits
        {10000000000000000, 99999999999999999},     // 17
        {100000000000000000, 999999999999999999},   // 18
        {1000000000000000000, 4611686018427387904}, // 19, up to the largest multiple there is
    };
    for (const auto& [low, high] : spans) {
        // Leaving out the last thousand keeps base plus the largest tail, 999, inside the span:
        // with 16 digits the highest sum is 9999999999998999.
        std::uniform_int_distribution<std::int64_t> lead(low / 1000, high / 1000 - 1);
        for (int i = 0; i < 20000; ++i) {
            const std::int64_t base = lead(rng) * 1000;
            // 4, 5 and 6 lie around half of ten, and 499, 500 and 501 around half of a thousand.
            // 495 turns into 500 once its last digit is rounded up, so rounding in two steps can
            // differ from rounding in one.
            for (std::int64_t tail : {0, 1, 4, 5, 6, 9, 494, 495, 499, 500, 501, 994, 995, 999}) {
                values.push_back(base + tail);
                values.push_back(-(base + tail));
            }
        }
    }
    // Runs of nines, where every rounding carries through all the digits.
    for (std::int64_t run = 999999999999999;; run = run * 10 + 9) {
        // Three steps to each side cross the point where a digit is gained: 999999999999999 + 1 is
        // 1000000000000000.
        for (int d = -3; d <= 3; ++d)
            values.push_back(run + d);
        // Checked before the loop multiplies by ten: the run of 18 nines is the last, since 19
        // nines don't fit in 64 bits.
        if (run > std::numeric_limits<std::int64_t>::max() / 10)
            break;
    }
    values.push_back(std::numeric_limits<std::int64_t>::min());
    values.push_back(std::numeric_limits<std::int64_t>::max());

    for (const std::int64_t v : values)
        ASSERT_EQ(calc::FormatLcm(v, '.'), fuzz::reference::FormatLcm(v, '.')) << v;
}

TEST(FormatLcm, PlainValuesMatchToChars)
{
    std::mt19937_64 rng(5);
    // Numbers of up to 15 digits are shown in full. The comma passed below must therefore not turn
    // up in the text.
    std::uniform_int_distribution<std::int64_t> plain(-999999999999999, 999999999999999);
    for (int i = 0; i < 100000; ++i) {
        const std::int64_t v = plain(rng);
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        ASSERT_EQ(calc::FormatLcm(v, ','), std::string(buf, end));
    }
}

} // namespace
