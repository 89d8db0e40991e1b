// SPDX-License-Identifier: MIT
#include "calc/euclid.h"

#include "calc/convert.h"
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

namespace {

struct NoObserver {
    void operator()(std::int32_t, std::int32_t, std::int32_t) const noexcept {}
};

// The loop once, for both: observe(dividend, divisor, remainder) after each step's remainder is
// written and before the fields swap roles.
template <class Observe>
inline std::int32_t Loop(std::int32_t& Number1, std::int32_t& Number2, std::int32_t& Remainder, Observe observe)
{
    if (Number2 > Number1) {
        do {
            Remainder = Rem(Number2, Number1);
            observe(Number2, Number1, Remainder);
            Number2 = Number1;
            Number1 = Remainder;
        } while (Remainder != 0);
        return Number2;
    }
    do {
        Remainder = Rem(Number1, Number2);
        observe(Number1, Number2, Remainder);
        Number1 = Number2;
        Number2 = Remainder;
    } while (Remainder != 0);
    return Number1;
}

} // namespace

std::int32_t Euclid(std::int32_t& Number1, std::int32_t& Number2, std::int32_t& Remainder)
{
    return Loop(Number1, Number2, Remainder, NoObserver{});
}

std::int32_t Euclid(std::int32_t& Number1, std::int32_t& Number2, std::int32_t& Remainder, StepObserver& observer)
{
    return Loop(Number1, Number2, Remainder, [&observer](std::int32_t dividend, std::int32_t divisor, std::int32_t r) {
        // Rem has ruled out both divisions that could fail, so this one is defined.
        observer.OnStep({dividend, divisor, dividend / divisor, r});
    });
}

std::string StepText(const Step& step)
{
    std::string text = IntToStr(step.dividend);
    text += " = ";
    text += IntToStr(step.divisor);
    text += " * ";
    text += IntToStr(step.quotient);
    text += " + ";
    text += IntToStr(step.remainder);
    return text;
}

} // namespace calc
