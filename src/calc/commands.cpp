// SPDX-License-Identifier: MIT
#include "calc/commands.h"

#include "calc/euclid.h"

namespace calc {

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
    // The operands are taken before the loop overwrites the fields. |a * b| <= 2^62 and g divides
    // b, so 64-bit integers hold the product and the quotient exactly, where doubles would round
    // products above 2^53.
    const std::int64_t a = Number1;
    const std::int64_t b = Number2;
    const std::int32_t g = Euclid(Number1, Number2, Remainder);
    ResultText result;
    result.size_ = FormatLcm(a * b / g, decimal_separator, result.data_.data());
    return result;
}

} // namespace calc
