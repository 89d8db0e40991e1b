// SPDX-License-Identifier: MIT
// Tables of inputs and what the user must see for them, shared by the tests and the benchmarks.
#pragma once

#include <cstdint>
#include <limits>
#include <ostream>
#include <string_view>

namespace cases {

inline constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct ValidText {
    std::string_view text;
    std::int32_t value;
};
inline void PrintTo(const ValidText& c, std::ostream* os)
{
    *os << c.value;
}

inline constexpr ValidText kValidTexts[] = {
    // Decimal.
    {"123456", 123456},
    {"007", 7},
    {"+5", 5},
    {"-5", -5},
    {"0", 0},
    {"-0", 0},
    {"  12", 12}, // leading spaces are the only blanks skipped
    {"   -12", -12},
    {"2147483647", kMax},
    {"-2147483648", kMin}, // the minus sign allows one more
    {"+2147483647", kMax},
    {"0000000000002147483647", kMax}, // leading zeros never count against the range
    // Hexadecimal: the five prefixes, two's complement, wrapping negation.
    {"$7FFFFFFF", kMax},
    {"0x7fffffff", kMax},
    {"$80000000", kMin},
    {"-$80000000", kMin}, // the negation wraps back to itself
    {"$FFFFFFFF", -1},
    {"$00000000FFFFFFFF", -1},
    {"-$FFFFFFFF", 1},
    {"$ff", 255},
    {"x1a", 26},
    {"X1A", 26},
    {"0x1F", 31},
    {"0X1f", 31},
    {"+$10", 16},
    {"-0x10", -16},
    {"  $10", 16},
    {"$0", 0},
    {"0x0", 0},
};

inline constexpr std::string_view kInvalidTexts[] = {
    "",
    "12 ",        // trailing blank
    "\t12",       // only the space is skipped
    "\24012",     // no-break space (octal 240, 0xA0) in a single-byte code page
    "\302\24012", // no-break space in UTF-8 (0xC2 0xA0)
    "   ",
    "+",
    "-",
    "--5",
    "+-5",
    "- 5",
    "2147483648",
    "-2147483649",
    "+2147483648",
    "99999999999999999999",
    "$100000000",
    "$",
    "x",
    "0x",
    "-$",
    "$fg",
    "$-1",
    "00x1", // 0x is a prefix only right after the sign
    "0$1",
    "$$1",
    "0xx1",
    "1,000",
    "1.0",
    "1e3",
    "12abc",
    "1 2",
    "12\n",
    "\320\26112",                  // Cyrillic letter (0xD0 0xB1)
    "\xEF\xBC\x91",                // fullwidth digit one
    "١٢",                          // Arabic-Indic digits
    std::string_view("1\0002", 3), // a NUL byte (octal 000) inside
};

struct LoopCase {
    std::int32_t number1;
    std::int32_t number2;
    std::int32_t result;
    bool mirror; // the mirror branch leaves the result in Number2, the direct one in Number1
};
inline void PrintTo(const LoopCase& c, std::ostream* os)
{
    *os << c.number1 << ", " << c.number2;
}

inline constexpr LoopCase kLoopCases[] = {
    {12, 18, 6, true},
    {18, 12, 6, false},
    {7, 7, 7, false},
    {-3, -3, -3, false},
    {1071, 462, 21, false},
    {4, -6, -2, false},
    {-4, 6, 2, true},
    {-4, -6, -2, false},
    {3, -7, -1, false},
    {-3, 7, 1, true},
    {0, -5, -5, false},
    {-5, 0, -5, true},
    {kMin, 1, 1, true},
    {1, kMin, 1, false},
    {kMin, kMin, kMin, false},
    {kMin, 0, kMin, true},
    {kMax, kMax - 1, 1, false},
    {kMax - 1, kMax, 1, true},
    {1134903170, 1836311903, 1, true}, // neighbouring Fibonacci numbers: the longest run
    {kMin, kMax, -1, true},            // the sign of a remainder follows its dividend
    {kMin, 2, 2, true},
};

struct LcmFormatCase {
    std::int64_t value;
    std::string_view shown;
};
inline void PrintTo(const LcmFormatCase& c, std::ostream* os)
{
    *os << c.shown;
}

inline constexpr LcmFormatCase kLcmFormatCases[] = {
    {0, "0"},
    {12, "12"},
    {-15, "-15"},
    {-2147483648, "-2147483648"},
    {999999999999999, "999999999999999"},
    {-999999999999999, "-999999999999999"},
    {1000000000000000, "1E15"},
    {1234567890123456, "1.23456789012346E15"},
    {1234567890123455, "1.23456789012346E15"}, // half up
    {1234567890123454, "1.23456789012345E15"},
    {9999999999999999, "1E16"}, // carry through all digits
    {13548070123626141, "1.35480701236261E16"},
    {4611686011984936962, "4.61168601198494E18"},
    {4611686016279904256, "4.6116860162799E18"},  // trailing zero dropped: 14 digits
    {4611684697724944998, "4.61168469772495E18"}, // to 18 digits first, then half up
    {-4611686016279904256, "-4.6116860162799E18"},
    {1000000000000000000, "1E18"},
    {1999999999999999995, "2E18"},
    {9999999999999995, "1E16"},
    {9999999999999994, "9.99999999999999E15"},
    {1000000000000004995, "1.00000000000001E18"}, // stage one makes ...4995 into ...50: up
    {1000000000000004994, "1E18"},                // stage one leaves ...499: down
};

} // namespace cases
