// SPDX-License-Identifier: MIT
#include "calc/commands.h"

#include "calc/euclid.h"

namespace calc {

namespace {

// The two conversions and the loop every command starts with, in the fields' order: Number1 is
// written before text2 is read, so an invalid text2 leaves it set.
struct Operands {
    std::int64_t a, b; // the converted inputs, taken before the loop overwrites the fields
    std::int32_t g;
};

// With no observer the loop is the plain one; with one, the loop that tells it every step.
template <class... Observer>
inline Operands ReadAndLoop(std::string_view text1, std::string_view text2, std::int32_t& Number1,
                            std::int32_t& Number2, std::int32_t& Remainder, Observer&... observer)
{
    Number1 = StrToInt(text1);
    Number2 = StrToInt(text2);
    const std::int64_t a = Number1;
    const std::int64_t b = Number2;
    return {a, b, Euclid(Number1, Number2, Remainder, observer...)};
}

// |a * b| <= 2^62 and g divides b, so 64-bit integers hold the product and the quotient exactly,
// where doubles would round products above 2^53.
inline std::int64_t Lcm(const Operands& o) noexcept
{
    return o.a * o.b / o.g;
}

} // namespace

ResultText GcdCommand(std::string_view text1, std::string_view text2, std::int32_t& Number1, std::int32_t& Number2,
                      std::int32_t& Remainder)
{
    const Operands o = ReadAndLoop(text1, text2, Number1, Number2, Remainder);
    ResultText result;
    result.size_ = IntToStr(o.g, result.data_.data());
    return result;
}

ResultText GcdCommand(std::string_view text1, std::string_view text2, std::int32_t& Number1, std::int32_t& Number2,
                      std::int32_t& Remainder, StepObserver& steps)
{
    const Operands o = ReadAndLoop(text1, text2, Number1, Number2, Remainder, steps);
    ResultText result;
    result.size_ = IntToStr(o.g, result.data_.data());
    return result;
}

ResultText LcmCommand(std::string_view text1, std::string_view text2, char decimal_separator, std::int32_t& Number1,
                      std::int32_t& Number2, std::int32_t& Remainder)
{
    const Operands o = ReadAndLoop(text1, text2, Number1, Number2, Remainder);
    ResultText result;
    result.size_ = FormatLcm(Lcm(o), decimal_separator, result.data_.data());
    return result;
}

LcmTexts LcmCommandTexts(std::string_view text1, std::string_view text2, char decimal_separator, std::int32_t& Number1,
                         std::int32_t& Number2, std::int32_t& Remainder)
{
    const std::int64_t lcm = Lcm(ReadAndLoop(text1, text2, Number1, Number2, Remainder));
    LcmTexts texts;
    texts.shown.size_ =
        FormatLcm(lcm, decimal_separator, texts.shown.data_.data(), texts.exact.data_.data(), texts.exact.size_);
    return texts;
}

} // namespace calc
