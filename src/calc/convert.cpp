// SPDX-License-Identifier: MIT
#include "calc/convert.h"

#include "calc/errors.h"

#include <cstring>
#include <type_traits>

namespace calc {

namespace {

[[noreturn]] void ThrowInvalid(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 32);
    message += '\'';
    message += text;
    message += "' is not a valid integer value";
    // The text stands right after the opening apostrophe.
    throw EConvertError(std::move(message), 1, text.size());
}

int HexDigit(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Writes the decimal digits of value, most significant first; returns the count. Above 32 bits
// nine digits at a time are split off and written in 32-bit arithmetic: a 32-bit target divides
// a 64-bit number by a library call, which would otherwise be two calls a digit.
std::size_t WriteDigits(std::uint64_t value, char* out) noexcept
{
    constexpr std::uint32_t kChunk = 1'000'000'000;
    char reversed[20];
    std::size_t n = 0;
    while (value > 0xFFFF'FFFFu) {
        const std::uint64_t high = value / kChunk;
        auto low = static_cast<std::uint32_t>(value - high * kChunk);
        for (int i = 0; i < 9; ++i) { // with its zeros: digits of high follow
            reversed[n++] = static_cast<char>('0' + low % 10);
            low /= 10;
        }
        value = high;
    }
    auto rest = static_cast<std::uint32_t>(value);
    do {
        reversed[n++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

// Adds one to the last digit of digits[0, count), carrying left. Returns true when the carry
// runs off the first digit; the digits are then "100…0" and the caller raises the exponent.
bool IncrementDigits(char* digits, std::size_t count) noexcept
{
    for (std::size_t i = count; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits[0] = '1';
    return true;
}

constexpr std::uint64_t kLargestPlain = 999'999'999'999'999; // 15 digits: no exponent yet
constexpr std::size_t kIntermediateDigits = 18;
constexpr std::size_t kShownDigits = 15;

} // namespace

std::int32_t StrToInt(std::string_view text)
{
    const char* p = text.data();
    const char* const end = p + text.size();

    while (p != end && *p == ' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    bool hex = false;
    if (p != end) {
        if (*p == '$' || *p == 'x' || *p == 'X') {
            hex = true;
            ++p;
        } else if (*p == '0' && end - p >= 2 && (p[1] == 'x' || p[1] == 'X')) {
            hex = true;
            p += 2;
        }
    }
    if (p == end)
        ThrowInvalid(text);

    // Once the value passes its limit more digits can only raise it, so the first excess ends
    // the scan; leading zeros never count against the limit.
    std::uint64_t value = 0;
    if (hex) {
        for (; p != end; ++p) {
            const int digit = HexDigit(*p);
            if (digit < 0)
                ThrowInvalid(text);
            value = value * 16 + static_cast<unsigned>(digit);
            if (value > 0xFFFF'FFFFu)
                ThrowInvalid(text);
        }
        // The eight hex digits are a two's-complement bit pattern, and the sign negates it with
        // 32-bit wrap-around: "-$FFFFFFFF" -> 1, "-$80000000" -> -2147483648.
        auto bits = static_cast<std::uint32_t>(value);
        if (negative)
            bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    for (; p != end; ++p) {
        if (*p < '0' || *p > '9')
            ThrowInvalid(text);
        value = value * 10 + static_cast<unsigned>(*p - '0');
        if (value > limit)
            ThrowInvalid(text);
    }
    auto bits = static_cast<std::uint32_t>(value);
    if (negative)
        bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

namespace {

template <class Signed>
std::size_t SignedToStr(Signed value, char* out) noexcept
{
    std::size_t n = 0;
    auto magnitude = static_cast<std::make_unsigned_t<Signed>>(value);
    if (value < 0) {
        out[n++] = '-';
        magnitude = 0u - magnitude;
    }
    return n + WriteDigits(magnitude, out + n);
}

} // namespace

std::size_t IntToStr(std::int32_t value, char* out) noexcept
{
    return SignedToStr(value, out);
}

std::size_t IntToStr(std::int64_t value, char* out) noexcept
{
    return SignedToStr(value, out);
}

std::string IntToStr(std::int32_t value)
{
    char buffer[kMaxNumberText];
    return std::string(buffer, IntToStr(value, buffer));
}

namespace {

// The scientific form of a magnitude from its count (16 to 19) decimal digits, which it rounds in
// place: digits has room for 20.
inline std::size_t WriteScientific(char* digits, std::size_t count, char decimal_separator, char* out) noexcept
{
    std::size_t exponent = count - 1;

    // Stage one: exactly 18 significant digits, the 19th rounded away with ties to even.
    if (count > kIntermediateDigits) {
        const char dropped = digits[kIntermediateDigits];
        const bool odd = (digits[kIntermediateDigits - 1] - '0') % 2 != 0;
        if (dropped > '5' || (dropped == '5' && odd)) {
            if (IncrementDigits(digits, kIntermediateDigits))
                ++exponent;
        }
    } else {
        std::memset(digits + count, '0', kIntermediateDigits - count);
    }
    // Stage two: 15 digits, half up on the 16th alone.
    if (digits[kShownDigits] >= '5') {
        if (IncrementDigits(digits, kShownDigits))
            ++exponent;
    }
    std::size_t shown = kShownDigits;
    while (shown > 1 && digits[shown - 1] == '0')
        --shown;

    std::size_t n = 0;
    out[n++] = digits[0];
    if (shown > 1) {
        out[n++] = decimal_separator;
        std::memcpy(out + n, digits + 1, shown - 1);
        n += shown - 1;
    }
    out[n++] = 'E';
    return n + WriteDigits(exponent, out + n);
}

} // namespace

std::size_t FormatLcm(std::int64_t value, char decimal_separator, char* out) noexcept
{
    std::size_t n = 0;
    auto magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        out[n++] = '-';
        magnitude = 0u - magnitude;
    }
    if (magnitude <= kLargestPlain)
        return n + WriteDigits(magnitude, out + n);

    char digits[20];
    const std::size_t count = WriteDigits(magnitude, digits); // 16 to 19
    return n + WriteScientific(digits, count, decimal_separator, out + n);
}

std::size_t FormatLcm(std::int64_t value, char decimal_separator, char* out, char* exact,
                      std::size_t& exact_size) noexcept
{
    exact_size = IntToStr(value, exact);
    const std::size_t sign = value < 0 ? 1 : 0;
    const std::size_t count = exact_size - sign;
    if (count <= kShownDigits) {
        std::memcpy(out, exact, exact_size);
        return exact_size;
    }
    char digits[20];
    std::memcpy(digits, exact + sign, count);
    if (sign != 0)
        out[0] = '-';
    return sign + WriteScientific(digits, count, decimal_separator, out + sign);
}

std::string FormatLcm(std::int64_t value, char decimal_separator)
{
    char buffer[kMaxNumberText];
    return std::string(buffer, FormatLcm(value, decimal_separator, buffer));
}

} // namespace calc
