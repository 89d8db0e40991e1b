// SPDX-License-Identifier: MIT
#include "calc/errors.h"
#include "calc/euclid.h"
#include "cases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Tests the remainder loop on plain integers, without any text conversion. Euclid takes two
// numbers and a remainder by reference, so each test looks at the returned value and at what is
// left in the three variables. The remainder starts from the marker below, which shows whether a
// step ever wrote it. Tables cover both branches and the failing pairs, and random pairs are
// compared with std::gcd.
constexpr std::int32_t kPoison = 0x5EED;

class LoopTest : public ::testing::TestWithParam<cases::LoopCase> {};

TEST_P(LoopTest, LeavesTheResultWhereItsBranchPutsIt)
{
    const auto& row = GetParam();
    std::int32_t n1 = row.number1, n2 = row.number2, rem = kPoison;
    EXPECT_EQ(calc::Euclid(n1, n2, rem), row.result);
    // The fields are the loop's own state: a copy-based loop would leave the inputs behind.
    EXPECT_EQ(rem, 0);
    // With 12 and 18 the larger number is second, so the mirror branch ends with 0 and 6; 18 and
    // 12 end with 6 and 0.
    EXPECT_EQ(row.mirror ? n2 : n1, row.result);
    EXPECT_EQ(row.mirror ? n1 : n2, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, LoopTest, ::testing::ValuesIn(cases::kLoopCases), [](const auto& row_info) {
    auto name = [](std::int32_t v) {
        std::string tag = v < 0 ? "m" : "";
        // Widened before negating, because 2147483648 doesn't fit in an int32.
        tag += std::to_string(v < 0 ? -static_cast<std::int64_t>(v) : v);
        return tag;
    };
    return name(row_info.param.number1) + "_" + name(row_info.param.number2);
});

struct FailureCase {
    const char* tag;
    std::int32_t number1, number2;
    bool overflow;
    // The fields after the failing step: whatever the earlier steps wrote.
    std::int32_t after1, after2, after_remainder;
};
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.tag;
}

// The three zero rows fail in their first step, so the marker survives. The two overflow rows get
// through one step, where -1 rem the minimum is -1, and fail on the minimum by -1 with the pair
// already shifted.
constexpr FailureCase kFailures[] = {
    {"zero_then_positive", 0, 5, false, 0, 5, kPoison},
    {"positive_then_zero", 5, 0, false, 5, 0, kPoison},
    {"both_zero", 0, 0, false, 0, 0, kPoison},
    {"min_then_minus_one", cases::kMin, -1, true, -1, cases::kMin, -1},
    {"minus_one_then_min", -1, cases::kMin, true, cases::kMin, -1, -1},
};

class LoopFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Dividing by zero, or the minimum by -1, is undefined in C++, so the error has to be raised
// before the operation.
TEST_P(LoopFailureTest, FailsBeforeDividingAndKeepsEarlierSteps)
{
    const auto& row = GetParam();
    std::int32_t n1 = row.number1, n2 = row.number2, rem = kPoison;
    // The lambda captures by reference, so the writes made before the throw can be checked below.
    if (row.overflow)
        EXPECT_THAT([&] { calc::Euclid(n1, n2, rem); }, ThrowsMessage<calc::EIntOverflow>(StrEq("Integer overflow")));
    else
        EXPECT_THAT([&] { calc::Euclid(n1, n2, rem); }, ThrowsMessage<calc::EDivByZero>(StrEq("Division by zero")));
    EXPECT_EQ(n1, row.after1);
    EXPECT_EQ(n2, row.after2);
    EXPECT_EQ(rem, row.after_remainder);
}

INSTANTIATE_TEST_SUITE_P(Table, LoopFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& row_info) { return std::string(row_info.param.tag); });

TEST(Rem, TruncatesTowardZero)
{
    EXPECT_EQ(calc::Rem(7, 3), 1);
    EXPECT_EQ(calc::Rem(-7, 3), -1);
    EXPECT_EQ(calc::Rem(7, -3), 1);
    EXPECT_EQ(calc::Rem(-7, -3), -1);
    EXPECT_EQ(calc::Rem(cases::kMin, 1), 0);
    // -2147483648 is -1 * 2147483647 - 1, so -1 remains.
    EXPECT_EQ(calc::Rem(cases::kMin, cases::kMax), -1);
}

TEST(Euclid, MagnitudeIsTheGreatestCommonDivisorOnRandomPairs)
{
    // Pairs with a known common factor, so that results other than 1 are common.
    std::mt19937 rng(11);
    for (int i = 0; i < 100000; ++i) {
        const std::int32_t factor = 1 + static_cast<std::int32_t>(rng() % 1000);
        // Dividing the limits by the factor keeps the products in range: with 1000 the bound is
        // 2147483, giving at most 2147483000.
        std::uniform_int_distribution<std::int32_t> any(cases::kMin / factor, cases::kMax / factor);
        const std::int32_t a = any(rng) * factor, b = any(rng) * factor;
        // std::gcd accepts a zero, but the loop can report it as a division by zero.
        if (a == 0 || b == 0)
            continue;
        // Computed in 64 bits because the magnitude of the minimum doesn't fit in an int32.
        const std::int64_t expected = std::gcd<std::int64_t, std::int64_t>(a, b);
        std::int32_t n1 = a, n2 = b, rem = 0;
        // A factor of 1 can produce this pair, which the loop answers with an overflow error.
        if ((a == cases::kMin && b == -1) || (a == -1 && b == cases::kMin))
            continue;
        const std::int32_t g = calc::Euclid(n1, n2, rem);
        ASSERT_EQ(g < 0 ? -static_cast<std::int64_t>(g) : g, expected) << a << " " << b;
    }
}

} // namespace
