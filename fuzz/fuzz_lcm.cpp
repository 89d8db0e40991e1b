// SPDX-License-Identifier: MIT
// Any value a multiple can take, from 0 to the largest, of either sign, through FormatLcm with
// the point and with the comma. The text must be reference.h's, and that one must agree with a
// third reading, the C library's exact printing of the value as a long double (which holds
// every such integer) to 18 significant digits with ties to even.
#include "check.h"
#include "lcm_input.h"
#include "reference.h"

#include "calc/convert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string PrintedFormat(std::int64_t value, char separator)
{
    if (value == 0)
        return "0";
    const std::string sign = value < 0 ? "-" : "";
    const long double magnitude = value < 0 ? -static_cast<long double>(value) : static_cast<long double>(value);
    char printed[48];
    if (magnitude < 1e15L) {
        std::snprintf(printed, sizeof printed, "%.0Lf", magnitude);
        return sign + printed;
    }
    // "d.ddddddddddddddddde+NN": eighteen digits, then cut to fifteen by the sixteenth.
    std::snprintf(printed, sizeof printed, "%.17Le", magnitude);
    std::string digits = printed[0] + std::string(printed + 2, 17);
    int exponent = std::atoi(std::strchr(printed, 'e') + 1);
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits[0] = '1';
            ++exponent;
        } else {
            ++digits[i - 1];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    std::string shown = sign + digits[0];
    if (digits.size() > 1)
        shown += separator + digits.substr(1);
    return shown + "E" + std::to_string(exponent);
}

void CheckFormat(std::int64_t value, char separator, std::string_view input)
{
    const std::string expected = fuzz::reference::FormatLcm(value, separator);
    fuzz::Check(expected == PrintedFormat(value, separator), "the two references disagree", input);

    char out[calc::kMaxNumberText + 8];
    std::memset(out, '#', sizeof out);
    const std::size_t length = calc::FormatLcm(value, separator, out);
    fuzz::Check(length <= calc::kMaxNumberText, "FormatLcm wrote past its room", input);
    fuzz::Check(out[length] == '#', "FormatLcm wrote past the length it returned", input);
    fuzz::Check(std::string_view(out, length) == expected, "FormatLcm's text", input);
    fuzz::Check(calc::FormatLcm(value, separator) == expected, "FormatLcm's string", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::int64_t value = fuzz::DecodeLcm(data, size);
    CheckFormat(value, '.', input);
    CheckFormat(value, ',', input);
    return 0;
}
