// SPDX-License-Identifier: MIT
// The buttons' pictures as the form model decodes them from the program's resources: the
// colours row by row from the top whichever way the file stores its rows, the bottom-left colour
// as the one the face shows through, and nothing at all for a file it cannot read whole.
#include "forms/formmodel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using forms::model::ReadBmp;

// A colour as one number, red in the low byte, so the tables read as rows of plain values.
using Colour = std::uint32_t;
constexpr Colour MakeColour(int red, int green, int blue)
{
    return static_cast<Colour>(red) | static_cast<Colour>(green) << 8 | static_cast<Colour>(blue) << 16;
}
constexpr unsigned Red(Colour c)
{
    return c & 0xFF;
}
constexpr unsigned Green(Colour c)
{
    return (c >> 8) & 0xFF;
}
constexpr unsigned Blue(Colour c)
{
    return (c >> 16) & 0xFF;
}
Colour Of(const forms::model::Rgb& rgb)
{
    return MakeColour(rgb.red, rgb.green, rgb.blue);
}

void Put(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A .bmp of indexed (1, 4, 8 bits) or direct (24 bits) pixels, rows given from the top.
struct Bmp {
    int bits = 4;
    bool top_down = false;
    std::vector<Colour> palette;
    std::vector<std::vector<std::uint32_t>> rows; // indices, or MakeColour() values for 24 bits
    std::uint32_t compression = 0;
    std::uint32_t colours_used = 0; // 0: as many as the palette has

    std::size_t cut = 0; // bytes taken off the end

    std::string Bytes() const
    {
        const int height = static_cast<int>(rows.size());
        const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
        const std::size_t stride = ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
        std::string body;
        for (int r = 0; r < height; ++r) {
            const auto& row = rows[static_cast<std::size_t>(top_down ? r : height - 1 - r)];
            std::string line(stride, '\0');
            for (std::size_t x = 0; x < row.size(); ++x) {
                if (bits == 24) {
                    line[3 * x] = static_cast<char>(Blue(row[x]));
                    line[3 * x + 1] = static_cast<char>(Green(row[x]));
                    line[3 * x + 2] = static_cast<char>(Red(row[x]));
                } else if (bits > 8) {
                    // Whole bytes a pixel, low byte first (a kind the reader refuses).
                    for (std::size_t b = 0; b < static_cast<std::size_t>(bits) / 8; ++b)
                        line[x * static_cast<std::size_t>(bits) / 8 + b] = static_cast<char>(row[x] >> (8 * b));
                } else {
                    const std::size_t bit = x * static_cast<std::size_t>(bits);
                    auto& byte = reinterpret_cast<unsigned char&>(line[bit / 8]);
                    byte = static_cast<unsigned char>(byte | (row[x] << (8 - bits - static_cast<int>(bit % 8))));
                }
            }
            body += line;
        }
        std::string table;
        for (Colour c : palette) {
            table += static_cast<char>(Blue(c));
            table += static_cast<char>(Green(c));
            table += static_cast<char>(Red(c));
            table += '\0';
        }
        std::string out = "BM";
        const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(table.size());
        Put(out, offset + static_cast<std::uint32_t>(body.size()), 4);
        Put(out, 0, 4);
        Put(out, offset, 4);
        Put(out, 40, 4);
        Put(out, static_cast<std::uint32_t>(width), 4);
        Put(out, static_cast<std::uint32_t>(top_down ? -height : height), 4);
        Put(out, 1, 2);
        Put(out, static_cast<std::uint32_t>(bits), 2);
        Put(out, compression, 4);
        Put(out, static_cast<std::uint32_t>(body.size()), 4);
        Put(out, 3780, 4);
        Put(out, 3780, 4);
        Put(out, colours_used != 0 ? colours_used : static_cast<std::uint32_t>(palette.size()), 4);
        Put(out, 0, 4);
        out += table + body;
        out.resize(out.size() - cut);
        return out;
    }
};

const Colour kOlive = MakeColour(128, 128, 0);
const Colour kRed = MakeColour(255, 0, 0);
const Colour kBlack = MakeColour(0, 0, 0);
const Colour kGrey = MakeColour(127, 127, 127);

struct ReadCase {
    const char* tag;
    Bmp bmp;
    std::vector<std::vector<Colour>> pixels; // from the top
};

std::vector<ReadCase> ReadCases()
{
    const std::vector<Colour> four = {kBlack, kRed, kOlive, kGrey};
    return {
        // An odd width, so a row ends inside a byte and is padded to four bytes.
        {"FourBitsBottomUp", {4, false, four, {{1, 0, 1}, {2, 2, 3}}}, {{kRed, kBlack, kRed}, {kOlive, kOlive, kGrey}}},
        {"FourBitsTopDown", {4, true, four, {{1, 0, 1}, {2, 2, 3}}}, {{kRed, kBlack, kRed}, {kOlive, kOlive, kGrey}}},
        {"OneBit",
         {1, false, {kBlack, kRed}, {{1, 0, 1, 1, 0, 0, 0, 0, 1}}},
         {{kRed, kBlack, kRed, kRed, kBlack, kBlack, kBlack, kBlack, kRed}}},
        {"EightBits", {8, false, four, {{3, 2}, {1, 0}}}, {{kGrey, kOlive}, {kRed, kBlack}}},
        {"TwentyFourBits", {24, false, {}, {{kRed, kGrey}, {kOlive, kBlack}}}, {{kRed, kGrey}, {kOlive, kBlack}}},
    };
}

class ReadBmpTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadBmpTest, GivesEveryPixelFromTheTopAndTheBottomLeftAsTransparent)
{
    const ReadCase& c = GetParam();
    const auto picture = ReadBmp(c.bmp.Bytes());
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->height, static_cast<int>(c.pixels.size()));
    ASSERT_EQ(picture->width, static_cast<int>(c.pixels[0].size()));
    std::vector<Colour> expected;
    for (const auto& row : c.pixels)
        expected.insert(expected.end(), row.begin(), row.end());
    std::vector<Colour> got;
    for (const forms::model::Rgb& rgb : picture->pixels)
        got.push_back(Of(rgb));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(Of(picture->transparent), c.pixels.back().front());
}

INSTANTIATE_TEST_SUITE_P(Table, ReadBmpTest, testing::ValuesIn(ReadCases()),
                         [](const testing::TestParamInfo<ReadCase>& row) { return std::string(row.param.tag); });

struct RefusedCase {
    const char* tag;
    std::string bytes;
};

std::vector<RefusedCase> RefusedCases()
{
    const std::vector<Colour> four = {kBlack, kRed, kOlive, kGrey};
    const Bmp good{4, false, four, {{1, 0, 1}, {2, 2, 3}}};
    Bmp rle = good;
    rle.compression = 2; // BI_RLE4
    Bmp sixteen = good;
    sixteen.bits = 16;
    Bmp short_palette = good;
    short_palette.colours_used = 2; // index 3 is beyond it
    Bmp truncated = good;
    truncated.cut = 1;
    Bmp empty = good;
    empty.rows = {{}};
    std::string not_bm = good.Bytes();
    not_bm[0] = 'X';
    return {
        {"Empty", ""},
        {"HeaderOnly", good.Bytes().substr(0, 30)},
        {"NotABitmap", not_bm},
        {"Compressed", rle.Bytes()},
        {"SixteenBits", sixteen.Bytes()},
        {"IndexBeyondThePalette", short_palette.Bytes()},
        {"RowsCutShort", truncated.Bytes()},
        {"NoWidth", empty.Bytes()},
    };
}

class RefusedBmpTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedBmpTest, GivesNothing)
{
    EXPECT_FALSE(ReadBmp(GetParam().bytes).has_value());
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedBmpTest, testing::ValuesIn(RefusedCases()),
                         [](const testing::TestParamInfo<RefusedCase>& row) { return std::string(row.param.tag); });

} // namespace
