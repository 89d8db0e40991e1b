// SPDX-License-Identifier: MIT
// The remainder loop both commands run. It works on the caller's three fields in place and
// leaves the last state in them, also when a step fails.
#pragma once

#include <cstdint>
#include <string>

namespace calc {

// Signed, truncating remainder (the dividend's sign), checked before dividing so that no
// division is ever undefined: divisor 0 -> EDivByZero("Division by zero"),
// -2147483648 rem -1 -> EIntOverflow("Integer overflow").
std::int32_t Rem(std::int32_t dividend, std::int32_t divisor);

// Picks the branch once by signed comparison, then swaps roles every step; returns the last
// non-zero divisor, which may be negative:  (12, 18) -> 6   (4, -6) -> -2   (0, -5) -> -5
// (0, 5) -> EDivByZero   (-2147483648, -1) -> EIntOverflow on the second step.
std::int32_t Euclid(std::int32_t& Number1, std::int32_t& Number2, std::int32_t& Remainder);

// One remainder step as the loop ran it: dividend = divisor * quotient + remainder, the quotient
// rounded toward zero.
struct Step {
    std::int32_t dividend;
    std::int32_t divisor;
    std::int32_t quotient;
    std::int32_t remainder;
    friend bool operator==(const Step&, const Step&) = default;
};

// Told of each step the loop has completed, in order, before the fields move on to the next.
// A step that fails is not told: its error ends the loop.
class StepObserver {
public:
    virtual void OnStep(const Step& step) = 0;

protected:
    ~StepObserver() = default;
};

// The same loop, telling observer of every step. Euclid without one is a loop of its own
// instantiation, with no call and no test for an observer in it.
//   (12, 18) -> {18, 12, 1, 6}, {12, 6, 2, 0}; 6
//   (-2147483648, -1) -> {-1, -2147483648, 0, -1}; then EIntOverflow
std::int32_t Euclid(std::int32_t& Number1, std::int32_t& Number2, std::int32_t& Remainder, StepObserver& observer);

// A step as the steps command writes it: "18 = 12 * 1 + 6", "-6 = 4 * -1 + -2".
std::string StepText(const Step& step);

} // namespace calc
