// SPDX-License-Identifier: MIT
// Every rule of a form description's meaning: which class takes which property, each value's
// range and default, and the sentence for each fault.
#include "forms/formmodel.h"

#include "forms/formreader.h"
#include "forms/messages.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace forms::model {

namespace {

// Turns a parsed description into a checked Form and holds the arithmetic a backend needs to draw
// it. Read parses the bytes and hands the document to a Reading, which fills one Form in a fixed
// order: resolution, form properties, controls, tab order, each step using what the earlier ones
// left. A fault ends the reading with an EReadError. Captions, .bmp decoding, scaling and button
// layout are functions without shared state. The class bits here can be combined, so one rule can
// name several classes.
enum ClassBits : unsigned {
    kForm = 1,
    kEdit = 2,
    kLabel = 4,
    kBitBtn = 8,
    kControls = kEdit | kLabel | kBitBtn,
};

// Letting another class take a property means one more bit in its rule and a branch that reads it:
// without the branch the property would pass the check and be dropped.
struct PropertyRule {
    const char* name;
    unsigned classes;
};

// Which class takes which property: the one list of them.
constexpr PropertyRule kProperties[] = {
    {"geometry", kForm | kControls},
    {"font", kForm | kControls},
    {"windowTitle", kForm},
    {"Color", kForm},
    {"Left", kForm},
    {"Top", kForm},
    {"PixelsPerInch", kForm},
    {"TextHeight", kForm},
    {"accessibleName", kControls},
    {"palette", kControls},
    {"text", kLabel | kBitBtn},
    {"autoFillBackground", kLabel},
    {"AutoSize", kLabel},
    {"OnClick", kBitBtn},
    {"Kind", kBitBtn},
    {"Layout", kBitBtn},
    {"Glyph", kBitBtn},
    {"NumGlyphs", kBitBtn},
};

// Called before a property is interpreted, so the branch chains after it need no final else for an
// unknown name. "geometry" passes for each class; "Glyph" on a TEdit throws.
void CheckTaken(const desc::Property& property, unsigned class_bit, std::string_view class_name)
{
    for (const PropertyRule& rule : kProperties)
        if (std::string_view(property.name) == rule.name && (rule.classes & class_bit) != 0)
            return;
    ThrowReadError({property.name, " is not a property of ", class_name});
}

// Looks a string value up in a small table by exact spelling. The table's length is deduced, so a
// new value needs only a new row. A value "bkOk" for Kind ends in "bkOk is not a kind of this
// program".
template <class T, std::size_t N>
T OneOf(const desc::Property& property, std::string_view owner, const std::pair<const char*, T> (&names)[N],
        const char* what)
{
    const std::string& text = desc::ValueAs<desc::String>(property, owner).text;
    for (const auto& [name, value] : names)
        if (text == name)
            return value;
    ThrowReadError({owner, ".", property.name, ": ", text, " is not a ", what, " of this program"});
}

// a * b / c, rounded half away from zero.
int MulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // Half of c is given the product's sign because division truncates towards zero: 5 * 1 / 2 is
    // (5 + 1) / 2 = 3, and -5 * 1 / 2 is (-5 - 1) / 2 = -3. c must be positive.
    const std::int64_t product = a * b;
    const std::int64_t half = c / 2;
    const std::int64_t result = product >= 0 ? (product + half) / c : (product - half) / c;
    return static_cast<int>(result);
}

// Sizes beyond this many pixels are no longer a window's.
constexpr int kLargestPixels = 32767;

int DesignPixels(const desc::Property& property, std::string_view owner, int points, int pixels_per_inch)
{
    // Adding 72 before dividing by 144 adds one half, which rounds to the nearest pixel: 8 points
    // at 96 are (1536 + 72) / 144 = 11, at 120 (1920 + 72) / 144 = 13. The 64-bit product cannot
    // overflow before the limit is checked.
    const std::int64_t pixels = (std::int64_t{points} * pixels_per_inch * 2 + 72) / 144;
    if (pixels > kLargestPixels)
        ThrowReadError({owner, ".", property.name, ": ", std::to_string(points), " points is too large"});
    return static_cast<int>(pixels);
}

// Overrides in a copy of base only what the description gives, then works the pixels out from the
// final point size, inherited or not. A control that only turns bold on keeps the form's family
// and size.
Font FontFrom(const desc::Property& property, std::string_view owner, const Font& base, int pixels_per_inch)
{
    const desc::Font& given = desc::ValueAs<desc::Font>(property, owner);
    Font font = base;
    if (!given.family.empty())
        font.family = given.family;
    if (given.point_size)
        font.points = *given.point_size;
    if (given.bold)
        font.bold = *given.bold;
    font.pixels = DesignPixels(property, owner, font.points, pixels_per_inch);
    return font;
}

Rect BoundsFrom(const desc::Property& property, std::string_view owner)
{
    const desc::Rect& r = desc::ValueAs<desc::Rect>(property, owner);
    // A size of zero passes; only a negative one is a fault.
    if (r.width < 0 || r.height < 0)
        ThrowReadError({owner, ".", property.name, ": the size is negative"});
    return {r.x, r.y, r.width, r.height};
}

// The colour of each role a palette gives, of those the class draws with (a handful at most).
using RoleColors = std::vector<std::pair<std::string, Rgb>>;

// Reduces the palette to one colour for each role. The first entry of a role is kept, a repeat
// with the same colour is dropped, and a repeat with another colour throws, since a control has a
// single colour to draw the role with.
RoleColors ColorsFrom(const desc::Property& property, std::string_view owner, std::initializer_list<const char*> roles,
                      std::string_view class_name)
{
    const std::string where = std::string(owner) + "." + property.name;
    RoleColors colors;
    for (const desc::Palette::Entry& entry : desc::ValueAs<desc::Palette>(property, owner).entries) {
        if (std::none_of(roles.begin(), roles.end(), [&](const char* role) { return entry.role == role; }))
            ThrowReadError({where, ": ", entry.role, " is not a colour of a ", class_name});
        if (entry.color.alpha != 255)
            ThrowReadError({where, ": the colour of ", entry.role, " is not opaque"});
        const Rgb color{entry.color.red, entry.color.green, entry.color.blue};
        const auto at =
            std::find_if(colors.begin(), colors.end(), [&](const auto& c) { return c.first == entry.role; });
        if (at == colors.end())
            colors.emplace_back(entry.role, color);
        else if (at->second != color)
            ThrowReadError({where, ": the groups give ", entry.role, " different colours"});
    }
    return colors;
}

// Gives nullopt for a role the palette leaves out, and for a control without a palette, whose list
// stays empty.
std::optional<Rgb> ColorOf(const RoleColors& colors, const char* role)
{
    for (const auto& [name, color] : colors)
        if (name == role)
            return color;
    return std::nullopt;
}

} // namespace

// Capitals and small letters run in the same order in both ranges, so one offset serves a whole
// range: 'C' is 67 and becomes 67 + 32 = 99, 'c'.
char32_t MnemonicCase(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + (U'a' - U'A');
    if (c >= U'А' && c <= U'Я')
        return c + (U'а' - U'А');
    // This letter lies outside the range from А to Я, so the offset above does not reach it.
    if (c == U'Ё')
        return U'ё';
    return c;
}

namespace {

// The state of one reading. It refers to the document and the picture source and only views the
// class name, so it must not outlive Read's arguments and its local document; form is moved out at
// the end.
struct Reading {
    const desc::Document& document;
    std::string_view class_name;
    const ResourceSource& pictures;
    Form form;

    void ReadForm();
    AnyControl ReadControl(const desc::Widget& widget);
    void ReadCommon(Control& control, const desc::Property& property, std::string_view class_name,
                    std::initializer_list<const char*> roles, RoleColors& colors);
    Picture ReadPicture(const desc::Widget& widget, const std::string& path);
    void ReadTabOrder();
};

void Reading::ReadForm()
{
    const desc::Widget& root = document.root;
    // The class stands in two places, on the document and on its root widget, and both must match
    // the one asked for before anything is taken.
    if (document.class_name != class_name)
        ThrowReadError({"the description is of ", document.class_name, ", not of ", class_name});
    if (root.class_name != class_name)
        ThrowReadError({"the description is of ", root.class_name, ", not of ", class_name});
    form.class_name = class_name;
    form.name = root.name;
    const std::string& owner = root.name;

    // Font sizes are points at the design resolution, wherever the description gives it.
    if (const desc::Property* ppi = root.Find("PixelsPerInch")) {
        // Looked up ahead of the property loop: a font listed before PixelsPerInch would otherwise
        // be sized at the default resolution.
        const int* number = std::get_if<int>(&ppi->value);
        if (number == nullptr)
            ThrowReadError({"PixelsPerInch is not a number"});
        // ScreenFontPixels later divides by this value, so zero must not get through.
        if (*number <= 0)
            ThrowReadError({"PixelsPerInch is not positive"});
        form.pixels_per_inch = *number;
    }
    // Resizes the default font for a form that gives none, as its preset 11 pixels hold only at 96
    // pixels per inch: at 120 this is (960 + 36) / 72 = 13.
    form.font.pixels = MulDiv(form.font.points, form.pixels_per_inch, 72);

    for (const desc::Property& property : root.properties) {
        // PixelsPerInch passes this check and then matches no branch, having been read already.
        CheckTaken(property, kForm, class_name);
        const std::string_view p = property.name;
        if (p == "geometry") {
            const Rect bounds = BoundsFrom(property, owner);
            form.client_width = bounds.width;
            form.client_height = bounds.height;
        } else if (p == "windowTitle") {
            form.caption = desc::ValueAs<desc::String>(property, owner).text;
        } else if (p == "font") {
            form.font = FontFrom(property, owner, form.font, form.pixels_per_inch);
        } else if (p == "Color") {
            static constexpr std::pair<const char*, FormColor> kColors[] = {{"clBtnFace", FormColor::BtnFace},
                                                                            {"clWindow", FormColor::Window}};
            form.color = OneOf(property, owner, kColors, "colour");
        } else if (p == "Left") {
            form.left = desc::ValueAs<int>(property, owner);
        } else if (p == "Top") {
            form.top = desc::ValueAs<int>(property, owner);
        } else if (p == "TextHeight") {
            const int height = desc::ValueAs<int>(property, owner);
            if (height <= 0)
                ThrowReadError({"TextHeight is not positive"});
            form.text_height = height;
        }
    }

    // Controls wait until the loop above is done, because each starts from form.font, which is
    // final only now. The tab order comes last, because it looks the controls up by name and
    // stores their indices.
    form.controls.reserve(root.children.size());
    for (const desc::Widget& child : root.children)
        form.controls.push_back(ReadControl(child));
    ReadTabOrder();
}

// Takes the properties that all three control classes share and passes over any other name, which
// ReadControl handles in its own chain after this call. Palette colours go to colors rather than
// into control, since the role that becomes the text colour depends on the class.
void Reading::ReadCommon(Control& control, const desc::Property& property, std::string_view control_class,
                         std::initializer_list<const char*> roles, RoleColors& colors)
{
    const std::string_view p = property.name;
    if (p == "geometry") {
        control.bounds = BoundsFrom(property, control.name);
    } else if (p == "accessibleName") {
        control.accessible_name = desc::ValueAs<desc::String>(property, control.name).text;
    } else if (p == "font") {
        control.font = FontFrom(property, control.name, form.font, form.pixels_per_inch);
        // Set whenever a font is given, even if the result equals the form's.
        control.own_font = true;
    } else if (p == "palette") {
        colors = ColorsFrom(property, control.name, roles, control_class);
    }
}

AnyControl Reading::ReadControl(const desc::Widget& widget)
{
    const std::string_view name = widget.name;
    const std::string_view kind = widget.class_name;
    unsigned bit = 0;
    if (kind == "TEdit")
        bit = kEdit;
    else if (kind == "TLabel")
        bit = kLabel;
    else if (kind == "TBitBtn")
        bit = kBitBtn;
    else
        ThrowReadError({"class ", kind, " of ", name, " is not a control of this program"});
    if (!widget.children.empty())
        ThrowReadError({name, " holds controls, which a ", kind, " cannot"});

    // One object of each kind is built and control refers to the one being read, so shared
    // properties are filled through one reference. The other two are left at their defaults and
    // discarded.
    Edit edit;
    Label label;
    BitBtn button;
    Control& control = bit == kEdit    ? static_cast<Control&>(edit)
                       : bit == kLabel ? static_cast<Control&>(label)
                                       : static_cast<Control&>(button);
    control.name = name;
    // Stands for a control that gives no font; FontFrom replaces it whole.
    control.font = form.font;
    RoleColors colors;
    // These values are held until the loop ends, so that the order of the properties does not
    // matter: the defaults for text and NumGlyphs depend on Kind and Glyph, and a label's
    // background on its palette.
    bool fill_background = false;
    std::optional<std::string> text, glyph_path;
    std::optional<int> num_glyphs;
    for (const desc::Property& property : widget.properties) {
        CheckTaken(property, bit, kind);
        const std::string_view p = property.name;
        if (bit == kEdit)
            ReadCommon(control, property, kind, {"Text"}, colors);
        else if (bit == kLabel)
            ReadCommon(control, property, kind, {"Window", "WindowText"}, colors);
        else
            ReadCommon(control, property, kind, {"ButtonText"}, colors);
        if (p == "text") {
            text = desc::ValueAs<desc::String>(property, name).text;
        } else if (p == "autoFillBackground") {
            fill_background = desc::ValueAs<bool>(property, name);
        } else if (p == "AutoSize") {
            // Writing to label directly is right here because CheckTaken lets AutoSize through for
            // a TLabel only; the button branches below rest on the same check.
            label.auto_size = desc::ValueAs<bool>(property, name);
        } else if (p == "OnClick") {
            // A handler's name, never translated.
            button.on_click = desc::ValueAs<desc::String>(property, name).text;
        } else if (p == "Kind") {
            static constexpr std::pair<const char*, ButtonKind> kKinds[] = {{"bkCustom", ButtonKind::Custom},
                                                                            {"bkClose", ButtonKind::Close}};
            button.kind = OneOf(property, name, kKinds, "kind");
        } else if (p == "Layout") {
            static constexpr std::pair<const char*, ButtonLayout> kLayouts[] = {
                {"blGlyphLeft", ButtonLayout::GlyphLeft}, {"blGlyphRight", ButtonLayout::GlyphRight}};
            button.layout = OneOf(property, name, kLayouts, "layout");
        } else if (p == "Glyph") {
            glyph_path = desc::ValueAs<desc::Pixmap>(property, name).path;
        } else if (p == "NumGlyphs") {
            num_glyphs = desc::ValueAs<int>(property, name);
            if (*num_glyphs < 1 || *num_glyphs > 4)
                ThrowReadError(
                    {name, ".", p, ": ", std::to_string(*num_glyphs), " is not a number of glyphs of this program"});
        }
    }

    if (bit == kEdit) {
        edit.text_color = ColorOf(colors, "Text");
        return edit;
    }
    if (bit == kLabel) {
        label.text = text.value_or("");
        label.text_color = ColorOf(colors, "WindowText");
        // The two properties work only together: a Window colour without autoFillBackground is
        // ignored, and autoFillBackground without a Window colour leaves the background unset.
        if (fill_background)
            label.background = ColorOf(colors, "Window");
        return label;
    }
    button.text_color = ColorOf(colors, "ButtonText");
    const bool closes = button.kind == ButtonKind::Close;
    button.closes_window = closes;
    // The stock kind brings its caption and its two-cell picture, unless the description gives its own.
    button.caption = ParseCaption(text.value_or(closes ? "&Close" : ""));
    // Named by what it shows unless the description names it, so that voice control finds it by
    // the word the user reads, on every platform alike.
    if (button.accessible_name.empty())
        button.accessible_name = button.caption.shown;
    // The default cell count follows the picture's source: one for a picture the description
    // names, two for the stock one. A bkClose button with its own Glyph and no NumGlyphs therefore
    // has one cell.
    if (glyph_path) {
        button.glyph = ReadPicture(widget, *glyph_path);
        button.num_glyphs = num_glyphs.value_or(1);
    } else if (closes) {
        button.glyph = ReadPicture(widget, "BBCLOSE");
        button.num_glyphs = num_glyphs.value_or(2);
    } else {
        button.num_glyphs = num_glyphs.value_or(1);
    }
    return button;
}

// Resolves a picture's name, fetches its bytes and decodes them; a failure of either step throws
// with the full path. A path without ':' or '/' is its own resource name, as npos + 1 wraps to 0:
// that is how "BBCLOSE" gets through unchanged.
Picture Reading::ReadPicture(const desc::Widget& widget, const std::string& path)
{
    // A picture path names the resource by its last part: ":/glyphs/ARROW" is ARROW.
    const std::string resource = path.substr(path.find_last_of(":/") + 1);
    // Calling an empty std::function would throw an error of another kind, so a reading without a
    // picture source reports the picture as not found.
    const std::optional<std::string> bytes = pictures ? pictures(resource) : std::nullopt;
    if (!bytes)
        ThrowReadError({widget.name, ".Glyph: picture ", path, " not found"});
    std::optional<Picture> picture = ReadBmp(*bytes);
    if (!picture)
        ThrowReadError({widget.name, ".Glyph: picture ", path, " cannot be read"});
    return std::move(*picture);
}

// Places the description's tab stops first, then appends the edits and buttons not yet listed, so
// that each appears exactly once. Controls Edit1, Label1, Button1 with the single stop Button1
// give {2, 0}.
void Reading::ReadTabOrder()
{
    auto takes_focus = [](const AnyControl& control) { return !std::holds_alternative<Label>(control); };
    for (const std::string& stop : document.tab_stops) {
        // The size, one past the last index, stands for "not found". A stop that names a label
        // ends there too, because labels do not take the focus.
        std::size_t found = form.controls.size();
        for (std::size_t i = 0; i < form.controls.size(); ++i)
            if (Common(form.controls[i]).name == stop && takes_focus(form.controls[i]))
                found = i;
        if (found == form.controls.size())
            ThrowReadError({"tab stop ", stop, " is not a control"});
        if (std::find(form.tab_order.begin(), form.tab_order.end(), found) != form.tab_order.end())
            ThrowReadError({"tab stop ", stop, " is given twice"});
        form.tab_order.push_back(found);
    }
    for (std::size_t i = 0; i < form.controls.size(); ++i)
        if (takes_focus(form.controls[i])
            && std::find(form.tab_order.begin(), form.tab_order.end(), i) == form.tab_order.end())
            form.tab_order.push_back(i);
}

// Reads size bytes, at most 4, as a little-endian number, starting from the last: 36 04 00 00
// gives 0x436, or 1078. The cast to unsigned char keeps a byte of 0x80 or more from being
// sign-extended over the others.
std::uint32_t Le(std::string_view bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

Rgb RgbAt(std::string_view bytes, std::size_t at)
{
    // Blue, green, red, as a .bmp stores them.
    return {static_cast<std::uint8_t>(bytes[at + 2]), static_cast<std::uint8_t>(bytes[at + 1]),
            static_cast<std::uint8_t>(bytes[at])};
}

} // namespace

// An '&' with a byte after it is dropped and that byte is shown as it stands, so "&&" leaves one
// '&'; an '&' at the very end is shown. Only the first mark sets the mnemonic, though later ones
// are dropped too. "A&&B &Close" shows "A&B Close", with mnemonic 'c' and marked 4.
Caption ParseCaption(std::string_view text)
{
    Caption caption;
    caption.text = text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && caption.mnemonic == 0) {
                // The whole character is decoded from its first byte, but copying goes on byte by
                // byte: the rest of a multi-byte character reaches shown in the next passes.
                caption.mnemonic = MnemonicCase(DecodeUtf8(text, i).first);
                caption.marked = caption.shown.size();
            }
        }
        caption.shown += text[i];
    }
    return caption;
}

// The lambda's explicit return type matters: it yields the Control part inside the variant itself,
// not a copy, so the result lasts as long as the argument does.
const Control& Common(const AnyControl& control)
{
    return std::visit([](const auto& c) -> const Control& { return c; }, control);
}

const char* ClassOf(const AnyControl& control)
{
    // Indexed by the variant's index, so the names must keep the order of AnyControl's
    // alternatives.
    static constexpr const char* kClasses[] = {"TEdit", "TLabel", "TBitBtn"};
    return kClasses[control.index()];
}

Form Read(std::string_view bytes, std::string_view class_name, const ResourceSource& pictures)
{
    const desc::Document document = desc::Read(bytes);
    Reading reading{document, class_name, pictures, {}};
    reading.ReadForm();
    return std::move(reading.form);
}

std::string DescriptionName(std::string_view description)
{
    const std::size_t slash = description.rfind('/');
    return std::string(slash == std::string_view::npos ? description : description.substr(slash + 1));
}

void FailReading(std::string_view description, const EReadError& error)
{
    ThrowReadError({"Error reading ", DescriptionName(description), ": ", error.Message()});
}

std::optional<Picture> ReadBmp(std::string_view bytes)
{
    // The file header takes 14 bytes and the smallest accepted info header 40, so from 54 bytes on
    // each field read below is present.
    if (bytes.size() < 54 || bytes.substr(0, 2) != "BM")
        return std::nullopt;
    const std::uint32_t offset = Le(bytes, 10, 4);
    const std::uint32_t header = Le(bytes, 14, 4);
    const auto width = static_cast<std::int32_t>(Le(bytes, 18, 4));
    const auto raw_height = static_cast<std::int32_t>(Le(bytes, 22, 4));
    const std::uint32_t bits = Le(bytes, 28, 2);
    const std::uint32_t compression = Le(bytes, 30, 4);
    std::uint32_t colours = Le(bytes, 46, 4);
    // A negative height is legal in a .bmp and means rows stored top first, hence a bound on both
    // sides.
    if (header < 40 || width <= 0 || raw_height == 0 || compression != 0 || width > 1024 || raw_height > 1024
        || raw_height < -1024 || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return std::nullopt;
    const bool bottom_up = raw_height > 0;
    const int height = bottom_up ? raw_height : -raw_height;
    // A count of zero stands for the full palette of the depth: 16 colours at 4 bits, 256 at 8.
    if (bits <= 8 && colours == 0)
        colours = 1u << bits;
    const std::size_t palette_at = 14 + header;
    if (bits <= 8 && palette_at + 4 * std::size_t{colours} > bytes.size())
        return std::nullopt;
    // Rows are padded to whole 4-byte units: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 units, 32 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    if (offset + stride * static_cast<std::size_t>(height) > bytes.size())
        return std::nullopt;

    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The result is top row first, so a bottom-up file is read from its last stored row: at
        // height 16, y = 0 takes row 15.
        const std::size_t row = offset + stride * static_cast<std::size_t>(bottom_up ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            Rgb colour;
            if (bits == 24) {
                colour = RgbAt(bytes, row + 3 * ux);
            } else {
                const std::size_t bit = ux * bits;
                const auto byte = static_cast<unsigned char>(bytes[row + bit / 8]);
                // The leftmost pixel of a byte sits in its highest bits. At 4 bits, x = 3 starts
                // at bit 12: byte 1, shifted by 8 - 4 - 4 = 0 and masked with 15, which is the low
                // half.
                const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // A palette may be shorter than the depth allows, so a pixel can name an entry
                // beyond it; the whole picture is then refused.
                if (index >= colours)
                    return std::nullopt;
                colour = RgbAt(bytes, palette_at + 4 * index);
            }
            picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + ux] = colour;
        }
    }
    // The first pixel of the last row. It exists, as width and height are at least 1 here.
    picture.transparent = picture.pixels[static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(width)];
    return picture;
}

int Scaling::operator()(int value) const
{
    return MulDiv(value, to, from);
}

// Scales the already rounded design pixels, not the points: 11 pixels designed at 96 become (1584
// + 48) / 96 = 17 at 144, where 8 points worked out afresh would give 16.
int ScreenFontPixels(const Form& form, int screen_ppi)
{
    return MulDiv(form.font.pixels, screen_ppi, form.pixels_per_inch);
}

Scaling ScalingFor(const Form& form, int measured_text_height)
{
    // Without a TextHeight, with a measurement of zero or less, or with equal heights, the default
    // 1 / 1 leaves values unchanged.
    if (!form.text_height || measured_text_height <= 0 || measured_text_height == *form.text_height)
        return {};
    // With a TextHeight of 13 and 16 measured, 100 design pixels become (1600 + 6) / 13 = 123.
    return {measured_text_height, *form.text_height};
}

// Copies the columns of one cell: 32 pixels in 2 cells are 16 each, and index 1 takes columns 16
// to 31. Columns left over by the division belong to no cell. index must lie between 0 and cells -
// 1; a cells of zero or less gives an image of no width.
RgbaImage GlyphCell(const Picture& picture, int cells, int index)
{
    RgbaImage cell;
    cell.width = cells > 0 ? picture.width / cells : 0;
    cell.height = picture.height;
    cell.rgba.reserve(static_cast<std::size_t>(cell.width) * static_cast<std::size_t>(cell.height) * 4);
    for (int y = 0; y < cell.height; ++y)
        for (int x = index * cell.width; x < (index + 1) * cell.width; ++x) {
            const Rgb& p = picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width)
                                          + static_cast<std::size_t>(x)];
            // Pixels are cleared by colour, not position, so one inside the drawing that matches
            // turns clear too. The colour is the whole picture's, so a later cell does not use its
            // own corner.
            cell.rgba.insert(cell.rgba.end(),
                             {p.red, p.green, p.blue, static_cast<std::uint8_t>(p == picture.transparent ? 0 : 255)});
        }
    return cell;
}

ButtonFace LayOutButtonFace(const Rect& client, Size cell, Size caption, ButtonLayout layout, bool pressed, int unit)
{
    // The gap counts only between two parts, so a lone glyph or caption is centred by itself. With
    // a 16-wide cell and a 24-wide caption in 89 the group is 44 wide and starts at (89 - 44) / 2
    // = 22; under GlyphRight the glyph then starts at 22 + 24 + 4 = 50.
    const int gap = cell.width > 0 && caption.width > 0 ? 4 * unit : 0;
    const int shift = pressed ? unit : 0;
    // Integer halving leaves an odd spare pixel on the right.
    const int left = client.x + (client.width - (cell.width + gap + caption.width)) / 2 + shift;
    const int glyph_left = layout == ButtonLayout::GlyphLeft ? left : left + caption.width + gap;
    const int caption_left = layout == ButtonLayout::GlyphLeft ? left + cell.width + gap : left;
    // Each part is centred by its own height: in a client 25 high at y = 0, a 16-high cell starts
    // at 4 and a 13-high caption at 6, each one unit lower when pressed.
    auto down = [&](Size size) { return client.y + (client.height - size.height) / 2 + shift; };
    return {{glyph_left, down(cell), cell.width, cell.height},
            {caption_left, down(caption), caption.width, caption.height}};
}

} // namespace forms::model
