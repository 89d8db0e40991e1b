// SPDX-License-Identifier: MIT
// The cutting of the application title from an executable's path, shared by both platforms.
#include "forms/title.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Runs forms::TitleBase over a table of paths in which each row brings its own separators, so one
// build checks the rules of both platforms. The title is what stands after the last separator, cut
// at the first point.
struct TitleCase {
    const char* tag;
    std::string_view path;
    // Each character here is a separator by itself: with both slashes given, C:/Apps\x/GCD.EXE is
    // cut after its last one of either kind, which leaves GCD.EXE and then GCD.
    std::string_view separators;
    std::string_view base;
};

constexpr TitleCase kTitleCases[] = {
    {"LinuxPath", "/usr/bin/nodnok", "/", "nodnok"},
    {"WindowsPath", "C:\\Apps\\GCD.EXE", "\\", "GCD"},
    {"FirstPointCuts", "/opt/my.calc.exe", "/", "my"},
    {"NoDirectory", "nodnok", "/", "nodnok"},
    {"PointInTheDirectory", "/opt/v1.2/CALC", "/", "CALC"},
    {"BackslashIsACharacterOnLinux", "/tmp/A\\B.x", "/", "A\\B"},
    {"SlashIsNoSeparatorOnWindows", "C:\\a/b.exe", "\\", "a/b"},
    {"EitherOfTwoSeparators", "C:/Apps\\x/GCD.EXE", "\\/", "GCD"},
    {"LeadingPoint", "/tmp/.hidden", "/", ""},
    {"TrailingSeparator", "/tmp/", "/", ""},
    {"Empty", "", "/", ""},
    {"Utf8BytesKept", "/bin/\xd0\x9d\xd0\x9e\xd0\x94.exe", "/", "\xd0\x9d\xd0\x9e\xd0\x94"},
};

class TitleBaseTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleBaseTest, CutsAfterTheLastSeparatorAtTheFirstPoint)
{
    const TitleCase& row = GetParam();
    EXPECT_EQ(forms::TitleBase(row.path, row.separators), row.base);
}

INSTANTIATE_TEST_SUITE_P(Table, TitleBaseTest, ::testing::ValuesIn(kTitleCases),
                         [](const auto& row_info) { return std::string(row_info.param.tag); });

} // namespace
