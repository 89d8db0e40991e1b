// SPDX-License-Identifier: MIT
#include "calc/commands.h"
#include "calc/errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <system_error>
#include <type_traits>

namespace {

// Runs the gcd and lcm commands from two input texts to the text shown, the exception raised and
// the state left in the caller's WorkingNumbers. One table of good inputs drives the result checks
// and one of bad inputs drives the failure checks. Both the failure checks and the final-state
// check go through a list of adapters that give the commands one signature, so the commands are
// held to the same fields and errors. The fields are passed by reference and outlive the call,
// which is why they are compared even after a throw.
static_assert(std::is_base_of_v<rtl::Exception, calc::EConvertError>);
static_assert(std::is_base_of_v<rtl::Exception, calc::EIntError>);
static_assert(std::is_base_of_v<calc::EIntError, calc::EDivByZero>);
static_assert(std::is_base_of_v<calc::EIntError, calc::EIntOverflow>);
// A handler for EIntError must not catch a conversion failure, so bad text and failed arithmetic
// stay separable by type.
static_assert(!std::is_base_of_v<calc::EIntError, calc::EConvertError>);

struct CommandCase {
    const char* tag;
    std::string_view text1, text2;
    std::string_view gcd, lcm;
    std::string_view exact; // the whole multiple that lcm shows in 15 digits
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandCase; failure output then names the row by its tag.
void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.tag;
}

// The results are signed. For 4 and -6 the remainders run 4 % -6 = 4, -6 % 4 = -2, 4 % -2 = 0,
// which leaves -2, and the multiple is -24 / -2 = 12. In two_stage_rounding, 4611684697724944998
// becomes 461168469772494500 at 18 digits, and the trailing 500 then rounds the 15-digit form up
// to end in 495; rounding once would end in 494.
constexpr CommandCase kCommands[] = {
    {"twelve_eighteen", "12", "18", "6", "36", "36"},
    {"four_minus_six", "4", "-6", "-2", "12", "12"},
    {"minus_four_six", "-4", "6", "2", "-12", "-12"},
    {"three_minus_five", "3", "-5", "1", "-15", "-15"},
    {"minus_three_five", "-3", "5", "-1", "15", "15"},
    {"zero_minus_five", "0", "-5", "-5", "0", "0"}, // a negative zero product is shown as 0
    {"hex_and_spaces", "  $C", "0x12", "6", "36", "36"},
    {"large_coprime", "123456789", "987654321", "9", "1.35480701236261E16", "13548070123626141"},
    {"max_and_max_less_one", "2147483647", "2147483646", "1", "4.61168601198494E18", "4611686011984936962"},
    {"two_stage_rounding", "2147483647", "2147483034", "1", "4.61168469772495E18", "4611684697724944998"},
    {"largest_multiple", "-2147483648", "2147483647", "-1", "4.6116860162799E18", "4611686016279904256"},
    {"min_and_min", "-2147483648", "-2147483648", "-2147483648", "-2147483648", "-2147483648"},
    {"min_and_one", "-2147483648", "1", "1", "-2147483648", "-2147483648"},
    // 15 digits stay plain, 16 do not: the first multiples that the box shows rounded.
    {"fifteen_digits", "344096559", "2906161", "1", "999999999999999", "999999999999999"},
    {"sixteen_digits", "2147483647", "465662", "1", "1.00000153002931E15", "1000001530029314"},
    {"negative_scientific", "-2147483648", "1073741823", "1", "-2.30584300706621E18", "-2305843007066210304"},
};

class CommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandTest, GcdShowsTheLoopResult)
{
    calc::WorkingNumbers fields;
    EXPECT_EQ(calc::GcdCommand(GetParam().text1, GetParam().text2, fields).view(), GetParam().gcd);
    EXPECT_EQ(fields.Remainder, 0);
}

TEST_P(CommandTest, LcmShowsTheExactMultiple)
{
    calc::WorkingNumbers fields;
    EXPECT_EQ(calc::LcmCommand(GetParam().text1, GetParam().text2, '.', fields).view(), GetParam().lcm);
    EXPECT_EQ(fields.Remainder, 0);
}

TEST_P(CommandTest, LcmTextsAreTheShownAndTheWholeMultiple)
{
    const CommandCase& row = GetParam();
    calc::WorkingNumbers fields;
    const calc::LcmTexts texts = calc::LcmCommandTexts(row.text1, row.text2, '.', fields);
    EXPECT_EQ(texts.shown.view(), row.lcm);
    EXPECT_EQ(fields.Remainder, 0);
    // Binds to the member of texts, which lives to the end of the test, so the pointers taken from
    // its view below stay comparable.
    const calc::ResultText& exact = texts.exact;
    EXPECT_EQ(exact.view(), row.exact);
    // The shown text is the general format of exactly this value.
    std::int64_t value = 0;
    // from_chars stops at the first character that doesn't fit and still reports success, so end
    // has to be checked as well to prove that the whole text is one number.
    const auto [end, error] = std::from_chars(exact.view().data(), exact.view().data() + exact.view().size(), value);
    // Fatal, unlike the checks above: on an error value keeps its 0 and the format check below
    // would compare the wrong number.
    ASSERT_EQ(error, std::errc());
    ASSERT_EQ(end, exact.view().data() + exact.view().size());
    EXPECT_EQ(calc::FormatLcm(value, '.'), row.lcm);
}

// The tag becomes part of the test name, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, CommandTest, ::testing::ValuesIn(kCommands),
                         [](const auto& row_info) { return std::string(row_info.param.tag); });

TEST(LcmCommand, UsesTheGivenSeparator)
{
    calc::WorkingNumbers fields;
    EXPECT_EQ(calc::LcmCommand("2147483647", "2147483646", ',', fields).view(), "4,61168601198494E18");
    const calc::LcmTexts texts = calc::LcmCommandTexts("2147483647", "2147483646", ',', fields);
    EXPECT_EQ(texts.shown.view(), "4,61168601198494E18");
    EXPECT_EQ(texts.exact.view(), "4611686011984936962"); // digits only: no separator to take
}

// The fields as a fresh window has them after an earlier command: poisoned, so that a command
// that skips a write, or writes too early, shows.
struct FieldsFixture : ::testing::Test {
    calc::WorkingNumbers fields{111, 222, 333};
};

using Command = calc::ResultText (*)(std::string_view, std::string_view, calc::WorkingNumbers&);
// Lambdas without captures convert to the plain function pointer type, which hides the extra
// separator, observer and result type. A command added here goes through both the final-state and
// the failure checks.
const Command kEveryCommand[] = {
    [](std::string_view a, std::string_view b, calc::WorkingNumbers& w) { return calc::GcdCommand(a, b, w); },
    [](std::string_view a, std::string_view b, calc::WorkingNumbers& w) { return calc::LcmCommand(a, b, '.', w); },
    [](std::string_view a, std::string_view b, calc::WorkingNumbers& w) {
        return calc::LcmCommandTexts(a, b, '.', w).exact;
    },
    // The steps command's: the same reading and loop, observed.
    [](std::string_view a, std::string_view b, calc::WorkingNumbers& w) {
        // Discards each step, so that what is compared is the observed overload's effect on the
        // fields and its errors.
        struct : calc::StepObserver {
            void OnStep(const calc::Step&) override {}
        } ignore;
        return calc::GcdCommand(a, b, w, ignore);
    },
};

TEST_F(FieldsFixture, SuccessLeavesTheLoopsFinalState)
{
    for (const Command command : kEveryCommand) {
        // Poisons the fields again for each command, or it would start from what the previous one
        // left.
        fields = {111, 222, 333};
        // 12 < 18, so Number2 is divided by Number1: 18 % 12 = 6 gives {6, 12}, then 12 % 6 = 0
        // gives {0, 6}.
        command("12", "18", fields); // mirror branch
        EXPECT_EQ(fields.Number1, 0);
        EXPECT_EQ(fields.Number2, 6);
        EXPECT_EQ(fields.Remainder, 0);
        // Deliberately starts from the {0, 6, 0} just checked: a Remainder that is already 0 must
        // not end the loop before its first step. The result lands in Number1 this time.
        command("18", "12", fields); // direct branch
        EXPECT_EQ(fields.Number1, 6);
        EXPECT_EQ(fields.Number2, 0);
        EXPECT_EQ(fields.Remainder, 0);
    }
}

struct FailureCase {
    const char* tag;
    std::string_view text1, text2;
    std::string_view kind, message;
    calc::WorkingNumbers after; // the fields as the failure leaves them, from {111, 222, 333}
};
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.tag;
}

// In div_by_zero, 0 < 5 makes the first step 5 % 0, which fails before Remainder is written, so
// 333 survives. In overflow the first step succeeds, -1 % -2147483648 = -1, and moves the numbers
// to {-1, -2147483648}; the second, -2147483648 % -1, is the one that throws.
const FailureCase kFailures[] = {
    // An invalid first text touches nothing, and the second is not converted at all.
    {"first_empty", "", "", "EConvertError", "'' is not a valid integer value", {111, 222, 333}},
    {"both_invalid", "1 2", "x", "EConvertError", "'1 2' is not a valid integer value", {111, 222, 333}},
    // An invalid second text leaves the first number stored.
    {"second_invalid", "12", "12a", "EConvertError", "'12a' is not a valid integer value", {12, 222, 333}},
    // The loop keeps what its steps wrote before the failing one.
    {"div_by_zero", "0", "5", "EDivByZero", "Division by zero", {0, 5, 333}},
    {"overflow", "-2147483648", "-1", "EIntOverflow", "Integer overflow", {-1, -2147483648, -1}},
};

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, EveryCommandFailsAlikeAndLeavesTheFields)
{
    const FailureCase& row = GetParam();
    for (const Command command : kEveryCommand) {
        calc::WorkingNumbers fields{111, 222, 333};
        try {
            const calc::ResultText result = command(row.text1, row.text2, fields);
            // Not fatal, so the fields are still compared and the remaining commands still run.
            ADD_FAILURE() << "gave " << result.view();
        } catch (const rtl::Exception& error) {
            // Catching by reference keeps the thrown object's dynamic type, which the kind is
            // taken from.
            EXPECT_EQ(calc::KindName(error), row.kind);
            EXPECT_EQ(error.Message(), row.message);
        }
        EXPECT_EQ(fields.Number1, row.after.Number1);
        EXPECT_EQ(fields.Number2, row.after.Number2);
        EXPECT_EQ(fields.Remainder, row.after.Remainder);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& row_info) { return std::string(row_info.param.tag); });

// EDivByZero and EIntOverflow are also EIntError, and all of them are rtl::Exception, so a lookup
// that tested a base before its derived types would give the wrong name here.
TEST(KindName, NamesTheMostDerivedKind)
{
    EXPECT_EQ(calc::KindName(calc::EConvertError("m")), "EConvertError");
    EXPECT_EQ(calc::KindName(calc::EDivByZero("m")), "EDivByZero");
    EXPECT_EQ(calc::KindName(calc::EIntOverflow("m")), "EIntOverflow");
    EXPECT_EQ(calc::KindName(calc::EIntError("m")), "EIntError");
    EXPECT_EQ(calc::KindName(rtl::Exception("m")), "Exception");
}

TEST(Exception, CarriesItsMessageAsWhat)
{
    const calc::EDivByZero error("Division by zero");
    // Reads the text through the standard base, as a handler that knows only std::exception would.
    const std::exception& base = error;
    EXPECT_STREQ(base.what(), "Division by zero");
    EXPECT_EQ(error.Message(), "Division by zero");
}

} // namespace
