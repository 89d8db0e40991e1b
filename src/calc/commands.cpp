// SPDX-License-Identifier: MIT
#include "calc/commands.h"

#include "calc/euclid.h"

#include <charconv>

namespace calc {

namespace {

// |a * b| <= 2^62 and g divides b, so 64-bit integers hold the product and the quotient exactly,
// where doubles would round products above 2^53.
inline std::int64_t Lcm(std::int64_t a, std::int64_t b, std::int32_t g) noexcept
{
    return a * b / g;
}

} // namespace

ResultText GcdCommand(std::string_view text1, std::string_view text2, std::int32_t& Number1,
                      std::int32_t& Number2, std::int32_t& Remainder)
{
    Number1 = StrToInt(text1);
    Number2 = StrToInt(text2);
    const std::int32_t g = Euclid(Number1, Number2, Remainder);
    ResultText result;
    result.size_ = IntToStr(g, result.data_.data());
    return result;
}

ResultText LcmCommand(std::string_view text1, std::string_view text2, char decimal_separator,
                      std::int32_t& Number1, std::int32_t& Number2, std::int32_t& Remainder)
{
    Number1 = StrToInt(text1);
    Number2 = StrToInt(text2);
    // The operands are taken before the loop overwrites the fields.
    const std::int64_t a = Number1;
    const std::int64_t b = Number2;
    const std::int32_t g = Euclid(Number1, Number2, Remainder);
    ResultText result;
    result.size_ = FormatLcm(Lcm(a, b, g), decimal_separator, result.data_.data());
    return result;
}

ResultText LcmExactText(std::string_view text1, std::string_view text2)
{
    std::int32_t number1 = StrToInt(text1);
    std::int32_t number2 = StrToInt(text2);
    std::int32_t remainder = 0;
    const std::int64_t a = number1;
    const std::int64_t b = number2;
    const std::int32_t g = Euclid(number1, number2, remainder);
    ResultText result;
    char* const begin = result.data_.data();
    // Twenty characters at most ("-4611686016279904256"), well inside the buffer.
    result.size_ = static_cast<std::size_t>(
        std::to_chars(begin, begin + result.data_.size(), Lcm(a, b, g)).ptr - begin);
    return result;
}

} // namespace calc
