// SPDX-License-Identifier: MIT
// A second reading of the number rules, kept apart from the core and built another way, so the
// fuzz targets have something to disagree with: the text is taken rule by rule off the front of
// a string_view and accumulated in 128 bits, with the range checked once at the end; the
// general format rounds by integer division on the whole value instead of working on digits.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz::reference {

// The largest |a * b / g| of two 32-bit inputs: -2147483648 with 2147483647.
inline constexpr std::int64_t kLargestLcm = 4'611'686'016'279'904'256;

// 128-bit integers are a compiler extension (GCC and clang) of 64-bit targets, which is all the
// reading of texts needs; 32-bit targets (the 32-bit Windows build's tests) do without it.
#ifdef __SIZEOF_INT128__
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// The text's value, or nothing when it is not a valid integer.
inline std::optional<std::int32_t> StrToInt(std::string_view text)
{
    // Leading spaces, and only spaces.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);

    // One sign at most.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    // The prefix, right after the sign: 0x only when its 0 comes first.
    unsigned base = 10;
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            base = 16;
            text.remove_prefix(prefix.size());
            break;
        }
    }

    // At least one digit, and nothing but digits to the end. Leading zeros add nothing, so the
    // sum stays far from 128 bits' limit by stopping once it is past any 32-bit range.
    if (text.empty())
        return std::nullopt;
    UInt128 value = 0;
    for (const char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a') + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A') + 10;
        else
            return std::nullopt;
        if (value <= (UInt128{1} << 64))
            value = value * base + digit;
    }

    if (base == 16) {
        if (value > 0xFFFF'FFFFu)
            return std::nullopt;
        // A 32-bit two's-complement pattern; the sign negates it modulo 2^32.
        Int128 pattern = static_cast<Int128>(value);
        if (pattern >= (Int128{1} << 31))
            pattern -= Int128{1} << 32;
        if (negative)
            pattern = -pattern;
        if (pattern == (Int128{1} << 31))
            pattern = -pattern; // -(-2^31) wraps to itself
        return static_cast<std::int32_t>(pattern);
    }
    const Int128 signed_value = negative ? -static_cast<Int128>(value) : static_cast<Int128>(value);
    if (signed_value < -(Int128{1} << 31) || signed_value > (Int128{1} << 31) - 1)
        return std::nullopt;
    return static_cast<std::int32_t>(signed_value);
}
#endif

// The message of the conversion error for a text.
inline std::string InvalidIntegerMessage(std::string_view text)
{
    return "'" + std::string(text) + "' is not a valid integer value";
}

// The general format, 15 significant digits, of an exact value; any 64-bit value, beyond the
// LCM's range too.
inline std::string FormatLcm(std::int64_t value, char separator)
{
    std::string shown = value < 0 ? "-" : "";
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char text[24];
    if (magnitude < 1'000'000'000'000'000u) // 15 digits at most, written as they are
        return shown.append(text, std::to_chars(text, text + sizeof text, magnitude).ptr);

    // As a mantissa of exactly 18 digits times a power of ten: a 19-digit value loses its last
    // digit, rounded half to even; a shorter one is scaled up.
    constexpr std::uint64_t kLeast18 = 100'000'000'000'000'000u; // the least 18-digit number
    int exponent = 17;
    std::uint64_t mantissa = magnitude;
    if (mantissa >= 10 * kLeast18) {
        const std::uint64_t dropped = mantissa % 10;
        mantissa /= 10;
        ++exponent;
        if (dropped > 5 || (dropped == 5 && mantissa % 2 == 1))
            ++mantissa;
        if (mantissa == 10 * kLeast18) {
            mantissa /= 10;
            ++exponent;
        }
    } else {
        while (mantissa < kLeast18) {
            mantissa *= 10;
            --exponent;
        }
    }

    // Then 15 digits, the 16th alone deciding (half up), the rest never looked at.
    std::uint64_t digits15 = mantissa / 1000;
    if (mantissa / 100 % 10 >= 5)
        ++digits15;
    if (digits15 == 1'000'000'000'000'000u) {
        digits15 /= 10;
        ++exponent;
    }
    while (digits15 % 10 == 0)
        digits15 /= 10;

    const std::string digits(text, std::to_chars(text, text + sizeof text, digits15).ptr);
    shown += digits.front();
    if (digits.size() > 1)
        shown.append(1, separator).append(digits, 1);
    return shown.append("E").append(std::to_string(exponent));
}

} // namespace fuzz::reference
