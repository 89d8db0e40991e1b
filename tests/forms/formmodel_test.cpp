// SPDX-License-Identifier: MIT
// The form model: what the program's own description decides, every way a description can be
// damaged with the one sentence each gives on every platform, the descriptions the two backends
// used to judge apart, and the scaling a backend that lays the form out itself is given.
#include "forms/formmodel.h"
#include "forms/formpack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace {

namespace model = forms::model;
using forms::EReadError;

std::string ReadFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The program's resources as the backends give them, and any description a test adds.
struct Resources {
    std::map<std::string, std::string, std::less<>> files{{"ARROW", ReadFile(NODNOK_ARROW_BMP)},
                                                          {"BBCLOSE", ReadFile(NODNOK_BBCLOSE_BMP)}};

    model::ResourceSource Source() const
    {
        return [this](std::string_view name) -> std::optional<std::string> {
            const auto found = files.find(name);
            if (found == files.end())
                return std::nullopt;
            return found->second;
        };
    }
};

template <class T>
const T& ControlNamed(const model::Form& form, std::string_view name)
{
    for (const model::AnyControl& control : form.controls)
        if (model::Common(control).name == name)
            return std::get<T>(control);
    throw std::runtime_error("no control " + std::string(name));
}

// The message of the EReadError that reading the description fails with; empty if it is taken.
std::string FailureOf(std::string_view description, std::string_view class_name, const Resources& resources)
{
    try {
        model::ReadDescription(description, class_name, resources.Source());
    } catch (const EReadError& error) {
        return error.Message();
    }
    return {};
}

class Unit1Model : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Resources resources;
        resources.files["TFORM1"] = ReadFile(NODNOK_UNIT1_UI);
        form_ = model::ReadDescription("TFORM1", "TForm1", resources.Source());
    }
    static inline model::Form form_;
};

TEST_F(Unit1Model, TheWindow)
{
    EXPECT_EQ(form_.class_name, "TForm1");
    EXPECT_EQ(form_.name, "Form1");
    EXPECT_EQ(form_.caption, "Вычислиние НОД и НОК");
    EXPECT_EQ(form_.client_width, 307);
    EXPECT_EQ(form_.client_height, 300);
    EXPECT_EQ(form_.font, (model::Font{"MS Sans Serif", 8, false, 11}));
    EXPECT_EQ(form_.color, model::FormColor::BtnFace);
    EXPECT_EQ(form_.left, 626);
    EXPECT_EQ(form_.top, 146);
    EXPECT_EQ(form_.pixels_per_inch, 96);
    EXPECT_EQ(form_.text_height, 13);
}

TEST_F(Unit1Model, TheControlsInCreationOrderAndTheTabOrder)
{
    std::vector<std::pair<std::string, std::string>> made;
    for (const model::AnyControl& control : form_.controls)
        made.emplace_back(model::ClassOf(control), model::Common(control).name);
    EXPECT_EQ(made, (std::vector<std::pair<std::string, std::string>>{{"TLabel", "Label1"},
                                                                      {"TLabel", "Label2"},
                                                                      {"TLabel", "Label3"},
                                                                      {"TEdit", "Edit1"},
                                                                      {"TEdit", "Edit2"},
                                                                      {"TBitBtn", "BitBtn1"},
                                                                      {"TBitBtn", "BitBtn2"},
                                                                      {"TBitBtn", "BitBtn3"}}));
    // Edit1, Edit2, BitBtn1, BitBtn2, BitBtn3; the labels never take the focus.
    EXPECT_EQ(form_.tab_order, (std::vector<std::size_t>{3, 4, 5, 6, 7}));
}

TEST_F(Unit1Model, TheResultBoxesAndThePrompt)
{
    const model::Rgb cyan{128, 255, 255};
    for (const char* name : {"Label1", "Label2"}) {
        const auto& box = ControlNamed<model::Label>(form_, name);
        EXPECT_EQ(box.bounds, (model::Rect{128, name == std::string_view("Label1") ? 144 : 200, 145, 25})) << name;
        EXPECT_EQ(box.text, "");
        EXPECT_EQ(box.background, cyan) << name;
        EXPECT_FALSE(box.auto_size) << name;
        EXPECT_FALSE(box.own_font) << name;
        EXPECT_EQ(box.font, form_.font) << name;
        EXPECT_EQ(box.text_color, std::nullopt) << name;
        EXPECT_TRUE(box.announces_changes) << name;
    }
    EXPECT_EQ(ControlNamed<model::Label>(form_, "Label1").accessible_name, "Результат НОД");
    const auto& prompt = ControlNamed<model::Label>(form_, "Label3");
    EXPECT_EQ(prompt.bounds, (model::Rect{32, 16, 176, 16}));
    EXPECT_EQ(prompt.text, "Введите 2 целых числа:");
    EXPECT_EQ(prompt.font, (model::Font{"MS Sans Serif", 10, true, 13}));
    EXPECT_TRUE(prompt.own_font);
    EXPECT_EQ(prompt.text_color, (model::Rgb{0, 128, 0}));
    // Without autoFillBackground it takes the form's colour.
    EXPECT_EQ(prompt.background, std::nullopt);
    EXPECT_TRUE(prompt.auto_size);
}

TEST_F(Unit1Model, TheEdits)
{
    EXPECT_EQ(ControlNamed<model::Edit>(form_, "Edit1").bounds, (model::Rect{128, 40, 105, 21}));
    EXPECT_EQ(ControlNamed<model::Edit>(form_, "Edit2").bounds, (model::Rect{128, 80, 105, 21}));
    EXPECT_EQ(ControlNamed<model::Edit>(form_, "Edit2").accessible_name, "Второе число");
}

TEST_F(Unit1Model, TheCommandButtonsWithTheArrow)
{
    for (const char* name : {"BitBtn1", "BitBtn2"}) {
        const auto& button = ControlNamed<model::BitBtn>(form_, name);
        EXPECT_EQ(button.kind, model::ButtonKind::Custom) << name;
        EXPECT_FALSE(button.closes_window) << name;
        EXPECT_EQ(button.layout, model::ButtonLayout::GlyphRight) << name;
        EXPECT_EQ(button.num_glyphs, 2) << name;
        EXPECT_EQ(button.on_click, std::string(name) + "Click");
        ASSERT_TRUE(button.glyph.has_value()) << name;
        EXPECT_EQ(button.glyph->width, 32);
        EXPECT_EQ(button.glyph->height, 16);
        EXPECT_EQ(button.glyph->transparent, (model::Rgb{128, 128, 0}));
    }
    EXPECT_EQ(ControlNamed<model::BitBtn>(form_, "BitBtn1").caption.text, "НОД");
    EXPECT_EQ(ControlNamed<model::BitBtn>(form_, "BitBtn2").caption.text, "НОК");
    EXPECT_EQ(ControlNamed<model::BitBtn>(form_, "BitBtn1").caption.mnemonic, 0u);

    // Cell 0, row 7: the arrow's shaft, black outline and red body up to its point.
    const model::Picture& arrow = *ControlNamed<model::BitBtn>(form_, "BitBtn1").glyph;
    const model::Rgb o{128, 128, 0}, k{0, 0, 0}, r{255, 0, 0};
    const std::vector<model::Rgb> row7{k, r, r, r, r, r, r, r, r, r, r, r, r, r, k, k};
    EXPECT_EQ(std::vector<model::Rgb>(arrow.pixels.begin() + 7 * 32, arrow.pixels.begin() + 7 * 32 + 16), row7);
    const std::vector<model::Rgb> row3{o, o, o, o, o, o, k, k, o, o, o, o, o, o, o, o};
    EXPECT_EQ(std::vector<model::Rgb>(arrow.pixels.begin() + 3 * 32, arrow.pixels.begin() + 3 * 32 + 16), row3);
}

TEST_F(Unit1Model, TheCloseButtonTakesTheStockCaptionAndPicture)
{
    const auto& button = ControlNamed<model::BitBtn>(form_, "BitBtn3");
    EXPECT_EQ(button.kind, model::ButtonKind::Close);
    EXPECT_TRUE(button.closes_window);
    EXPECT_EQ(button.caption, (model::Caption{"&Close", "Close", U'c', 0}));
    // No name in the description: named by what it shows, for voice control.
    EXPECT_EQ(button.accessible_name, "Close");
    ASSERT_TRUE(button.glyph.has_value());
    EXPECT_EQ(button.glyph->width, 36);
    EXPECT_EQ(button.glyph->height, 18);
    EXPECT_EQ(button.num_glyphs, 2);
    EXPECT_EQ(button.on_click, "");
    EXPECT_EQ(button.font, (model::Font{"MS Sans Serif", 10, false, 13}));
    EXPECT_EQ(button.text_color, (model::Rgb{128, 0, 0}));
    EXPECT_EQ(button.layout, model::ButtonLayout::GlyphRight);
}

// TTESTFORM.ui with one text replaced ("*": the whole document), read as the resource TFORM.ui.
struct Damage {
    const char* tag;
    std::string_view from;
    std::string_view to;
    std::string_view says; // the whole message; empty: the description is taken
};

void PrintTo(const Damage& row, std::ostream* out)
{
    *out << row.tag;
}

std::string Variant(const Damage& row)
{
    const std::string good = ReadFile(NODNOK_TESTFORM_UI);
    if (row.from == "*")
        return std::string(row.to);
    std::string variant = good;
    std::size_t at = variant.find(row.from);
    if (at == std::string::npos)
        return "(the row's text is not in TTESTFORM.ui)";
    while (at != std::string::npos) {
        variant.replace(at, row.from.size(), row.to);
        at = variant.find(row.from, at + row.to.size());
    }
    return variant;
}

std::string Outcome(const Damage& row)
{
    Resources resources;
    resources.files["TFORM.ui"] = Variant(row);
    return FailureOf("TFORM.ui", "TTestForm", resources);
}

class DamagedDescription : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedDescription, FailsWithItsSentence)
{
    EXPECT_EQ(Outcome(GetParam()), GetParam().says);
}

constexpr Damage kDamages[] = {
    {"CutShort", "</ui>", "", "Error reading TFORM.ui: line 85: the document ends inside <ui>"},
    {"NotXml", "<?xml", "garbage<?xml", "Error reading TFORM.ui: line 1: there is text before the root element"},
    {"Empty", "*", "", "Error reading TFORM.ui: line 1: the document ends before its root element"},
    {"OfAnotherFormClass", "class=\"TTestForm\"", "class=\"TOtherForm\"",
     "Error reading TFORM.ui: the description is of TOtherForm, not of TTestForm"},
    {"ClassElementOfAnotherForm", "<class>TTestForm</class>", "<class>TOtherForm</class>",
     "Error reading TFORM.ui: the description is of TOtherForm, not of TTestForm"},
    {"UnknownControlClass", "class=\"TEdit\"", "class=\"QLineEdit\"",
     "Error reading TFORM.ui: class QLineEdit of Edit1 is not a control of this program"},
    {"ALayout", "<widget class=\"TEdit\"", "<layout class=\"QVBoxLayout\"/><widget class=\"TEdit\"",
     "Error reading TFORM.ui: TestForm has a layout, which this program does not read"},
    {"MisspeltProperty", "\"windowTitle\"", "\"windowTitel\"",
     "Error reading TFORM.ui: windowTitel is not a property of TTestForm"},
    {"PropertyOfAnotherClass", "<property name=\"AutoSize\" stdset=\"0\">", "<property name=\"Kind\" stdset=\"0\">",
     "Error reading TFORM.ui: Kind is not a property of TLabel"},
    {"HandlerOnALabel", "<property name=\"AutoSize\" stdset=\"0\">", "<property name=\"OnClick\" stdset=\"0\">",
     "Error reading TFORM.ui: OnClick is not a property of TLabel"},
    {"UnreadableValue", "<bool>false</bool>", "<bool>no</bool>",
     "Error reading TFORM.ui: Label1.AutoSize: the bool value cannot be read"},
    {"ValueOfAnUnknownKind", "<string notr=\"true\">Test form</string>", "<url>x</url>",
     "Error reading TFORM.ui: TestForm.windowTitle has a value of kind url, which this program does not read"},
    {"AnEnumerator", "<string notr=\"true\">bkClose</string>", "<enum>bkClose</enum>",
     "Error reading TFORM.ui: BitBtn2.Kind has a value of kind enum, which this program does not read"},
    {"ASet", "<bool>false</bool>", "<set>Qt::AlignRight|Qt::AlignBottom</set>",
     "Error reading TFORM.ui: Label1.AutoSize has a value of kind set, which this program does not read"},
    {"NoSuchKind", "bkClose", "bkShut", "Error reading TFORM.ui: BitBtn2.Kind: bkShut is not a kind of this program"},
    {"NoSuchColour", "clBtnFace", "clBtnFcae",
     "Error reading TFORM.ui: TestForm.Color: clBtnFcae is not a colour of this program"},
    {"NoSuchLayout", "<string notr=\"true\">bkClose</string>",
     "<string notr=\"true\">bkClose</string></property><property name=\"Layout\" "
     "stdset=\"0\"><string>blGlyphTop</string>",
     "Error reading TFORM.ui: BitBtn2.Layout: blGlyphTop is not a layout of this program"},
    {"WrongKindForTheProperty", "<rect><x>10</x><y>10</y><width>80</width><height>21</height></rect>",
     "<bool>true</bool>", "Error reading TFORM.ui: Edit1.geometry cannot be set from a bool value"},
    {"NegativeSize", "<width>80</width>", "<width>-80</width>",
     "Error reading TFORM.ui: Edit1.geometry: the size is negative"},
    {"ResolutionNotANumber", "<property name=\"Color\" stdset=\"0\">",
     "<property name=\"PixelsPerInch\" stdset=\"0\"><bool>true</bool></property><property name=\"Color\" "
     "stdset=\"0\">",
     "Error reading TFORM.ui: PixelsPerInch is not a number"},
    {"ResolutionNotPositive", "<property name=\"Color\" stdset=\"0\">",
     "<property name=\"PixelsPerInch\" stdset=\"0\"><number>0</number></property><property name=\"Color\" "
     "stdset=\"0\">",
     "Error reading TFORM.ui: PixelsPerInch is not positive"},
    {"TextHeightNotPositive", "<property name=\"Color\" stdset=\"0\">",
     "<property name=\"TextHeight\" stdset=\"0\"><number>-1</number></property><property name=\"Color\" "
     "stdset=\"0\">",
     "Error reading TFORM.ui: TextHeight is not positive"},
    {"FontTooLarge", "<pointsize>10</pointsize>", "<pointsize>100000</pointsize>",
     "Error reading TFORM.ui: Label1.font: 100000 points is too large"},
    {"MissingPicture", "<string>BitBtn1Click</string>",
     "<string>BitBtn1Click</string></property><property name=\"Glyph\" "
     "stdset=\"0\"><pixmap>:/no/such/picture</pixmap>",
     "Error reading TFORM.ui: BitBtn1.Glyph: picture :/no/such/picture not found"},
    {"NotAPicture", "<string>BitBtn1Click</string>",
     "<string>BitBtn1Click</string></property><property name=\"Glyph\" stdset=\"0\"><pixmap>:/TFORM.ui</pixmap>",
     "Error reading TFORM.ui: BitBtn1.Glyph: picture :/TFORM.ui cannot be read"},
    {"TooManyGlyphs", "<string>BitBtn1Click</string>",
     "<string>BitBtn1Click</string></property><property name=\"NumGlyphs\" stdset=\"0\"><number>5</number>",
     "Error reading TFORM.ui: BitBtn1.NumGlyphs: 5 is not a number of glyphs of this program"},
    {"TabStopNamingNoControl", "<tabstop>BitBtn2</tabstop>", "<tabstop>BitBtn7</tabstop>",
     "Error reading TFORM.ui: tab stop BitBtn7 is not a control"},
    {"TabStopOnALabel", "<tabstop>BitBtn2</tabstop>", "<tabstop>BitBtn2</tabstop><tabstop>Label1</tabstop>",
     "Error reading TFORM.ui: tab stop Label1 is not a control"},
    {"TabStopTwice", "<tabstop>BitBtn2</tabstop>", "<tabstop>BitBtn2</tabstop><tabstop>Edit1</tabstop>",
     "Error reading TFORM.ui: tab stop Edit1 is given twice"},
    {"AConnection", "</tabstops>",
     "</tabstops><connections><connection><sender>BitBtn1</sender><signal>clicked()</signal>"
     "<receiver>Edit1</receiver><slot>clear()</slot></connection></connections>",
     "Error reading TFORM.ui: the description has connections, which this program does not read: each OnClick is a "
     "property"},
};

INSTANTIATE_TEST_SUITE_P(Table, DamagedDescription, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& row) { return std::string(row.param.tag); });

TEST(MissingDescription, IsNotFound)
{
    EXPECT_EQ(FailureOf("TFORM1", "TForm1", Resources{}), "Resource TFORM1 not found");
    // A test's file is named by its last part.
    EXPECT_EQ(FailureOf("/no/such/dir/TFORM.ui", "TForm1", Resources{}), "Resource TFORM.ui not found");
}

// Descriptions that one backend took and the other refused, or that they read apart, before the
// model decided them once: the one answer now, for every platform.
class OnceDisputed : public ::testing::TestWithParam<Damage> {};

TEST_P(OnceDisputed, HasOneAnswer)
{
    EXPECT_EQ(Outcome(GetParam()), GetParam().says);
}

constexpr Damage kDisputed[] = {
    // Taken as it was by both.
    {"TheTestFormAsItIs", "<ui", "<ui", ""},
    // Win32 took a text on an edit, Qt refused it: an edit starts empty.
    {"TextOnAnEdit", "<widget class=\"TEdit\" name=\"Edit1\">",
     "<widget class=\"TEdit\" name=\"Edit1\"><property name=\"text\"><string>12</string></property>",
     "Error reading TFORM.ui: text is not a property of TEdit"},
    // Qt took these on the form, Win32 refused them.
    {"AccessibleNameOnTheForm", "<property name=\"Color\" stdset=\"0\">",
     "<property name=\"accessibleName\"><string>x</string></property><property name=\"Color\" stdset=\"0\">",
     "Error reading TFORM.ui: accessibleName is not a property of TTestForm"},
    {"PaletteOnTheForm", "<property name=\"Color\" stdset=\"0\">",
     "<property name=\"palette\"><palette><active/></palette></property><property name=\"Color\" stdset=\"0\">",
     "Error reading TFORM.ui: palette is not a property of TTestForm"},
    {"AutoFillBackgroundOnAButton", "<string>BitBtn1Click</string>",
     "<string>BitBtn1Click</string></property><property name=\"autoFillBackground\"><bool>true</bool>",
     "Error reading TFORM.ui: autoFillBackground is not a property of TBitBtn"},
    // Qt took a control inside another, Win32 refused it.
    {"NestedControl", "<widget class=\"TEdit\" name=\"Edit1\">",
     "<widget class=\"TEdit\" name=\"Edit1\"><widget class=\"TLabel\" name=\"Inner\"/>",
     "Error reading TFORM.ui: Edit1 holds controls, which a TEdit cannot"},
    // Qt took any colour role and alpha, and each group apart; Win32 drew the active colour of
    // the one role it knew and dropped the rest.
    {"ColourRoleTheClassDoesNotDraw", "<property name=\"AutoSize\" stdset=\"0\">",
     "<property name=\"palette\"><palette><active><colorrole role=\"Button\"><brush><color><red>1</red>"
     "<green>2</green><blue>3</blue></color></brush></colorrole></active></palette></property>"
     "<property name=\"AutoSize\" stdset=\"0\">",
     "Error reading TFORM.ui: Label1.palette: Button is not a colour of a TLabel"},
    {"TranslucentColour", "<property name=\"AutoSize\" stdset=\"0\">",
     "<property name=\"palette\"><palette><active><colorrole role=\"WindowText\"><brush><color alpha=\"128\">"
     "<red>1</red><green>2</green><blue>3</blue></color></brush></colorrole></active></palette></property>"
     "<property name=\"AutoSize\" stdset=\"0\">",
     "Error reading TFORM.ui: Label1.palette: the colour of WindowText is not opaque"},
    {"GroupsApart", "<property name=\"AutoSize\" stdset=\"0\">",
     "<property name=\"palette\"><palette><active><colorrole role=\"WindowText\"><brush><color><red>1</red>"
     "<green>2</green><blue>3</blue></color></brush></colorrole></active><inactive><colorrole "
     "role=\"WindowText\"><brush><color><red>9</red><green>2</green><blue>3</blue></color></brush></colorrole>"
     "</inactive></palette></property><property name=\"AutoSize\" stdset=\"0\">",
     "Error reading TFORM.ui: Label1.palette: the groups give WindowText different colours"},
    // The form class from the root widget (Qt) or the class element (Win32): both must name it.
    {"RootWidgetOfAnotherClass", "<widget class=\"TTestForm\"", "<widget class=\"TOther\"",
     "Error reading TFORM.ui: the description is of TOther, not of TTestForm"},
    // A bad enumerator: "cannot be read" on Qt, "is not a kind of this program" on Win32.
    {"BadEnumerator", "bkClose", "bkNone",
     "Error reading TFORM.ui: BitBtn2.Kind: bkNone is not a kind of this program"},
};

INSTANTIATE_TEST_SUITE_P(Table, OnceDisputed, ::testing::ValuesIn(kDisputed),
                         [](const ::testing::TestParamInfo<Damage>& row) { return std::string(row.param.tag); });

// Where the two backends built the stock button apart by the properties' order (Qt let a later
// Kind overwrite an earlier text and glyph), the model takes the description's own first.
TEST(StockButton, KeepsTheDescriptionsOwnTextGlyphAndCells)
{
    Resources resources;
    Damage row{"", "<string notr=\"true\">bkClose</string>",
               "<string notr=\"true\">bkClose</string></property><property name=\"text\"><string>&amp;Shut</string>"
               "</property><property name=\"Glyph\" stdset=\"0\"><pixmap>:/glyphs/ARROW</pixmap></property>"
               "<property name=\"NumGlyphs\" stdset=\"0\"><number>1</number>",
               ""};
    resources.files["TFORM.ui"] = Variant(row);
    const model::Form form = model::ReadDescription("TFORM.ui", "TTestForm", resources.Source());
    const auto& button = ControlNamed<model::BitBtn>(form, "BitBtn2");
    EXPECT_EQ(button.caption, (model::Caption{"&Shut", "Shut", U's', 0}));
    ASSERT_TRUE(button.glyph.has_value());
    EXPECT_EQ(button.glyph->width, 32);
    EXPECT_EQ(button.num_glyphs, 1);
    EXPECT_TRUE(button.closes_window);
}

// Every number of cells from 1 to 4 is one a glyph may have, the last included (0 and 5 are
// refused above and in the table of damage).
TEST(StockButton, TakesOneToFourGlyphCells)
{
    for (int cells = 1; cells <= 4; ++cells) {
        Resources resources;
        const std::string with_cells =
            "<string notr=\"true\">bkClose</string></property><property name=\"NumGlyphs\" stdset=\"0\"><number>"
            + std::to_string(cells) + "</number>";
        Damage row{"", "<string notr=\"true\">bkClose</string>", with_cells, ""};
        resources.files["TFORM.ui"] = Variant(row);
        const model::Form form = model::ReadDescription("TFORM.ui", "TTestForm", resources.Source());
        EXPECT_EQ(ControlNamed<model::BitBtn>(form, "BitBtn2").num_glyphs, cells);
    }
}

// A glyph's cell as every backend takes it: its own columns, the transparent colour clear.
TEST(GlyphCell, IsItsColumnsWithTheTransparentColourClear)
{
    const model::Rgb clear{1, 2, 3}, red{255, 0, 0}, grey{9, 9, 9};
    // Two 2 x 1 cells: clear red | grey clear.
    const model::Picture picture{4, 1, {clear, red, grey, clear}, clear};
    const model::RgbaImage first = model::GlyphCell(picture, 2, 0);
    EXPECT_EQ(first.width, 2);
    EXPECT_EQ(first.height, 1);
    EXPECT_EQ(first.rgba, (std::vector<std::uint8_t>{1, 2, 3, 0, 255, 0, 0, 255}));
    EXPECT_EQ(model::GlyphCell(picture, 2, 1).rgba, (std::vector<std::uint8_t>{9, 9, 9, 255, 1, 2, 3, 0}));
}

TEST(StockButton, TakesThePropertiesAfterTheKindAlike)
{
    // The test form has Kind only: it gets the stock text and the two-cell door.
    Resources resources;
    resources.files["TFORM.ui"] = ReadFile(NODNOK_TESTFORM_UI);
    const model::Form form = model::ReadDescription("TFORM.ui", "TTestForm", resources.Source());
    const auto& button = ControlNamed<model::BitBtn>(form, "BitBtn2");
    EXPECT_EQ(button.caption.text, "&Close");
    EXPECT_EQ(button.num_glyphs, 2);
    // A control's own font starts from the form's: 10 points bold, the form's family.
    EXPECT_EQ(ControlNamed<model::Label>(form, "Label1").font, (model::Font{"MS Sans Serif", 10, true, 13}));
    // A control without a tab stop that takes the focus comes after the listed ones.
    EXPECT_EQ(form.tab_order.size(), 3u);
}

struct CaptionCase {
    const char* tag;
    std::string_view text;
    model::Caption caption;
};

class CaptionText : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionText, MarksItsAccelerator)
{
    EXPECT_EQ(model::ParseCaption(GetParam().text), GetParam().caption);
}

constexpr std::size_t kNone = model::Caption::kUnmarked;

const CaptionCase kCaptions[] = {
    {"Plain", "Go", {"Go", "Go", 0, kNone}},
    {"First", "&Close", {"&Close", "Close", U'c', 0}},
    {"Inside", "Sh&ut", {"Sh&ut", "Shut", U'u', 2}},
    {"DoubledIsAnAmpersand", "A&&B", {"A&&B", "A&B", 0, kNone}},
    {"AfterADoubled", "A&&&B", {"A&&&B", "A&B", U'b', 2}},
    {"OnlyTheFirstCounts", "&A&B", {"&A&B", "AB", U'a', 0}},
    {"TrailingAmpersandIsKept", "Go&", {"Go&", "Go&", 0, kNone}},
    {"CyrillicLowerCased", "&НОД", {"&НОД", "НОД", U'н', 0}},
    // The position counts bytes of the shown text: Н and О take two each.
    {"AfterCyrillic", "НО&К", {"НО&К", "НОК", U'к', 4}},
};

INSTANTIATE_TEST_SUITE_P(Table, CaptionText, ::testing::ValuesIn(kCaptions),
                         [](const ::testing::TestParamInfo<CaptionCase>& row) { return std::string(row.param.tag); });

struct ScaleCase {
    const char* tag;
    int design_ppi;
    int screen_ppi;
    int measured; // the height of "0" the backend measured at the screen's font
    int font_pixels;
    int width_307; // the form's 307 pixels laid out
};

class Scaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scaling, FollowsTheMeasuredTextHeight)
{
    const ScaleCase& c = GetParam();
    model::Form form;
    form.pixels_per_inch = c.design_ppi;
    form.font.pixels = (8 * c.design_ppi * 2 + 72) / 144;
    form.text_height = 13;
    EXPECT_EQ(model::ScreenFontPixels(form, c.screen_ppi), c.font_pixels);
    EXPECT_EQ(model::ScalingFor(form, c.measured)(307), c.width_307);
}

constexpr ScaleCase kScales[] = {
    {"AsDesigned", 96, 96, 13, 11, 307},
    // round(11 * 120 / 96) = 14; a "0" of 16 pixels scales by 16/13.
    {"LargerScreen", 96, 120, 16, 14, 378},
    {"LargerScreenSameTextHeight", 96, 120, 13, 14, 307},
    {"DesignedLarger", 120, 96, 13, 10, 307},
    {"NothingMeasured", 96, 144, 0, 17, 307},
};

INSTANTIATE_TEST_SUITE_P(Table, Scaling, ::testing::ValuesIn(kScales),
                         [](const ::testing::TestParamInfo<ScaleCase>& row) { return std::string(row.param.tag); });

struct FaceCase {
    const char* tag;
    model::Rect client;
    model::Size cell;
    model::Size caption;
    model::ButtonLayout layout;
    bool pressed;
    int unit;
    model::Rect glyph; // checked where there is a glyph
    model::Rect text;  // checked where there is a caption
};

class ButtonFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(ButtonFace, CentresCaptionAndGlyphAsOneGroup)
{
    const FaceCase& c = GetParam();
    const model::ButtonFace face = model::LayOutButtonFace(c.client, c.cell, c.caption, c.layout, c.pressed, c.unit);
    if (c.cell.width > 0) {
        EXPECT_EQ(face.glyph, c.glyph);
    }
    EXPECT_EQ(face.glyph.width, c.cell.width);
    EXPECT_EQ(face.glyph.height, c.cell.height);
    if (c.caption.width > 0) {
        EXPECT_EQ(face.caption, c.text);
    }
    EXPECT_EQ(face.caption.width, c.caption.width);
    EXPECT_EQ(face.caption.height, c.caption.height);
}

constexpr auto kLeft = model::ButtonLayout::GlyphLeft;
constexpr auto kRight = model::ButtonLayout::GlyphRight;

const FaceCase kFaces[] = {
    // 89 - (24 + 4 + 16) leaves 45: 22 on the left, 23 on the right.
    {"GlyphRightOddSpare", {0, 0, 89, 25}, {16, 16}, {24, 13}, kRight, false, 1, {50, 4, 16, 16}, {22, 6, 24, 13}},
    {"GlyphLeftOddSpare", {0, 0, 89, 25}, {16, 16}, {24, 13}, kLeft, false, 1, {22, 4, 16, 16}, {42, 6, 24, 13}},
    {"EvenSpare", {0, 0, 90, 25}, {16, 16}, {24, 13}, kRight, false, 1, {51, 4, 16, 16}, {23, 6, 24, 13}},
    {"Pressed", {0, 0, 89, 25}, {16, 16}, {24, 13}, kRight, true, 1, {51, 5, 16, 16}, {23, 7, 24, 13}},
    {"PressedGlyphLeft", {0, 0, 89, 25}, {16, 16}, {24, 13}, kLeft, true, 1, {23, 5, 16, 16}, {43, 7, 24, 13}},
    // 24 - 13 leaves 11: 5 above, 6 below; the glyph's 8 split evenly.
    {"OddSpareBelow", {0, 0, 89, 24}, {16, 16}, {24, 13}, kRight, false, 1, {50, 4, 16, 16}, {22, 5, 24, 13}},
    // The button's own place on the window: a face in window coordinates.
    {"ClientElsewhere", {32, 144, 89, 25}, {16, 16}, {24, 13}, kRight, false, 1, {82, 148, 16, 16}, {54, 150, 24, 13}},
    // No gap without the other part.
    {"NoGlyph", {0, 0, 89, 25}, {0, 0}, {24, 13}, kRight, false, 1, {}, {32, 6, 24, 13}},
    {"NoGlyphGlyphLeft", {0, 0, 89, 25}, {0, 0}, {24, 13}, kLeft, false, 1, {}, {32, 6, 24, 13}},
    {"NoCaption", {0, 0, 89, 25}, {16, 16}, {0, 0}, kRight, false, 1, {36, 4, 16, 16}, {}},
    {"NoCaptionGlyphLeft", {0, 0, 89, 25}, {16, 16}, {0, 0}, kLeft, false, 1, {36, 4, 16, 16}, {}},
    // Wider than the button by 29: the right side overflows by the odd pixel more (15 to 14).
    {"CaptionWiderThanButton", {0, 0, 31, 25}, {16, 16}, {40, 13}, kRight, false, 1, {30, 4, 16, 16}, {-14, 6, 40, 13}},
    {"CaptionWiderGlyphLeft", {0, 0, 31, 25}, {16, 16}, {40, 13}, kLeft, false, 1, {-14, 4, 16, 16}, {6, 6, 40, 13}},
    // Taller than the button by 3: the odd pixel overflows below.
    {"GlyphTallerThanButton", {0, 0, 89, 13}, {16, 16}, {24, 13}, kRight, false, 1, {50, -1, 16, 16}, {22, 0, 24, 13}},
    // A browser's layout in 64ths: a caption 23.71875 wide in the 87 x 23 inside of a bordered
    // button, its glyph 49.359375 in, as a centring of the browser's own puts them.
    {"InSixtyFourths",
     {0, 0, 87 * 64, 23 * 64},
     {16 * 64, 16 * 64},
     {1518, 12 * 64},
     kRight,
     false,
     64,
     {3159, 224, 1024, 1024},
     {1385, 352, 1518, 768}},
    {"PressedInSixtyFourths",
     {0, 0, 87 * 64, 23 * 64},
     {16 * 64, 16 * 64},
     {1518, 12 * 64},
     kRight,
     true,
     64,
     {3223, 288, 1024, 1024},
     {1449, 416, 1518, 768}},
};

INSTANTIATE_TEST_SUITE_P(Table, ButtonFace, ::testing::ValuesIn(kFaces),
                         [](const ::testing::TestParamInfo<FaceCase>& row) { return std::string(row.param.tag); });

TEST(Scaling, LeavesAFormWithoutTextHeightAsDesigned)
{
    model::Form form;
    EXPECT_EQ(model::ScalingFor(form, 16)(307), 307);
}

// The form packed, as the page's module carries it: the same form as the text gives, of its own
// class only, and bytes damaged anywhere are the one sentence, never a crash or a form a backend
// could not show.
class PackedForm : public Unit1Model {
protected:
    static std::string Failure(std::string packed, std::string_view class_name = "TForm1")
    {
        Resources resources;
        resources.files["TFORM1"] = std::move(packed);
        return FailureOf("TFORM1", class_name, resources);
    }
    static constexpr std::string_view kDamaged = "Error reading TFORM1: the packed form is damaged";
};

TEST_F(PackedForm, IsTheFormTheTextGives)
{
    Resources resources;
    resources.files["TFORM1"] = model::Pack(form_);
    ASSERT_TRUE(model::IsPacked(resources.files["TFORM1"]));
    EXPECT_EQ(model::ReadDescription("TFORM1", "TForm1", resources.Source()), form_);
#ifdef NODNOK_PACKED_UNIT1 // what the build packs with nodnok_packform
    resources.files["TFORM1"] = ReadFile(NODNOK_PACKED_UNIT1);
    EXPECT_EQ(model::ReadDescription("TFORM1", "TForm1", resources.Source()), form_);
#endif
}

// The test form sets what the program's own leaves at its defaults (a form colour, a stock
// button's own text, labels that keep their size, ...).
TEST(PackedTestForm, IsTheFormTheTextGives)
{
    Resources resources;
    resources.files["TFORM.ui"] = ReadFile(NODNOK_TESTFORM_UI);
    const model::Form form = model::ReadDescription("TFORM.ui", "TTestForm", resources.Source());
    resources.files["TFORM.ui"] = model::Pack(form);
    EXPECT_EQ(model::ReadDescription("TFORM.ui", "TTestForm", resources.Source()), form);
}

TEST_F(PackedForm, IsOfItsOwnClassOnly)
{
    EXPECT_EQ(Failure(model::Pack(form_), "TOtherForm"),
              "Error reading TFORM1: the description is of TForm1, not of TOtherForm");
}

TEST_F(PackedForm, CutShortOrLongerIsDamaged)
{
    const std::string packed = model::Pack(form_);
    for (std::size_t size = model::kPackMagic.size(); size < packed.size(); ++size)
        ASSERT_EQ(Failure(packed.substr(0, size)), kDamaged) << "cut to " << size << " bytes";
    EXPECT_EQ(Failure(packed + '\0'), kDamaged);
}

// Values the writer puts down as they are, which no reading of a text gives.
struct Impossible {
    const char* tag;
    void (*spoil)(model::Form&);
};

void PrintTo(const Impossible& row, std::ostream* out)
{
    *out << row.tag;
}

model::BitBtn& FirstButton(model::Form& form)
{
    for (model::AnyControl& control : form.controls)
        if (auto* button = std::get_if<model::BitBtn>(&control))
            return *button;
    throw std::runtime_error("no button");
}

class PackedImpossible : public PackedForm, public ::testing::WithParamInterface<Impossible> {};

TEST_P(PackedImpossible, IsDamaged)
{
    model::Form form = form_;
    GetParam().spoil(form);
    EXPECT_EQ(Failure(model::Pack(form)), kDamaged);
}

const Impossible kImpossible[] = {
    {"NoGlyphCells", [](model::Form& f) { FirstButton(f).num_glyphs = 0; }},
    {"FiveGlyphCells", [](model::Form& f) { FirstButton(f).num_glyphs = 5; }},
    {"GlyphWithoutWidth",
     [](model::Form& f) {
         FirstButton(f).glyph->width = 0;
         FirstButton(f).glyph->pixels.clear();
     }},
    {"MarkPastTheCaption", [](model::Form& f) { FirstButton(f).caption.marked = FirstButton(f).caption.shown.size(); }},
    {"TabStopPastTheControls", [](model::Form& f) { f.tab_order.push_back(f.controls.size()); }},
    {"NegativeWidth", [](model::Form& f) { FirstButton(f).bounds.width = -1; }},
    {"NegativeClientHeight", [](model::Form& f) { f.client_height = -1; }},
    {"NoPixelsPerInch", [](model::Form& f) { f.pixels_per_inch = 0; }},
    {"NoTextHeight", [](model::Form& f) { f.text_height = 0; }},
};

INSTANTIATE_TEST_SUITE_P(Table, PackedImpossible, ::testing::ValuesIn(kImpossible),
                         [](const ::testing::TestParamInfo<Impossible>& row) { return std::string(row.param.tag); });

// Any one byte changed gives a form or the sentence, nothing else (and, under the sanitizers, no
// read outside the bytes).
TEST_F(PackedForm, AnyByteChangedGivesAFormOrTheSentence)
{
    const std::string packed = model::Pack(form_);
    for (std::size_t at = model::kPackMagic.size(); at < packed.size(); ++at)
        for (const char to : {'\x00', '\x02', '\xFF'}) {
            std::string changed = packed;
            changed[at] = to;
            const std::string failure = Failure(changed);
            ASSERT_TRUE(failure.empty() || failure == kDamaged
                        || failure.starts_with("Error reading TFORM1: the description is of "))
                << "byte " << at << ": " << failure;
        }
}

} // namespace
