// SPDX-License-Identifier: MIT
// The two commands as functions of the two input texts and the three working numbers. The
// window and the command-line tool both call these, so they show the same results.
#pragma once

#include "convert.h"
#include "euclid.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace calc {

struct LcmTexts;

// A result text held in place: commands run in tight loops in the batch tool, and no result
// is longer than kMaxNumberText.
class ResultText {
public:
    std::string_view view() const noexcept { return {data_.data(), size_}; }
    std::string str() const { return std::string(view()); }
    friend bool operator==(const ResultText& a, std::string_view b) noexcept { return a.view() == b; }

private:
    friend ResultText GcdCommand(std::string_view, std::string_view, std::int32_t&, std::int32_t&, std::int32_t&);
    friend ResultText GcdCommand(std::string_view, std::string_view, std::int32_t&, std::int32_t&, std::int32_t&,
                                 StepObserver&);
    friend ResultText LcmCommand(std::string_view, std::string_view, char, std::int32_t&, std::int32_t&, std::int32_t&);
    friend LcmTexts LcmCommandTexts(std::string_view, std::string_view, char, std::int32_t&, std::int32_t&,
                                    std::int32_t&);
    std::array<char, kMaxNumberText> data_{};
    std::size_t size_ = 0;
};

// Converts text1 into Number1, then text2 into Number2, runs the loop and writes the common
// divisor as decimal. On an error nothing is returned and the fields keep what was written
// before it: an invalid text1 leaves all three as they were and text2 is not converted;
// an invalid text2 leaves Number1 set.
ResultText GcdCommand(std::string_view text1, std::string_view text2, std::int32_t& Number1, std::int32_t& Number2,
                      std::int32_t& Remainder);

// GcdCommand, telling steps of each remainder step its loop completes (see Euclid). The steps
// before a failing one have been told when its error comes; a text's error comes before any.
ResultText GcdCommand(std::string_view text1, std::string_view text2, std::int32_t& Number1, std::int32_t& Number2,
                      std::int32_t& Remainder, StepObserver& steps);

// As GcdCommand, then the exact a * b / g of the two converted inputs, in the general format.
ResultText LcmCommand(std::string_view text1, std::string_view text2, char decimal_separator, std::int32_t& Number1,
                      std::int32_t& Number2, std::int32_t& Remainder);

// LcmCommand's text and, from the same conversions and loop, the exact integer behind it in
// plain decimal digits, for where the general format's 15 digits are not enough (a copy of the
// whole value). Where the command shows plain digits the two texts are the same:
//   "2147483647", "2147483646" -> shown "4.61168601198494E18", exact "4611686011984936962"
//   "-4", "6" -> "-12", "-12"   "0", "-5" -> "0", "0"
// The fields and the failures are LcmCommand's.
struct LcmTexts {
    ResultText shown;
    ResultText exact;
};
LcmTexts LcmCommandTexts(std::string_view text1, std::string_view text2, char decimal_separator, std::int32_t& Number1,
                         std::int32_t& Number2, std::int32_t& Remainder);

// The three working numbers as one record, for callers without a window of their own.
struct WorkingNumbers {
    std::int32_t Number1 = 0;
    std::int32_t Number2 = 0;
    std::int32_t Remainder = 0;
};

inline ResultText GcdCommand(std::string_view text1, std::string_view text2, WorkingNumbers& w)
{
    return GcdCommand(text1, text2, w.Number1, w.Number2, w.Remainder);
}

inline ResultText GcdCommand(std::string_view text1, std::string_view text2, WorkingNumbers& w, StepObserver& steps)
{
    return GcdCommand(text1, text2, w.Number1, w.Number2, w.Remainder, steps);
}

inline ResultText LcmCommand(std::string_view text1, std::string_view text2, char decimal_separator, WorkingNumbers& w)
{
    return LcmCommand(text1, text2, decimal_separator, w.Number1, w.Number2, w.Remainder);
}

inline LcmTexts LcmCommandTexts(std::string_view text1, std::string_view text2, char decimal_separator,
                                WorkingNumbers& w)
{
    return LcmCommandTexts(text1, text2, decimal_separator, w.Number1, w.Number2, w.Remainder);
}

} // namespace calc
