// SPDX-License-Identifier: MIT
// Any bytes as the two edit texts (split at the first tab; without one the second is empty) into
// both commands and the multiple's two texts. Only the core's error kinds may leave a command,
// and each outcome is checked against a reading of the rules made apart from the core: the texts
// read by reference.h, the loop in 64 bits with the failure found from the quotient's range, the
// multiple in 128 bits and written by reference.h's general format.
#include "check.h"
#include "reference.h"

#include "calc/commands.h"
#include "calc/errors.h"

#include <charconv>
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
    if (divisor == 0)
        return "EDivByZero";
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
        if (!o.error.empty())
            return o;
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

bool SameFields(const calc::WorkingNumbers& w, const Fields& f)
{
    return w.Number1 == f.number1 && w.Number2 == f.number2 && w.Remainder == f.remainder;
}

// What the rules leave in the fields after a loop that succeeded: the result in the field the
// last step wrote the divisor to, 0 in the other and in Remainder. Checked apart from the
// reference loop so that a slip in both the same way is still seen.
bool FinalState(const Fields& f, std::int64_t result)
{
    return f.remainder == 0 && ((f.number1 == result && f.number2 == 0) || (f.number2 == result && f.number1 == 0));
}

enum class Command { kGcd, kLcm, kLcmTexts };

void CheckCommand(Command command, std::string_view text1, std::string_view text2, char separator,
                  std::string_view input)
{
    const std::optional<std::int32_t> a = fuzz::reference::StrToInt(text1);
    const std::optional<std::int32_t> b = a ? fuzz::reference::StrToInt(text2) : std::nullopt;

    Outcome expected;
    std::string expected_text;
    std::string expected_exact; // the whole multiple, for kLcmTexts
    if (!a) {
        expected.error = "EConvertError";
    } else if (!b) {
        expected.error = "EConvertError";
        expected.fields.number1 = *a;
    } else {
        expected = ReferenceLoop(*a, *b);
        if (expected.error.empty()) {
            fuzz::Check(FinalState(expected.fields, expected.result), "the reference loop's final state", input);
            const fuzz::reference::Int128 multiple = fuzz::reference::Int128{*a} * *b / expected.result;
            fuzz::Check(multiple >= -fuzz::reference::kLargestLcm && multiple <= fuzz::reference::kLargestLcm,
                        "a multiple beyond the largest one", input);
            expected_text = command == Command::kGcd
                                ? Decimal(expected.result)
                                : fuzz::reference::FormatLcm(static_cast<std::int64_t>(multiple), separator);
            expected_exact = Decimal(static_cast<std::int64_t>(multiple));
        }
    }

    calc::WorkingNumbers w{kPoison, kPoison, kPoison};
    try {
        if (command == Command::kLcmTexts) {
            const calc::LcmTexts texts = calc::LcmCommandTexts(text1, text2, separator, w);
            fuzz::Check(expected.error.empty(), "a command succeeded where the rules fail it", input);
            fuzz::Check(texts.shown == expected_text, "LcmCommandTexts' shown text", input);
            fuzz::Check(texts.exact == expected_exact, "LcmCommandTexts' exact text", input);
        } else {
            const calc::ResultText text = command == Command::kGcd ? calc::GcdCommand(text1, text2, w)
                                                                   : calc::LcmCommand(text1, text2, separator, w);
            fuzz::Check(expected.error.empty(), "a command succeeded where the rules fail it", input);
            fuzz::Check(text == expected_text, command == Command::kGcd ? "GcdCommand's text" : "LcmCommand's text",
                        input);
        }
    } catch (const rtl::Exception& error) {
        fuzz::Check(calc::KindName(error) == expected.error, "a command failed with another kind", input);
        const bool integer_error = expected.error != "EConvertError";
        fuzz::Check(integer_error == (dynamic_cast<const calc::EIntError*>(&error) != nullptr),
                    "an error on the wrong side of EIntError", input);
        const std::string message = expected.error == "EDivByZero" ? "Division by zero"
                                    : expected.error == "EIntOverflow"
                                        ? "Integer overflow"
                                        : fuzz::reference::InvalidIntegerMessage(a ? text2 : text1);
        fuzz::Check(error.Message() == message, "a command failed with another message", input);
    } catch (...) {
        fuzz::Fail("a command let through something that is not a rtl::Exception", input);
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
    CheckCommand(Command::kGcd, text1, text2, '.', input);
    // Both separators the tool meets in practice.
    CheckCommand(Command::kLcm, text1, text2, '.', input);
    CheckCommand(Command::kLcm, text1, text2, ',', input);
    CheckCommand(Command::kLcmTexts, text1, text2, ',', input);
    return 0;
}
