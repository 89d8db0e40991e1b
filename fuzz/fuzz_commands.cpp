// SPDX-License-Identifier: MIT
// Any bytes as the two edit texts (split at the first tab; without one the second is empty) into
// both commands. Only the core's error kinds may leave a command, and each outcome is checked
// against a reading of the rules made here: the loop in 64 bits with the failure found from the
// quotient's range, the general format through the C library's exact long double printing.
#include "check.h"

#include "calc/commands.h"
#include "calc/errors.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace {

// Never a state the loop leaves, so a field that should not be written is seen to be untouched.
constexpr std::int32_t kPoison = 0x5EED5EED;

struct Fields {
    std::int64_t number1 = kPoison;
    std::int64_t number2 = kPoison;
    std::int64_t remainder = kPoison;
};

struct Outcome {
    std::string_view error; // the kind's name, empty on success
    std::int64_t result = 0;
    Fields fields;
};

// One remainder step; the error when the divisor is 0 or the quotient leaves 32 bits.
std::string_view Step(std::int64_t dividend, std::int64_t divisor, std::int64_t& remainder)
{
    if (divisor == 0) return "EDivByZero";
    const std::int64_t quotient = dividend / divisor;
    if (quotient < std::numeric_limits<std::int32_t>::min() || quotient > std::numeric_limits<std::int32_t>::max())
        return "EIntOverflow";
    remainder = dividend - divisor * quotient;
    return {};
}

Outcome ReferenceLoop(std::int32_t a, std::int32_t b)
{
    Outcome o;
    Fields& f = o.fields;
    f.number1 = a;
    f.number2 = b;
    const bool mirror = f.number2 > f.number1;
    do {
        std::int64_t r = 0;
        o.error = mirror ? Step(f.number2, f.number1, r) : Step(f.number1, f.number2, r);
        if (!o.error.empty()) return o;
        f.remainder = r;
        if (mirror) {
            f.number2 = f.number1;
            f.number1 = f.remainder;
        } else {
            f.number1 = f.number2;
            f.number2 = f.remainder;
        }
    } while (f.remainder != 0);
    o.result = mirror ? f.number2 : f.number1;
    return o;
}

std::string Decimal(std::int64_t value)
{
    char text[24];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string ReferenceGeneral15(std::int64_t value, char separator)
{
    if (value == 0) return "0";
    const std::string sign = value < 0 ? "-" : "";
    const long double magnitude = value < 0 ? -static_cast<long double>(value) : static_cast<long double>(value);
    if (magnitude <= 999'999'999'999'999.0L) return sign + Decimal(static_cast<std::int64_t>(magnitude));

    // A long double holds every 64-bit integer exactly, and the C library prints it to 18
    // significant digits with ties to even: "d.ddddddddddddddddde+NN".
    char printed[40];
    std::snprintf(printed, sizeof printed, "%.17Le", magnitude);
    std::string digits = printed[0] + std::string(printed + 2, 17);
    int exponent = std::atoi(std::strchr(printed, 'e') + 1);

    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits[0] = '1';
            ++exponent;
        } else {
            ++digits[i - 1];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string shown = sign + digits[0];
    if (digits.size() > 1) shown += separator + digits.substr(1);
    return shown + "E" + std::to_string(exponent);
}

bool SameFields(const calc::WorkingNumbers& w, const Fields& f)
{
    return w.Number1 == f.number1 && w.Number2 == f.number2 && w.Remainder == f.remainder;
}

std::optional<std::int32_t> Convert(std::string_view text)
{
    try {
        return calc::StrToInt(text);
    } catch (const calc::EConvertError&) {
        return std::nullopt;
    }
}

void CheckCommand(bool lcm, std::string_view text1, std::string_view text2, char separator,
                  std::string_view input)
{
    const std::optional<std::int32_t> a = Convert(text1);
    const std::optional<std::int32_t> b = a ? Convert(text2) : std::nullopt;

    Outcome expected;
    std::string expected_text;
    if (!a) {
        expected.error = "EConvertError";
    } else if (!b) {
        expected.error = "EConvertError";
        expected.fields.number1 = *a;
    } else {
        expected = ReferenceLoop(*a, *b);
        if (expected.error.empty())
            expected_text = lcm ? ReferenceGeneral15(std::int64_t{*a} * *b / expected.result, separator)
                                : Decimal(expected.result);
    }

    calc::WorkingNumbers w{kPoison, kPoison, kPoison};
    try {
        const calc::ResultText text = lcm ? calc::LcmCommand(text1, text2, separator, w)
                                          : calc::GcdCommand(text1, text2, w);
        fuzz::Check(expected.error.empty(), "a command succeeded where the rules fail it", input);
        fuzz::Check(text == expected_text, lcm ? "LcmCommand's text" : "GcdCommand's text", input);
    } catch (const calc::Exception& error) {
        fuzz::Check(calc::KindName(error) == expected.error, "a command failed with another kind", input);
        std::string message = expected.error == "EDivByZero"     ? "Division by zero"
                              : expected.error == "EIntOverflow" ? "Integer overflow"
                                                                 : "'" + std::string(a ? text2 : text1) +
                                                                       "' is not a valid integer value";
        fuzz::Check(error.Message() == message, "a command failed with another message", input);
    } catch (...) {
        fuzz::Fail("a command let through something that is not a calc::Exception", input);
    }
    fuzz::Check(SameFields(w, expected.fields), "the working numbers after a command", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t tab = input.find('\t');
    const std::string_view text1 = input.substr(0, tab);
    const std::string_view text2 = tab == std::string_view::npos ? "" : input.substr(tab + 1);
    // Both separators the tool meets in practice, chosen by the input so a corpus file keeps it.
    const char separator = size % 2 == 0 ? '.' : ',';
    CheckCommand(false, text1, text2, separator, input);
    CheckCommand(true, text1, text2, separator, input);
    return 0;
}
