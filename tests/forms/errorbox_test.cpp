// SPDX-License-Identifier: MIT
// The error box's text as every backend shows it: the text exactly as the core gives it, with
// only the typed text, where it could run right to left, set apart. The conversion errors come
// from the calculation core, as the commands raise them.
#include "forms/dispatch.h"

#include "calc/convert.h"
#include "calc/errors.h"
#include "rtl/exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

struct DisplayCase {
    const char* tag;
    std::function<void()> raise;
    std::string before, isolated, after;
};

// Each raises what a command or the system would.
void Convert(const char* text)
{
    (void)calc::StrToInt(text);
}

const DisplayCase kDisplayCases[] = {
    {"AsciiTextAsItIs", [] { Convert("12a"); }, "'12a' is not a valid integer value.", "", ""},
    {"EmptyTextAsItIs", [] { Convert(""); }, "'' is not a valid integer value.", "", ""},
    {"HebrewSetApart", [] { Convert("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"); }, "'", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",
     "' is not a valid integer value."},
    {"ArabicWithDigitsSetApart", [] { Convert("12 \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 34"); }, "'",
     "12 \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 34", "' is not a valid integer value."},
    // Whatever is beyond ASCII: the rule needs no table of scripts.
    {"CyrillicSetApart", [] { Convert("12\xd1\x8f"); }, "'", "12\xd1\x8f", "' is not a valid integer value."},
    // The apostrophes of the typed text are its own; only the message's outer ones stay outside.
    {"ApostrophesInsideStayInside", [] { Convert("'\xd7\xa9' is '"); }, "'", "'\xd7\xa9' is '",
     "' is not a valid integer value."},
    {"AnAnsiByteSetApart", [] { Convert("\xf9\xec\xe5\xed"); }, "'", "\xf9\xec\xe5\xed",
     "' is not a valid integer value."},
    {"DivisionByZeroAsItIs", [] { throw calc::EDivByZero("Division by zero"); }, "Division by zero.", "", ""},
    // Only an error that says where it quotes the user's text has any set apart, whatever its kind.
    {"AnyErrorThatSaysWhere", [] { throw rtl::Exception("x \xd7\xa9 y", 2, 2); }, "x ", "\xd7\xa9", " y."},
    {"ASpanOutsideTheMessageIsNone", [] { throw rtl::Exception("x \xd7\xa9", 2, 9); }, "x \xd7\xa9.", "", ""},
    {"TheSameFormUnsaidAsItIs", [] { throw calc::EIntError("'\xd7\xa9' is not a valid integer value"); },
     "'\xd7\xa9' is not a valid integer value.", "", ""},
    {"SystemErrorAsItIs", [] { throw std::runtime_error("\xd7\xa9"); }, "\xd7\xa9.", "", ""},
};

class ErrorBoxDisplayTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(ErrorBoxDisplayTest, SetsApartOnlyTheTypedTextBeyondAscii)
{
    const DisplayCase& c = GetParam();
    try {
        c.raise();
        FAIL() << "nothing was raised";
    } catch (const std::exception& error) {
        const forms::ErrorBoxDisplay display = forms::ErrorBoxDisplayOf(error);
        EXPECT_EQ(display.before, c.before);
        EXPECT_EQ(display.isolated, c.isolated);
        EXPECT_EQ(display.after, c.after);
        // The pieces are the box's text, byte for byte.
        EXPECT_EQ(display.before + display.isolated + display.after, forms::ErrorBoxText(error));
    }
}

INSTANTIATE_TEST_SUITE_P(Display, ErrorBoxDisplayTest, testing::ValuesIn(kDisplayCases),
                         [](const auto& row_info) { return std::string(row_info.param.tag); });

TEST(ErrorBoxDisplayTest, Utf8PutsFirstStrongIsolateAndPopAroundTheTypedText)
{
    EXPECT_EQ(forms::Utf8DisplayText({"'", "\xd7\xa9", "' x."}), "'\xe2\x81\xa8\xd7\xa9\xe2\x81\xa9' x.");
    EXPECT_EQ(forms::Utf8DisplayText({"'12a' x.", "", ""}), "'12a' x.");
    EXPECT_EQ(forms::kIsolateStart, U'\u2068');
    EXPECT_EQ(forms::kIsolateEnd, U'\u2069');
}

} // namespace
