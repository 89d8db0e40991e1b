// SPDX-License-Identifier: MIT
#include "rtl/exception.h"
#include "rtl/localesep.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace {

TEST(DecimalSeparatorFromSymbol, TakesOneAsciiCharacterElseThePoint)
{
    const std::pair<std::string_view, char> rows[] = {
        {",", ','},
        {".", '.'},
        {"'", '\''},
        {"", '.'},
        {",,", '.'},
        // The Arabic decimal separator: two bytes in UTF-8.
        {"\xD9\xAB", '.'},
        // A lone non-ASCII byte is no UTF-8 character.
        {"\xA0", '.'},
    };
    for (const auto& [symbol, separator] : rows)
        EXPECT_EQ(rtl::DecimalSeparatorFromSymbol(symbol), separator) << symbol;
}

TEST(ErrorBoxText, AppendsAPointAfterAnyByteAboveThePoint)
{
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"Division by zero", "Division by zero."},
        {"'12a' is not a valid integer value", "'12a' is not a valid integer value."},
        {"", ""},
        {"done.", "done."},
        {"a ", "a "},
        {"(a)", "(a)"},
        {"a,", "a,"},
        {"a-", "a-"},
        {"a\x01", "a\x01"},
        {"1/", "1/."},             // '/' is 47, the first byte that gets a point
        {"a'", "a'"},              // the apostrophe is 39
        {"\xD0\xB1", "\xD0\xB1."}, // bytes above 127 compare unsigned
    };
    for (const auto& [message, shown] : rows)
        EXPECT_EQ(rtl::ErrorBoxText(message), shown) << message;
}

} // namespace
