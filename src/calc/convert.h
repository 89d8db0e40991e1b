// SPDX-License-Identifier: MIT
// The number conversions every text the user sees goes through. They work on bytes: a text
// with any non-ASCII byte is simply not a number, and error messages carry the bytes unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace calc {

// Text to a 32-bit integer. The whole text must be one number:
//   "  12" -> 12      "12 " -> EConvertError    "+5" -> 5     "--5" -> EConvertError
//   "-2147483648" -> -2147483648                 "2147483648" -> EConvertError
//   "$FFFFFFFF" -> -1   "-$FFFFFFFF" -> 1   "0x1F" -> 31   "x1a" -> 26   "00x1" -> EConvertError
// Throws EConvertError("'<text>' is not a valid integer value") with the text as given, and
// where it stands in the message.
std::int32_t StrToInt(std::string_view text);

// Room for the longest text any conversion here writes: "-4.61168601198494E18" has 20 bytes.
inline constexpr std::size_t kMaxNumberText = 24;

// Decimal, fewest digits, hyphen-minus for negatives: -2147483648 -> "-2147483648".
// Writes into out (at least kMaxNumberText bytes) and returns the length.
std::size_t IntToStr(std::int32_t value, char* out) noexcept;
std::string IntToStr(std::int32_t value);
// The same for 64 bits, such as an exact multiple: -4611686016279904256 -> "-4611686016279904256".
std::size_t IntToStr(std::int64_t value, char* out) noexcept;

// The least common multiple in the general format with 15 significant digits:
//   999999999999999 -> "999999999999999"       1000000000000000 -> "1E15"
//   1234567890123455 -> "1.23456789012346E15"  9999999999999999 -> "1E16"
//   4611684697724944998 -> "4.61168469772495E18" (rounded to 18 digits first, then half up)
// Values of 16 and more digits are rounded in two stages: the 19th digit away, ties to even,
// then half up on the 16th; a single rounding would differ on real inputs such as the last one.
// Writes into out (at least kMaxNumberText bytes) and returns the length.
std::size_t FormatLcm(std::int64_t value, char decimal_separator, char* out) noexcept;
std::string FormatLcm(std::int64_t value, char decimal_separator);
// Both texts at once, from one writing of the digits: FormatLcm's into out, and IntToStr's, the
// exact value, into exact (also at least kMaxNumberText bytes), its length into exact_size.
std::size_t FormatLcm(std::int64_t value, char decimal_separator, char* out, char* exact,
                      std::size_t& exact_size) noexcept;

} // namespace calc
