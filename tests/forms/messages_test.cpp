// SPDX-License-Identifier: MIT
// The framework's own texts and the long error text's lines, as every backend takes them.
#include "forms/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using forms::BreakLines;
using forms::LineSpan;

// Every character one unit wide, a mark none: the lines as texts.
std::vector<std::u16string> Lines(std::u16string_view text, double width)
{
    std::vector<std::u16string> lines;
    const auto one = [](char32_t) { return 1.0; };
    for (const LineSpan& line : BreakLines(text, one, width))
        lines.emplace_back(text.substr(line.start, line.length));
    return lines;
}

using Texts = std::vector<std::u16string>;

TEST(BreakLines, AfterTheLastSpaceThatFits)
{
    EXPECT_EQ(Lines(u"aaa bbb ccc", 6), (Texts{u"aaa ", u"bbb ", u"ccc"}));
    // The space after a word that fills the line stays with it, past the width.
    EXPECT_EQ(Lines(u"aaa bbb ccc", 7), (Texts{u"aaa bbb ", u"ccc"}));
    // A space never begins a line: the run of spaces stays at the end of the one before.
    EXPECT_EQ(Lines(u"aaaa   bb", 4), (Texts{u"aaaa   ", u"bb"}));
    EXPECT_EQ(Lines(u"short", 10), (Texts{u"short"}));
    EXPECT_EQ(Lines(u"", 10), (Texts{u""}));
}

TEST(BreakLines, AWordWiderThanALineBeforeTheFirstCharacterThatDoesNotFit)
{
    EXPECT_EQ(Lines(u"abcdefgh", 3), (Texts{u"abc", u"def", u"gh"}));
    EXPECT_EQ(Lines(u"x abcdefgh", 4), (Texts{u"x ", u"abcd", u"efgh"}));
}

TEST(BreakLines, AMarkStaysWithItsBase)
{
    // e, COMBINING ACUTE ACCENT: the mark takes no room and never starts a line.
    EXPECT_EQ(Lines(u"abe\u0301cd", 3), (Texts{u"abe\u0301", u"cd"}));
    // Hebrew points and a Devanagari vowel sign are marks too.
    EXPECT_EQ(Lines(u"\u05e9\u05c1\u05dc\u05d5", 1), (Texts{u"\u05e9\u05c1", u"\u05dc", u"\u05d5"}));
    EXPECT_TRUE(forms::IsCombiningMark(U'\u093f'));
    EXPECT_FALSE(forms::IsCombiningMark(U'a'));
    EXPECT_FALSE(forms::IsCombiningMark(U'\u05d0'));
}

TEST(BreakLines, ASurrogatePairStaysWhole)
{
    // U+1F600, two UTF-16 units, is one character of one unit's width.
    const std::u16string smile = u"\U0001F600";
    EXPECT_EQ(Lines(u"a" + smile + u"b", 2), (Texts{u"a" + smile, u"b"}));
    EXPECT_EQ(Lines(smile + smile + smile, 1), (Texts{smile, smile, smile}));
}

TEST(BreakLines, ALineFeedEndsItsLine)
{
    EXPECT_EQ(Lines(u"ab\ncd", 10), (Texts{u"ab", u"cd"}));
    EXPECT_EQ(Lines(u"ab\n", 10), (Texts{u"ab", u""}));
}

TEST(BreakLines, MeasuresEachCharacterOnceByItsOwnAdvance)
{
    int asked = 0;
    const auto advance = [&](char32_t c) {
        ++asked;
        return c == U'W' ? 3.0 : 1.0;
    };
    const std::u16string text = u"WWW aaa WWW aaa";
    const std::vector<LineSpan> lines = BreakLines(text, advance, 9);
    EXPECT_EQ(asked, 3); // W, space, a
    EXPECT_EQ(lines, (std::vector<LineSpan>{{0, 4}, {4, 4}, {8, 4}, {12, 3}}));
}

TEST(Messages, TheFrameworksOwnTexts)
{
    EXPECT_EQ(forms::NoDisplayMessage("nodnok", "", "", ""),
              "nodnok: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    EXPECT_EQ(forms::NoDisplayMessage("nodnok", "", ":9", ""),
              "nodnok: cannot open a display: the X display :9 cannot be opened");
    EXPECT_EQ(forms::NoDisplayMessage("nodnok", "", "", "wayland-1"),
              "nodnok: cannot open a display: the Wayland display wayland-1 cannot be opened");
    EXPECT_EQ(forms::NoDisplayMessage("nodnok", "", ":9", "wayland-1"),
              "nodnok: cannot open a display: neither the Wayland display wayland-1 nor the X display :9 can be "
              "opened");
    EXPECT_EQ(forms::NoDisplayMessage("nodnok", "xcb", ":9", ""),
              "nodnok: cannot open a display: the platform xcb (QT_QPA_PLATFORM) cannot be started");
    EXPECT_EQ(forms::kNoDisplayExitCode, 1);
    EXPECT_EQ(forms::NotCreatedMessage(forms::kTheWindow), "the window could not be created");
    EXPECT_EQ(forms::NotCreatedMessage("Edit1"), "Edit1 could not be created");
    EXPECT_EQ(forms::EndNote(0), "Программа завершена.");
    EXPECT_EQ(forms::EndNote(1), "Программа завершена с кодом 1.");
    EXPECT_STREQ(forms::kOkButton, "OK");
}

} // namespace
