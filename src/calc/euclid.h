// SPDX-License-Identifier: MIT
// The remainder loop both commands run. It works on the caller's three fields in place and
// leaves the last state in them, also when a step fails.
#pragma once

#include <cstdint>

namespace calc {

// Signed, truncating remainder (the dividend's sign), checked before dividing so that no
// division is ever undefined: divisor 0 -> EDivByZero("Division by zero"),
// -2147483648 rem -1 -> EIntOverflow("Integer overflow").
std::int32_t Rem(std::int32_t dividend, std::int32_t divisor);

// Picks the branch once by signed comparison, then swaps roles every step; returns the last
// non-zero divisor, which may be negative:  (12, 18) -> 6   (4, -6) -> -2   (0, -5) -> -5
// (0, 5) -> EDivByZero   (-2147483648, -1) -> EIntOverflow on the second step.
std::int32_t Euclid(std::int32_t& Number1, std::int32_t& Number2, std::int32_t& Remainder);

} // namespace calc
