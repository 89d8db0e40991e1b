// SPDX-License-Identifier: MIT
// Any bytes into StrToInt. It may only return a value or throw EConvertError with the exact
// message, and it must agree with the reading below, which follows the same rules by another
// road: digits are checked and compared as strings, so no arithmetic can overflow on the way.
#include "check.h"

#include "calc/convert.h"
#include "calc/errors.h"

#include <optional>
#include <string>

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";

std::optional<std::int32_t> ReferenceStrToInt(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(first);

    bool negative = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    bool hex = true;
    if (rest.starts_with("0x") || rest.starts_with("0X")) rest.remove_prefix(2);
    else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) rest.remove_prefix(1);
    else hex = false;

    const std::string_view allowed = hex ? kHexDigits : kHexDigits.substr(0, 10);
    if (rest.empty() || rest.find_first_not_of(allowed) != std::string_view::npos) return std::nullopt;

    const std::size_t nonzero = rest.find_first_not_of('0');
    const std::string_view digits = nonzero == std::string_view::npos ? "" : rest.substr(nonzero);
    if (hex) {
        if (digits.size() > 8) return std::nullopt;
        const auto bits = static_cast<std::uint32_t>(digits.empty() ? 0 : std::stoul(std::string(digits), nullptr, 16));
        return static_cast<std::int32_t>(negative ? ~bits + 1u : bits);
    }
    const std::string_view limit = negative ? "2147483648" : "2147483647";
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit)) return std::nullopt;
    const long long value = digits.empty() ? 0 : std::stoll(std::string(digits));
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = ReferenceStrToInt(text);
    try {
        const std::int32_t value = calc::StrToInt(text);
        fuzz::Check(expected.has_value(), "StrToInt accepted a text the rules reject", text);
        fuzz::Check(value == *expected, "StrToInt returned another value than the rules give", text);
    } catch (const calc::EConvertError& error) {
        fuzz::Check(!expected.has_value(), "StrToInt rejected a valid text", text);
        const std::string message = "'" + std::string(text) + "' is not a valid integer value";
        fuzz::Check(error.Message() == message, "EConvertError with another message", text);
        fuzz::Check(calc::KindName(error) == "EConvertError", "KindName of an EConvertError", text);
    } catch (...) {
        fuzz::Fail("StrToInt threw something other than EConvertError", text);
    }
    return 0;
}
