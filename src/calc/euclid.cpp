// SPDX-License-Identifier: MIT
#include "calc/euclid.h"

#include "calc/errors.h"

#include <limits>

namespace calc {

std::int32_t Rem(std::int32_t dividend, std::int32_t divisor)
{
    // Both checks come before the division: in C++ either case is undefined behaviour, and the
    // user must see the error instead.
    if (divisor == 0)
        throw EDivByZero("Division by zero");
    if (divisor == -1 && dividend == std::numeric_limits<std::int32_t>::min())
        throw EIntOverflow("Integer overflow");
    return dividend % divisor; // C++ truncates toward zero: the remainder keeps the dividend's sign
}

std::int32_t Euclid(std::int32_t& Number1, std::int32_t& Number2, std::int32_t& Remainder)
{
    if (Number2 > Number1) {
        do {
            Remainder = Rem(Number2, Number1);
            Number2 = Number1;
            Number1 = Remainder;
        } while (Remainder != 0);
        return Number2;
    }
    do {
        Remainder = Rem(Number1, Number2);
        Number1 = Number2;
        Number2 = Remainder;
    } while (Remainder != 0);
    return Number1;
}

} // namespace calc
