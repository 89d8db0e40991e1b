// SPDX-License-Identifier: MIT
#include "forms/formreader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

namespace {

using forms::EReadError;
namespace desc = forms::desc;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

std::string ReadFile(const char* path)
{
    // Binary mode keeps line ends as they are on disk. Text mode on Windows would turn CR LF into
    // LF before the reader saw it, and the reader's own handling of line ends would go unused.
    std::ifstream file(path, std::ios::binary);
    // The stream buffer iterator copies each byte, white space included, where a formatted read
    // with >> would skip it. The empty braces build the default iterator, which stands for end of
    // stream.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The line of the first occurrence of text in the document, counted from 1.
int LineOf(std::string_view document, std::string_view text)
{
    // Finds the first match only, so the text searched for has to be specific enough that nothing
    // earlier in the document contains it.
    const std::size_t at = document.find(text);
    // Zero is not a line number in a count that starts at 1, so a search text that is absent shows
    // up as a mismatch with the reader's line instead of passing by chance.
    if (at == std::string_view::npos)
        return 0;
    return 1 + static_cast<int>(std::count(document.begin(), document.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Turns a value into text for failure messages; no test compares this text. The kind is written
// first, so that string "5" and number 5 can be told apart when a comparison fails.
std::string Describe(const desc::Value& value)
{
    std::ostringstream out;
    // The lambda is generic, so it is compiled once for each alternative of the variant, and the
    // if constexpr chain keeps just the branch whose members exist in that alternative.
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The types are compared exactly, with no conversions, so a bool does not land in the
            // int branch. The last else takes whatever is not named above it, which is Pixmap. A
            // kind added to desc::Value needs its own branch here, or it reaches that else and
            // compiles only if it has a path member.
            if constexpr (std::is_same_v<T, desc::String>)
                out << "string \"" << v.text << '"';
            else if constexpr (std::is_same_v<T, int>)
                out << "number " << v;
            else if constexpr (std::is_same_v<T, bool>)
                out << "bool " << (v ? "true" : "false");
            else if constexpr (std::is_same_v<T, desc::Rect>)
                out << "rect " << v.x << ',' << v.y << ' ' << v.width << 'x' << v.height;
            else if constexpr (std::is_same_v<T, desc::Font>)
                out << "font '" << v.family << "' " << v.point_size.value_or(-1) << " bold "
                    << (v.bold ? (*v.bold ? "true" : "false") : "unset");
            else if constexpr (std::is_same_v<T, desc::Palette>) {
                // Each entry is written as group/role=red,green,blue,alpha, for example
                // active/Base=9,9,9,255. A palette without entries prints as the bare word.
                out << "palette";
                // Entries appear in stored order, which also counts in the comparison if two
                // palettes differ only there. The int{} around each component makes it print as a
                // number even where the component is held in a character type, and the braces
                // reject a type that could lose value on the way to int.
                for (const auto& e : v.entries)
                    out << ' ' << e.group << '/' << e.role << '=' << int{e.color.red} << ',' << int{e.color.green}
                        << ',' << int{e.color.blue} << ',' << int{e.color.alpha};
            } else
                out << "pixmap " << v.path;
        },
        value);
    return out.str();
}

// A form F of class TF whose widget holds the given content.
std::string Form(std::string_view content, std::string_view after_widget = "")
{
    return "<ui version=\"4.0\"><class>TF</class><widget class=\"TF\" name=\"F\">" + std::string(content) + "</widget>"
           + std::string(after_widget) + "</ui>";
}

// Puts one value element into a property p of the form F, which is why the refusals of single
// values begin with "F.p". The text is not escaped, and it may hold no value, two values or stray
// text, as some of the refused rows need.
std::string WithValue(std::string_view value)
{
    return Form("<property name=\"p\">" + std::string(value) + "</property>");
}

// Widgets nested inside one another, so that the XML elements nest depth deep in all.
std::string Nested(int depth)
{
    std::string open;
    std::string close;
    // Starts at 2 because Form already supplies two levels, <ui> and the widget F. Nested(64)
    // therefore adds the widgets W2 to W63, 62 of them, and 62 + 2 = 64. Nested(65) adds one more
    // and crosses the limit. A depth of 2 or less adds nothing and gives the plain form.
    for (int i = 2; i < depth; ++i) {
        // The number in the name keeps the names distinct. Two controls of one name are refused,
        // and that would hide the depth being tested.
        open += "<widget class=\"TLabel\" name=\"W" + std::to_string(i) + "\">";
        close += "</widget>";
    }
    // All start tags come before all end tags, so each widget is the child of the one before it
    // and not its sibling.
    return Form(open + close);
}

// The description of the program's window, read whole.
class Unit1Test : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, so the file is read and parsed
    // a single time. The tests share the result and must leave it unchanged, because they may run
    // in any order or singly.
    static void SetUpTestSuite()
    {
        // The text is kept beside the parsed document because the line number test searches it for
        // the places the reader should have recorded.
        text_ = ReadFile(NODNOK_UNIT1_UI);
        document_ = desc::Read(text_);
    }
    // Looks through the direct children of the form and does not descend, which is enough here
    // because the first test expects every child to have no children of its own.
    static const desc::Widget& Child(std::string_view name)
    {
        for (const desc::Widget& child : document_.root.children) {
            if (child.name == name)
                return child;
        }
        // Records a failure but does not stop the test. A reference still has to be returned, so
        // the form itself stands in, and later expectations in that test may then fail as a
        // consequence of this one.
        ADD_FAILURE() << "no widget " << name;
        return document_.root;
    }
    // Returns the value by reference into the shared document. A missing property is reported
    // under the name widget.property, and the placeholder comes back, so the caller can go on
    // without testing for null.
    static const desc::Value& ValueOf(const desc::Widget& widget, std::string_view property)
    {
        // Static because a reference to it leaves the function; a plain local would be gone by the
        // time the caller looked at it. Its text makes the cause visible when Describe prints it.
        static const desc::Value kNone = desc::String{"(no such property)"};
        const desc::Property* found = widget.Find(property);
        EXPECT_NE(found, nullptr) << widget.name << '.' << property;
        return found != nullptr ? found->value : kNone;
    }
    static inline std::string text_;
    static inline desc::Document document_;
};

// Checks structure apart from values: class and name of the form, then the controls in document
// order. The tab order comes from its own list in the file and leaves out the labels, so it is
// compared separately from the order of the children.
TEST_F(Unit1Test, HasTheFormItsControlsAndTheirOrder)
{
    EXPECT_EQ(document_.class_name, "TForm1");
    EXPECT_EQ(document_.root.class_name, "TForm1");
    EXPECT_EQ(document_.root.name, "Form1");
    const std::pair<std::string_view, std::string_view> expected[] = {
        {"TLabel", "Label1"}, {"TLabel", "Label2"},   {"TLabel", "Label3"},   {"TEdit", "Edit1"},
        {"TEdit", "Edit2"},   {"TBitBtn", "BitBtn1"}, {"TBitBtn", "BitBtn2"}, {"TBitBtn", "BitBtn3"},
    };
    // An assertion, not an expectation, because the loop below indexes children by the length of
    // the expected table. With fewer children it would read past the end.
    ASSERT_EQ(document_.root.children.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(document_.root.children[i].class_name, expected[i].first);
        EXPECT_EQ(document_.root.children[i].name, expected[i].second);
        // The form is flat: each control sits directly on it. Child relies on this.
        EXPECT_TRUE(document_.root.children[i].children.empty());
    }
    EXPECT_EQ(document_.tab_stops, (std::vector<std::string>{"Edit1", "Edit2", "BitBtn1", "BitBtn2", "BitBtn3"}));
}

// Compares chosen properties with what the file says, including those that are not standard Qt
// ones, such as PixelsPerInch and NumGlyphs. The values stay uninterpreted: clBtnFace remains a
// string and is not resolved to a colour.
TEST_F(Unit1Test, KeepsTheValuesAsWritten)
{
    const struct {
        std::string_view widget;
        std::string_view property;
        // The initialiser picks the variant's alternative: 96 becomes a number, true a bool, and
        // text needs String or Pixmap around it. Variants of different alternatives are unequal,
        // so a row also fails when the content matches but the kind does not.
        desc::Value value;
        // In Designer's format stdset="0" marks a property that is set by name and not through a
        // setter of its own; those rows expect false.
        bool stdset;
    } rows[] = {
        {"Form1", "geometry", desc::Rect{626, 146, 307, 300}, true},
        {"Form1", "windowTitle", desc::String{"Вычислиние НОД и НОК"}, true},
        {"Form1", "font", desc::Font{"MS Sans Serif", 8, false}, true},
        {"Form1", "PixelsPerInch", 96, false},
        {"Form1", "Color", desc::String{"clBtnFace"}, false},
        {"Label1", "autoFillBackground", true, true},
        {"Label1", "AutoSize", false, false},
        {"Label3", "text", desc::String{"Введите 2 целых числа:"}, true},
        {"Label3", "font", desc::Font{"MS Sans Serif", 10, true}, true},
        {"Label3", "palette",
         desc::Palette{{{"active", "WindowText", {0, 128, 0, 255}},
                        {"inactive", "WindowText", {0, 128, 0, 255}},
                        {"disabled", "WindowText", {0, 128, 0, 255}}}},
         true},
        {"Edit2", "geometry", desc::Rect{128, 80, 105, 21}, true},
        // Handler names are used as written, never translated, though the string has no notr.
        {"BitBtn1", "OnClick", desc::String{"BitBtn1Click"}, false},
        {"BitBtn2", "OnClick", desc::String{"BitBtn2Click"}, false},
        {"BitBtn1", "Glyph", desc::Pixmap{":/glyphs/ARROW"}, false},
        {"BitBtn1", "NumGlyphs", 2, false},
        {"BitBtn3", "Kind", desc::String{"bkClose"}, false},
    };
    for (const auto& row : rows) {
        // Adds widget.property to each failure message until the end of the iteration. Without it
        // a failure in this loop would not say which row it belongs to.
        SCOPED_TRACE(std::string(row.widget) + "." + std::string(row.property));
        // The form is the root of the document and not one of its own children, so Child cannot
        // find it and it is picked here by name.
        const desc::Widget& widget = row.widget == "Form1" ? document_.root : Child(row.widget);
        const desc::Value& value = ValueOf(widget, row.property);
        // The comparison is made inside EXPECT_TRUE so that the message can show both sides
        // through Describe in a readable form.
        EXPECT_TRUE(value == row.value) << Describe(value) << " instead of " << Describe(row.value);
        const desc::Property* property = widget.Find(row.property);
        // ValueOf has already reported a missing property, so the guard needs no else; it keeps
        // the stdset check from following a null pointer.
        if (property != nullptr) {
            EXPECT_EQ(property->stdset, row.stdset);
        }
    }
    // A property the file does not give stays absent. The reader must not fill in a default, such
    // as an empty text, since Find returning null is how a caller learns that nothing was written.
    EXPECT_EQ(Child("Label1").Find("text"), nullptr);
}

// Each line recorded by the reader is compared with one found by searching the raw text. The
// searches use the start of a tag or an attribute on it, so they hold as long as a start tag and
// its name attribute share one line in the file.
TEST_F(Unit1Test, KnowsTheLineOfEachWidgetAndProperty)
{
    EXPECT_EQ(document_.root.line, LineOf(text_, "<widget class=\"TForm1\""));
    EXPECT_EQ(Child("BitBtn3").line, LineOf(text_, "name=\"BitBtn3\""));
    const desc::Property* title = document_.root.Find("windowTitle");
    // Stops the test here if the property is missing, because the next line dereferences the
    // pointer.
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->line, LineOf(text_, "<property name=\"windowTitle\""));
}

// Reads the second form of the program, which checks that nothing in the reader is tied to the
// names or the number of controls in the first. The bare Read has no try around it, so a refusal
// fails the test with the reader's message.
TEST(FormReader, ReadsTheTestForm)
{
    const desc::Document document = desc::Read(ReadFile(NODNOK_TESTFORM_UI));
    EXPECT_EQ(document.class_name, "TTestForm");
    EXPECT_EQ(document.root.name, "TestForm");
    ASSERT_EQ(document.root.children.size(), 4u);
    EXPECT_EQ(document.root.children[2].name, "BitBtn1");
    EXPECT_EQ(document.tab_stops, (std::vector<std::string>{"Edit1", "BitBtn1", "BitBtn2"}));
    // A font that says nothing of bold leaves it unset, so the parent's weight applies.
    const desc::Property* font = document.root.Find("font");
    ASSERT_NE(font, nullptr);
    // An unset bold and a bold of false are different values, so nullopt is required here where
    // the main form's font expects false. The expected font is wrapped in desc::Value because the
    // comparison is between two variants.
    EXPECT_TRUE(font->value == desc::Value(desc::Font{"MS Sans Serif", 8, std::nullopt}));
}

// Each value kind, and the ways of writing it that Designer and XML allow.
struct ValueRow {
    // Becomes the last part of the test's name, so it must be unique within its table and made of
    // ASCII letters, digits and underscores; GoogleTest rejects other names.
    const char* tag;
    // A view is enough because the rows of this table are string literals, which live as long as
    // the program.
    std::string_view xml;
    desc::Value expected;
};

class ValueKindTest : public ::testing::TestWithParam<ValueRow> {};

// The value travels through the whole reader inside a complete form, so a row covers the XML layer
// and the conversion of the value together.
TEST_P(ValueKindTest, ReadsAs)
{
    const desc::Document document = desc::Read(WithValue(GetParam().xml));
    const desc::Property* property = document.root.Find("p");
    ASSERT_NE(property, nullptr);
    EXPECT_TRUE(property->value == GetParam().expected)
        << Describe(property->value) << " instead of " << Describe(GetParam().expected);
}

// Some rows work in pairs. &#1053; and &#x41D; are one character, as 0x41D is 1053. A raw CR LF or
// CR becomes LF, but &#13; stays CR. The number row with many leading zeros shows that the range
// applies to the value, not the digit count. The lowest number is written -2147483647 - 1 because
// 2147483648 does not fit an int literal. Family and pixmap texts lose surrounding spaces, strings
// do not. A colour without alpha gets 255, and a group without roles adds no entries.
const ValueRow kValueRows[] = {
    // Strings are kept exactly: a caption may be spaces alone.
    {"string", "<string>Go</string>", desc::String{"Go"}},
    {"string_spaces_kept", "<string>  two  spaces </string>", desc::String{"  two  spaces "}},
    {"string_only_spaces", "<string notr=\"true\">   </string>", desc::String{"   "}},
    {"string_empty", "<string></string>", desc::String{""}},
    {"string_empty_element", "<string/>", desc::String{""}},
    {"string_notr_false", "<string notr=\"false\" comment=\"c\" extracomment=\"e\">x</string>", desc::String{"x"}},
    {"string_cyrillic", "<string>НОД</string>", desc::String{"НОД"}},
    {"string_predefined_entities", "<string>&lt;&gt;&amp;&apos;&quot;</string>", desc::String{"<>&'\""}},
    {"string_decimal_references", "<string>&#1053;&#1054;&#1044;</string>", desc::String{"НОД"}},
    {"string_hex_references", "<string>&#x41D;&#x41e;&#x0414;</string>", desc::String{"НОД"}},
    {"string_four_byte_reference", "<string>&#x1F600;</string>", desc::String{"\xF0\x9F\x98\x80"}},
    {"string_highest_code_point", "<string>&#x10FFFF;</string>", desc::String{"\xF4\x8F\xBF\xBF"}},
    {"string_four_byte_raw", "<string>\xF0\x9F\x98\x80</string>", desc::String{"\xF0\x9F\x98\x80"}},
    {"string_cdata", "<string><![CDATA[a<b&c]]></string>", desc::String{"a<b&c"}},
    {"string_cdata_between_text", "<string>x<![CDATA[]]>y<![CDATA[ z ]]></string>", desc::String{"xy z "}},
    {"string_comment_inside", "<string>a<!-- not text -->b</string>", desc::String{"ab"}},
    {"string_line_ends_read_as_lf", "<string>a\r\nb\rc\nd</string>", desc::String{"a\nb\nc\nd"}},
    {"string_greater_than_alone", "<string>a > b ]] c</string>", desc::String{"a > b ]] c"}},
    {"string_reference_to_cr_kept", "<string>a&#13;b</string>", desc::String{"a\rb"}},
    {"number", "<number>626</number>", 626},
    {"number_zero", "<number>0</number>", 0},
    {"number_plus", "<number>+5</number>", 5},
    {"number_spaces_around", "<number> \n 12\t</number>", 12},
    {"number_leading_zeros", "<number>000000000000000000007</number>", 7},
    {"number_lowest", "<number>-2147483648</number>", -2147483647 - 1},
    {"number_highest", "<number>2147483647</number>", 2147483647},
    {"bool_true", "<bool>true</bool>", true},
    {"bool_false", "<bool>false</bool>", false},
    {"bool_spaces_around", "<bool> true\n</bool>", true},
    {"rect", "<rect><x>1</x><y>-2</y><width>3</width><height>4</height></rect>", desc::Rect{1, -2, 3, 4}},
    {"rect_laid_out", "<rect>\n <x>1</x>\n <y>2</y>\n <width>3</width>\n <height>4</height>\n</rect>",
     desc::Rect{1, 2, 3, 4}},
    {"rect_other_order", "<rect><height>4</height><width>3</width><y>2</y><x>1</x></rect>", desc::Rect{1, 2, 3, 4}},
    {"font_whole", "<font><family>MS Sans Serif</family><pointsize>8</pointsize><bold>true</bold></font>",
     desc::Font{"MS Sans Serif", 8, true}},
    {"font_family_only", "<font><family> Arial </family></font>", desc::Font{"Arial", std::nullopt, std::nullopt}},
    {"font_size_only", "<font><pointsize>10</pointsize></font>", desc::Font{"", 10, std::nullopt}},
    {"font_empty", "<font/>", desc::Font{}},
    {"palette",
     "<palette><disabled><colorrole role=\"Window\"><brush brushstyle=\"SolidPattern\"><color alpha=\"128\">"
     "<red>1</red><green>2</green><blue>3</blue></color></brush></colorrole></disabled></palette>",
     desc::Palette{{{"disabled", "Window", {1, 2, 3, 128}}}}},
    {"palette_alpha_and_style_left_out",
     "<palette><active><colorrole role='ButtonText'><brush><color><blue>255</blue><red>0</red><green>0</green>"
     "</color></brush></colorrole><colorrole role='Base'><brush><color><red>9</red><green>9</green><blue>9</blue>"
     "</color></brush></colorrole></active></palette>",
     desc::Palette{{{"active", "ButtonText", {0, 0, 255, 255}}, {"active", "Base", {9, 9, 9, 255}}}}},
    {"palette_empty", "<palette><active/></palette>", desc::Palette{}},
    {"pixmap", "<pixmap>:/glyphs/ARROW</pixmap>", desc::Pixmap{":/glyphs/ARROW"}},
    {"pixmap_spaces_around", "<pixmap>\n  :/glyphs/ARROW\n</pixmap>", desc::Pixmap{":/glyphs/ARROW"}},
};

// The lambda names each case after its tag, giving for example
// Table/ValueKindTest.ReadsAs/number_plus. Without it cases would be numbered by position, and
// adding a row would rename those after it.
INSTANTIATE_TEST_SUITE_P(Table, ValueKindTest, ::testing::ValuesIn(kValueRows),
                         [](const auto& row) { return std::string(row.param.tag); });

// What the document around the values may hold.
struct DocumentRow {
    const char* tag;
    // An owning string, since most rows are put together at start-up by Form and +. A view would
    // point into a temporary that is already destroyed.
    std::string document;
};

class AcceptedDocumentTest : public ::testing::TestWithParam<DocumentRow> {};

// The point is that Read does not throw; the class name is a small sign that the right widget
// became the root. Every row must therefore describe a form of class TF.
TEST_P(AcceptedDocumentTest, Reads)
{
    const desc::Document document = desc::Read(GetParam().document);
    EXPECT_EQ(document.root.class_name, "TF");
}

// Many rows mark the near side of a limit whose far side is in the refused table: 64 levels here
// and 65 there, empty connections here and a filled one there, a declaration at the very start
// here and one after a line end there. When a limit moves, both tables have to change. The custom
// widgets row shows that this section may hold unknown elements, attributes and text, which
// elsewhere would be refused.
const DocumentRow kAcceptedRows[] = {
    {"bare", Form("")},
    {"declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + Form("")},
    {"declaration_single_quotes_lower_case", "<?xml version='1.0' encoding='utf-8' standalone='yes'?>" + Form("")},
    {"declaration_version_only", "<?xml version=\"1.0\"?>" + Form("")},
    {"byte_order_mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>" + Form("")},
    {"comments_and_space_around", "<!-- a -->\n\n" + Form("<!-- b -->") + "\n<!-- c -->\n"},
    {"crlf_line_ends", "<?xml version=\"1.0\"?>\r\n<ui version=\"4.0\">\r\n <class>TF</class>\r\n"
                       " <widget class=\"TF\" name=\"F\"/>\r\n</ui>\r\n"},
    {"space_in_tags", "<ui\n version = '4.0' ><class >TF</class ><widget\tclass=\"TF\"\nname=\"F\" ></widget ></ui >"},
    {"custom_widgets_whatever_they_hold",
     Form("", "<customwidgets><customwidget><class>TF</class><extends>QWidget</extends><header>x.h</header>"
              "<container>1</container><anything a='1'>text</anything></customwidget></customwidgets>")},
    {"empty_connections", Form("", "<connections/>")},
    {"empty_connections_written_out", Form("", "<connections>\n </connections>")},
    {"zorder", Form("<widget class=\"TEdit\" name=\"E\"/><zorder>E</zorder>")},
    {"tab_stop_of_the_form_itself", Form("", "<tabstops><tabstop>F</tabstop></tabstops>")},
    {"nested_64_deep", Nested(64)},
    {"stdset_1", Form("<property name=\"p\" stdset=\"1\"><number>1</number></property>")},
};

INSTANTIATE_TEST_SUITE_P(Table, AcceptedDocumentTest, ::testing::ValuesIn(kAcceptedRows),
                         [](const auto& row) { return std::string(row.param.tag); });

// Names come from attribute values, so they go through XML's rules for attributes, which differ
// from those for text: line ends turn into spaces here, while in a string they turn into LF.
TEST(FormReader, ReadsNamesAndAttributeValuesAsXmlSays)
{
    const desc::Document document = desc::Read(
        Form("<widget class='TEdit' name=\"E&#x41E;&quot;'\"/><widget class=\"TLabel\" name=\"a\tb\r\nc&#9;d\"/>"));
    // The lines below index both children, so a wrong count has to end the test.
    ASSERT_EQ(document.root.children.size(), 2u);
    // &#x41E; becomes the two UTF-8 bytes D0 9E and &quot; a double quote. The apostrophe can
    // stand as it is because the value is enclosed in double quotes.
    EXPECT_EQ(document.root.children[0].name, "E\xD0\x9E\"'");
    // White space in a value is read as spaces, one for a line end, but a reference is kept.
    EXPECT_EQ(document.root.children[1].name, "a b c\td");
}

// Every refusal with its exact message.
struct ErrorRow {
    const char* tag;
    std::string document;
    // Compared in full, so a change of wording in the reader has to be repeated here.
    std::string message;
};

class RefusedDocumentTest : public ::testing::TestWithParam<ErrorRow> {};

TEST_P(RefusedDocumentTest, FailsWith)
{
    // Passes only if Read throws an EReadError whose what() equals the message exactly; reading
    // without an exception fails, and so does another exception type. The lambda needs no capture
    // because GetParam is a static member of the fixture.
    EXPECT_THAT([] { desc::Read(GetParam().document); }, ThrowsMessage<EReadError>(StrEq(GetParam().message)));
}

const ErrorRow kErrorRows[] = {
    // Not XML.
    {"empty", "", "line 1: the document ends before its root element"},
    {"only_space_and_comments", " <!-- x -->\n", "line 2: the document ends before its root element"},
    {"cut_short", "<ui version=\"4.0\"><class>TF</class>", "line 1: the document ends inside <ui>"},
    {"cut_short_in_a_tag", "<ui version=\"4.0\"", "line 1: the document ends inside the start tag <ui>"},
    {"cut_short_in_a_comment", "<ui version=\"4.0\"><!-- x", "line 1: the document ends inside a comment"},
    {"mismatched_tags", "<ui version=\"4.0\">\n<class>TF</widget>", "line 2: <class> is closed by </widget>"},
    {"duplicate_attribute", Form("<widget class=\"TEdit\" name=\"E\" class=\"TLabel\"/>"),
     "line 1: the attribute class of <widget> is given twice"},
    {"text_after_the_root", Form("") + "\nx", "line 2: there is text after the root element"},
    {"second_root", Form("") + "<ui/>", "line 1: there is a second root element"},
    {"text_before_the_root", "x" + Form(""), "line 1: there is text before the root element"},
    {"attribute_without_quotes", "<ui version=4.0/>",
     "line 1: the value of the attribute version of <ui> is not in quotes"},
    {"attribute_without_value", "<ui version/>", "line 1: the start tag <ui> is malformed"},
    {"attributes_without_space", "<ui a='1'b='2'/>", "line 1: the start tag <ui> is malformed"},
    {"less_than_in_an_attribute", "<ui version=\"<\"/>", "line 1: the value of the attribute version of <ui> has a <"},
    {"cdata_end_in_text", WithValue("<string>a]]>b</string>"), "line 1: the text has ]]> outside a CDATA section"},
    {"double_hyphen_in_a_comment", "<!-- a -- b -->" + Form(""), "line 1: a comment has -- inside it"},
    {"comment_ending_in_a_hyphen", "<!-- a --->" + Form(""), "line 1: a comment has -- inside it"},
    {"misplaced_declaration", "\n<?xml version=\"1.0\"?>" + Form(""),
     "line 2: the document has a processing instruction, which this program does not read"},
    {"declaration_without_version", "<?xml encoding=\"UTF-8\"?>" + Form(""),
     "line 1: the XML declaration gives no version"},
    {"cdata_outside_the_root", "<![CDATA[x]]>" + Form(""), "line 1: there is markup outside the root element"},
    {"no_name", "< ui/>", "line 1: an element has no name"},
    {"name_starting_with_a_digit", "<1ui/>", "line 1: an element has no name"},
    // Well-formed, but outside what is read: nothing outside a description may change it.
    {"doctype", "<!DOCTYPE ui>" + Form(""),
     "line 1: the document has a DOCTYPE declaration, which this program does not read"},
    {"entity_declaration", "<!DOCTYPE ui [<!ENTITY t \"TF\">]>" + Form(""),
     "line 1: the document has a DOCTYPE declaration, which this program does not read"},
    {"processing_instruction", Form("<?style x?>"),
     "line 1: the document has a processing instruction, which this program does not read"},
    {"another_encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Form(""),
     "line 1: the document is in ISO-8859-1, which this program does not read"},
    {"another_version", "<?xml version=\"1.1\"?>" + Form(""),
     "line 1: the document is XML 1.1, which this program does not read"},
    {"namespace_prefix", "<ui:ui/>",
     "line 1: an element has a name with a colon or a letter outside ASCII, which this program does not read"},
    {"name_outside_ascii", "<uiй/>",
     "line 1: an element has a name with a colon or a letter outside ASCII, which this program does not read"},
    {"nested_65_deep", Nested(65),
     "line 1: the elements are nested more than 64 deep, which this program does not read"},
    // Entities and references.
    {"undeclared_entity", WithValue("<string>&nbsp;</string>"), "line 1: the entity &nbsp; is not declared"},
    {"ampersand_alone", WithValue("<string>a & b</string>"), "line 1: an & starts no complete reference"},
    {"reference_without_semicolon", WithValue("<string>&amp</string>"), "line 1: an & starts no complete reference"},
    {"reference_to_nul", WithValue("<string>&#0;</string>"), "line 1: &#0; refers to no character XML allows"},
    {"reference_to_a_control", WithValue("<string>&#x1;</string>"), "line 1: &#x1; refers to no character XML allows"},
    {"reference_to_a_surrogate", WithValue("<string>&#xD800;</string>"),
     "line 1: &#xD800; refers to no character XML allows"},
    {"reference_to_fffe", WithValue("<string>&#xFFFE;</string>"), "line 1: &#xFFFE; refers to no character XML allows"},
    {"reference_beyond_unicode", WithValue("<string>&#x110000;</string>"),
     "line 1: &#x110000; refers to no character XML allows"},
    {"reference_overflowing", WithValue("<string>&#99999999999999999999;</string>"),
     "line 1: &#99999999999999999999; refers to no character XML allows"},
    {"reference_without_digits", WithValue("<string>&#x;</string>"),
     "line 1: an & starts no complete character reference"},
    {"reference_with_capital_x", WithValue("<string>&#X41;</string>"),
     "line 1: an & starts no complete character reference"},
    // Bytes.
    {"not_utf8", WithValue("<string>\xC3\x28</string>"), "line 1: the bytes are not UTF-8"},
    {"latin1_byte", "\n\n" + WithValue("<string>caf\xE9</string>"), "line 3: the bytes are not UTF-8"},
    {"overlong_slash", WithValue("<string>\xC0\xAF</string>"), "line 1: the bytes are not UTF-8"},
    {"overlong_three_bytes", WithValue("<string>\xE0\x80\xAF</string>"), "line 1: the bytes are not UTF-8"},
    {"encoded_surrogate", WithValue("<string>\xED\xA0\x80</string>"), "line 1: the bytes are not UTF-8"},
    {"beyond_unicode", WithValue("<string>\xF4\x90\x80\x80</string>"), "line 1: the bytes are not UTF-8"},
    {"cut_sequence_at_the_end", Form("") + "\xD0", "line 1: the bytes are not UTF-8"},
    {"nul_byte", WithValue(std::string("<string>a\0b</string>", 20)), "line 1: U+0000 is not a character XML allows"},
    {"control_character", WithValue("<string>\x01</string>"), "line 1: U+0001 is not a character XML allows"},
    {"encoded_fffe", WithValue("<string>\xEF\xBF\xBE</string>"), "line 1: U+FFFE is not a character XML allows"},
    {"lines_counted_with_cr_and_crlf", "\r\n\r\n\r" + WithValue("<string>&x;</string>"),
     "line 4: the entity &x; is not declared"},
    // Not the subset.
    {"another_root", "<form/>", "not a form description"},
    {"no_widget", "<ui version=\"4.0\"><class>TF</class></ui>", "not a form description"},
    {"no_class", "<ui version=\"4.0\"><widget class=\"TF\" name=\"F\"/></ui>", "the description names no class"},
    {"no_version", "<ui><class>TF</class></ui>", "the description gives no version"},
    {"another_ui_version", "<ui version=\"4.1\"/>",
     "the description is of version 4.1, which this program does not read"},
    {"attribute_of_ui", "<ui version=\"4.0\" language=\"c++\"/>",
     "the description has an attribute language, which this program does not read"},
    {"unknown_part", Form("", "<resources/>"),
     "the description has the element resources, which this program does not read"},
    {"second_widget", Form("", "<widget class=\"TF\" name=\"G\"/>"), "the description has a second widget"},
    {"text_in_ui", Form("", "x"), "the description has text between its parts, which this program does not read"},
    {"connections", Form("", "<connections><connection><sender>B</sender></connection></connections>"),
     "the description has connections, which this program does not read: each OnClick is a property"},
    {"a_layout", Form("<layout class=\"QVBoxLayout\"/>"), "F has a layout, which this program does not read"},
    {"attribute_of_a_tag_of_widget", Form("<attribute name=\"title\"><string>x</string></attribute>"),
     "F has a attribute, which this program does not read"},
    {"widget_attribute", Form("<widget class=\"TEdit\" name=\"E\" native=\"true\"/>"),
     "E has an attribute native, which this program does not read"},
    {"widget_without_class", Form("<widget name=\"E\"/>"), "a widget has no class"},
    {"widget_without_name", Form("<widget class=\"TEdit\"/>"), "a widget of class TEdit has no name"},
    {"text_in_a_widget", Form("x"), "F has text between its parts, which this program does not read"},
    {"two_controls_of_one_name", Form("<widget class=\"TEdit\" name=\"E\"/><widget class=\"TEdit\" name=\"E\"/>"),
     "two controls are named E"},
    {"control_named_as_the_form", Form("<widget class=\"TEdit\" name=\"F\"/>"), "two controls are named F"},
    {"empty_tab_stop", Form("", "<tabstops><tabstop> </tabstop></tabstops>"), "a tab stop names no control"},
    {"property_twice",
     Form("<property name=\"p\"><number>1</number></property><property name=\"p\"><number>2</number>"
          "</property>"),
     "F has the property p twice"},
    {"property_without_name", Form("<property><number>1</number></property>"), "F has a property with no name"},
    {"property_attribute", Form("<property name=\"p\" x=\"1\"><number>1</number></property>"),
     "F.p has an attribute x, which this program does not read"},
    {"stdset_other_than_0_or_1", Form("<property name=\"p\" stdset=\"2\"><number>1</number></property>"),
     "F.p has stdset=\"2\", which this program does not read"},
    {"two_values", WithValue("<number>1</number><number>2</number>"), "F.p has no single value"},
    {"no_value", WithValue(" "), "F.p has no single value"},
    {"text_beside_the_value", WithValue("x<number>1</number>"),
     "F.p has text between its parts, which this program does not read"},
    {"value_of_an_unknown_kind", WithValue("<url>x</url>"),
     "F.p has a value of kind url, which this program does not read"},
    {"enum_value", WithValue("<enum>Qt::AlignLeft</enum>"),
     "F.p has a value of kind enum, which this program does not read"},
    {"string_with_an_element", WithValue("<string>a<b/></string>"), "F.p: the string value cannot be read"},
    {"string_attribute", WithValue("<string id=\"x\">a</string>"),
     "F.p: the string value has an attribute id, which this program does not read"},
    {"notr_neither_true_nor_false", WithValue("<string notr=\"yes\">a</string>"),
     "F.p: the string value cannot be read"},
    {"bool_other_word", WithValue("<bool>no</bool>"), "F.p: the bool value cannot be read"},
    {"bool_capitalised", WithValue("<bool>True</bool>"), "F.p: the bool value cannot be read"},
    {"number_empty", WithValue("<number/>"), "F.p: the number value cannot be read"},
    {"number_sign_only", WithValue("<number>-</number>"), "F.p: the number value cannot be read"},
    {"number_above_the_range", WithValue("<number>2147483648</number>"), "F.p: the number value cannot be read"},
    {"number_below_the_range", WithValue("<number>-2147483649</number>"), "F.p: the number value cannot be read"},
    {"number_far_beyond_the_range", WithValue("<number>99999999999999999999999999</number>"),
     "F.p: the number value cannot be read"},
    {"number_with_letters", WithValue("<number>12a</number>"), "F.p: the number value cannot be read"},
    {"number_hexadecimal", WithValue("<number>0x10</number>"), "F.p: the number value cannot be read"},
    {"number_space_inside", WithValue("<number>1 2</number>"), "F.p: the number value cannot be read"},
    {"number_two_signs", WithValue("<number>+-1</number>"), "F.p: the number value cannot be read"},
    {"rect_without_height", WithValue("<rect><x>1</x><y>2</y><width>3</width></rect>"),
     "F.p: the rect value cannot be read"},
    {"rect_part_twice", WithValue("<rect><x>1</x><x>1</x><y>2</y><width>3</width><height>4</height></rect>"),
     "F.p: the rect value cannot be read"},
    {"rect_other_part", WithValue("<rect><x>1</x><y>2</y><width>3</width><height>4</height><z>5</z></rect>"),
     "F.p: the rect value has the element z, which this program does not read"},
    {"rect_not_a_number", WithValue("<rect><x>one</x><y>2</y><width>3</width><height>4</height></rect>"),
     "F.p: the rect value cannot be read"},
    {"font_italic", WithValue("<font><italic>true</italic></font>"),
     "F.p: the font value has the element italic, which this program does not read"},
    {"font_size_zero", WithValue("<font><pointsize>0</pointsize></font>"), "F.p: the font value cannot be read"},
    {"font_bold_other_word", WithValue("<font><bold>1</bold></font>"), "F.p: the font value cannot be read"},
    {"font_family_twice", WithValue("<font><family>A</family><family>B</family></font>"),
     "F.p: the font value cannot be read"},
    {"palette_other_group", WithValue("<palette><normal/></palette>"),
     "F.p: the palette value has the element normal, which this program does not read"},
    {"palette_group_twice", WithValue("<palette><active/><active/></palette>"),
     "F.p: the palette value cannot be read"},
    {"palette_role_missing",
     WithValue("<palette><active><colorrole><brush><color><red>1</red><green>2</green>"
               "<blue>3</blue></color></brush></colorrole></active></palette>"),
     "F.p: the palette value cannot be read"},
    {"palette_pattern",
     WithValue("<palette><active><colorrole role=\"Window\"><brush brushstyle=\"Dense4Pattern\"><color>"
               "<red>1</red><green>2</green><blue>3</blue></color></brush></colorrole></active></palette>"),
     "F.p: the palette value has a brush of style Dense4Pattern, which this program does not read"},
    {"palette_gradient",
     WithValue("<palette><active><colorrole role=\"Window\"><brush brushstyle=\"LinearGradientPattern\">"
               "<gradient/></brush></colorrole></active></palette>"),
     "F.p: the palette value has a brush of style LinearGradientPattern, which this program does not read"},
    {"palette_colour_beyond_255",
     WithValue("<palette><active><colorrole role=\"Window\"><brush><color><red>256</red>"
               "<green>2</green><blue>3</blue></color></brush></colorrole></active></palette>"),
     "F.p: the palette value cannot be read"},
    {"palette_alpha_beyond_255",
     WithValue("<palette><active><colorrole role=\"Window\"><brush><color alpha=\"300\"><red>1"
               "</red><green>2</green><blue>3</blue></color></brush></colorrole></active></palette>"),
     "F.p: the palette value cannot be read"},
    {"palette_blue_missing",
     WithValue("<palette><active><colorrole role=\"Window\"><brush><color><red>1</red><green>2"
               "</green></color></brush></colorrole></active></palette>"),
     "F.p: the palette value cannot be read"},
    {"pixmap_empty", WithValue("<pixmap> </pixmap>"), "F.p: the pixmap value cannot be read"},
    {"pixmap_of_a_resource", WithValue("<pixmap resource=\"r.qrc\">:/x</pixmap>"),
     "F.p: the pixmap value has an attribute resource, which this program does not read"},
};

// The tags become test names here too, so a new row needs a tag not yet used in this table. The
// same tag may appear in another table, since each belongs to a different suite.
INSTANTIATE_TEST_SUITE_P(Table, RefusedDocumentTest, ::testing::ValuesIn(kErrorRows),
                         [](const auto& row) { return std::string(row.param.tag); });

} // namespace
