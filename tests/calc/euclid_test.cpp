// SPDX-License-Identifier: MIT
#include "calc/errors.h"
#include "calc/euclid.h"
#include "cases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Starting value for the remainder field. A zero divisor must leave it untouched, while a finished
// loop must have replaced it with 0, so a test can tell whether the field was written.
constexpr std::int32_t kPoison = 0x5EED;

class LoopTest : public ::testing::TestWithParam<cases::LoopCase> {};

TEST_P(LoopTest, LeavesTheResultWhereItsBranchPutsIt)
{
    const auto& row = GetParam();
    // Euclid takes these by reference and works in them, so they are fresh copies of the row, not
    // the row itself.
    std::int32_t n1 = row.number1, n2 = row.number2, rem = kPoison;
    EXPECT_EQ(calc::Euclid(n1, n2, rem), row.result);
    // The fields are the loop's own state: a copy-based loop would leave the inputs behind.
    EXPECT_EQ(rem, 0);
    // The mirror loop divides the second number by the first and ends with the result in the
    // second field. For 12 and 18 the fields go from (12, 18) to (6, 12) to (0, 6); for 18 and 12
    // they end as (6, 0).
    EXPECT_EQ(row.mirror ? n2 : n1, row.result);
    EXPECT_EQ(row.mirror ? n1 : n2, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, LoopTest, ::testing::ValuesIn(cases::kLoopCases), [](const auto& row_info) {
    auto name = [](std::int32_t v) {
        std::string tag = v < 0 ? "m" : "";
        // Widened before the negation because 2147483648 doesn't fit in 32 bits. The "m" stands in
        // for the hyphen a test name can't hold, so 4 and -6 give "4_m6".
        tag += std::to_string(v < 0 ? -static_cast<std::int64_t>(v) : v);
        return tag;
    };
    return name(row_info.param.number1) + "_" + name(row_info.param.number2);
});

struct FailureCase {
    const char* tag;
    std::int32_t number1, number2;
    // Chooses the expected error: integer overflow when true, division by zero when false.
    bool overflow;
    // The fields after the failing step: whatever the earlier steps wrote.
    std::int32_t after1, after2, after_remainder;
};
// GoogleTest finds this through the argument's namespace and prints the tag instead of the
// struct's raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.tag;
}

// With a zero divisor the first step fails and the fields keep their inputs. In the overflow rows
// one step succeeds first: from (-2147483648, -1) the remainder -1 goes into the first field and
// the old divisor moves to the second. The next quotient, 2147483648, doesn't fit.
constexpr FailureCase kFailures[] = {
    {"zero_then_positive", 0, 5, false, 0, 5, kPoison},
    {"positive_then_zero", 5, 0, false, 5, 0, kPoison},
    {"both_zero", 0, 0, false, 0, 0, kPoison},
    {"min_then_minus_one", cases::kMin, -1, true, -1, cases::kMin, -1},
    {"minus_one_then_min", -1, cases::kMin, true, cases::kMin, -1, -1},
};

class LoopFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LoopFailureTest, FailsBeforeDividingAndKeepsEarlierSteps)
{
    const auto& row = GetParam();
    std::int32_t n1 = row.number1, n2 = row.number2, rem = kPoison;
    // The matcher checks the exception's type and its full message together.
    if (row.overflow)
        EXPECT_THAT([&] { calc::Euclid(n1, n2, rem); }, ThrowsMessage<calc::EIntOverflow>(StrEq("Integer overflow")));
    else
        EXPECT_THAT([&] { calc::Euclid(n1, n2, rem); }, ThrowsMessage<calc::EDivByZero>(StrEq("Division by zero")));
    // The error must not roll the fields back: what the completed steps wrote is still there.
    EXPECT_EQ(n1, row.after1);
    EXPECT_EQ(n2, row.after2);
    EXPECT_EQ(rem, row.after_remainder);
}

INSTANTIATE_TEST_SUITE_P(Table, LoopFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& row_info) { return std::string(row_info.param.tag); });

// What an observer is told, kept for the test; the fields are looked at as each step is told.
class Recorder final : public calc::StepObserver {
public:
    // Keeps a reference, not a copy, so the caller's remainder variable must outlive the recorder.
    Recorder(const std::int32_t& remainder) : remainder_(remainder) {}
    void OnStep(const calc::Step& step) override
    {
        steps.push_back(step);
        // Reads the caller's variable at the moment of the call. This shows whether Euclid stored
        // the remainder before telling the observer.
        remainders_seen.push_back(remainder_);
    }
    std::vector<calc::Step> steps;
    // Runs parallel to steps: the same index belongs to the same call.
    std::vector<std::int32_t> remainders_seen;

private:
    const std::int32_t& remainder_;
};

// The observed loop is the loop: the same result and fields, and steps that chain as Euclid's do.
TEST_P(LoopTest, TellsAnObserverEveryStepAndEndsAsWithout)
{
    const auto& row = GetParam();
    std::int32_t n1 = row.number1, n2 = row.number2, rem = kPoison;
    Recorder recorder(rem);
    EXPECT_EQ(calc::Euclid(n1, n2, rem, recorder), row.result);
    EXPECT_EQ(rem, 0);
    EXPECT_EQ(row.mirror ? n2 : n1, row.result);
    EXPECT_EQ(row.mirror ? n1 : n2, 0);
    // Fatal on purpose, since front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(recorder.steps.empty());
    const calc::Step& first = recorder.steps.front();
    // In the mirror loop the second number is the first dividend, so 12 and 18 start with 18
    // divided by 12.
    EXPECT_EQ(first.dividend, row.mirror ? row.number2 : row.number1);
    EXPECT_EQ(first.divisor, row.mirror ? row.number1 : row.number2);
    for (std::size_t i = 0; i < recorder.steps.size(); ++i) {
        const calc::Step& step = recorder.steps[i];
        // The 64-bit product can't overflow, even if a step reports wrong numbers.
        EXPECT_EQ(std::int64_t{step.divisor} * step.quotient + step.remainder, step.dividend) << i;
        EXPECT_EQ(recorder.remainders_seen[i], step.remainder) << "told before the field was written, step " << i;
        if (i + 1 < recorder.steps.size()) {
            // Each divisor becomes the next dividend and each remainder the next divisor: 18 = 12
            // * 1 + 6 is followed by 12 = 6 * 2 + 0.
            EXPECT_EQ(recorder.steps[i + 1].dividend, step.divisor) << i;
            EXPECT_EQ(recorder.steps[i + 1].divisor, step.remainder) << i;
        }
    }
    EXPECT_EQ(recorder.steps.back().remainder, 0);
    EXPECT_EQ(recorder.steps.back().divisor, row.result);
}

TEST_P(LoopFailureTest, TellsTheStepsBeforeTheFailingOne)
{
    const auto& row = GetParam();
    std::int32_t n1 = row.number1, n2 = row.number2, rem = kPoison;
    Recorder recorder(rem);
    // EIntError is a common base of both errors, so one check serves all the rows; the exact types
    // are tested without an observer above.
    EXPECT_THROW(calc::Euclid(n1, n2, rem, recorder), calc::EIntError);
    EXPECT_EQ(n1, row.after1);
    EXPECT_EQ(n2, row.after2);
    EXPECT_EQ(rem, row.after_remainder);
    // The overflow comes on the second step, after -1 rem -2147483648 = -1; a zero divisor on the first.
    if (row.overflow)
        EXPECT_EQ(recorder.steps, (std::vector<calc::Step>{{-1, cases::kMin, 0, -1}}));
    else
        EXPECT_TRUE(recorder.steps.empty());
}

TEST(StepText, IsDividendEqualsDivisorTimesQuotientPlusRemainder)
{
    EXPECT_EQ(calc::StepText({18, 12, 1, 6}), "18 = 12 * 1 + 6");
    // The quotient is cut toward zero, so -6 / 4 is -1 and leaves -2. Negative numbers are written
    // without brackets.
    EXPECT_EQ(calc::StepText({-6, 4, -1, -2}), "-6 = 4 * -1 + -2");
    EXPECT_EQ(calc::StepText({cases::kMin, cases::kMin, 1, 0}), "-2147483648 = -2147483648 * 1 + 0");
}

TEST(Rem, TruncatesTowardZero)
{
    // The sign of the remainder follows the dividend: -7 = 3 * -2 - 1 gives -1, and 7 = -3 * -2 +
    // 1 gives 1.
    EXPECT_EQ(calc::Rem(7, 3), 1);
    EXPECT_EQ(calc::Rem(-7, 3), -1);
    EXPECT_EQ(calc::Rem(7, -3), 1);
    EXPECT_EQ(calc::Rem(-7, -3), -1);
    EXPECT_EQ(calc::Rem(cases::kMin, 1), 0);
    EXPECT_EQ(calc::Rem(cases::kMin, cases::kMax), -1);
}

TEST(Euclid, MagnitudeIsTheGreatestCommonDivisorOnRandomPairs)
{
    // Pairs with a known common factor, so that results other than 1 are common.
    std::mt19937 rng(11);
    for (int i = 0; i < 100000; ++i) {
        const std::int32_t factor = 1 + static_cast<std::int32_t>(rng() % 1000);
        // Dividing the bounds by the factor keeps the products below in 32 bits: a factor of 1000
        // draws from -2147483 to 2147483.
        std::uniform_int_distribution<std::int32_t> any(cases::kMin / factor, cases::kMax / factor);
        const std::int32_t a = any(rng) * factor, b = any(rng) * factor;
        // Zero paired with a positive number ends in a division by zero, which the failure table
        // covers.
        if (a == 0 || b == 0)
            continue;
        // Computed in 64 bits because the magnitude of -2147483648 has no 32-bit form. std::gcd
        // never returns a negative number, while Euclid's result can be one, so magnitudes are
        // compared.
        const std::int64_t expected = std::gcd<std::int64_t, std::int64_t>(a, b);
        std::int32_t n1 = a, n2 = b, rem = 0;
        // These two pairs end in integer overflow instead of a result.
        if ((a == cases::kMin && b == -1) || (a == -1 && b == cases::kMin))
            continue;
        const std::int32_t g = calc::Euclid(n1, n2, rem);
        ASSERT_EQ(g < 0 ? -static_cast<std::int64_t>(g) : g, expected) << a << " " << b;
    }
}

} // namespace
