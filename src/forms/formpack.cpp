// SPDX-License-Identifier: MIT
// A description as it is carried, and the packed form: every field of the model in one fixed order, numbers as four
// bytes little endian, texts and lists after their length. Unpacking checks each length against what is left and each
// value a backend relies on (a glyph's cells and pixels, the tab order's indices), so damaged bytes are an EReadError,
// never a crash or a form no backend could show.
#include "forms/formpack.h"

#include <cstdint>

namespace forms::model {

namespace {

// The value is the first byte of each packed control, so renumbering or reordering breaks forms
// already packed. BitBtn must stay last, because Reader::Next passes it to Choice as the highest
// value it accepts.
enum class Kind : std::uint8_t { Edit, Label, BitBtn };

// Stored for a caption with no marked character. It cannot clash with a real position: the shown
// text's length is itself a four-byte number, so the largest index the reader accepts is
// 0xFFFFFFFE.
constexpr std::uint32_t kNoMark = 0xFFFFFFFF;
constexpr int kLargestPicture = 1024; // as ReadBmp takes them

// Appends to one growing string and checks nothing, so a form that breaks the reader's rules still
// packs and is refused on unpacking. The order of calls here is the format; a field added, moved
// or dropped must change in Reader at the same place. The call operators let std::visit pick the
// layout for each control type.
struct Writer {
    std::string out;

    void Byte(unsigned value) { out += static_cast<char>(value & 0xFF); }
    // Lowest byte first, with Byte masking off the rest: 0x01020304 is written as 04 03 02 01. Int
    // goes through the same path, so -1 becomes four FF bytes and comes back as -1.
    void Number(std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            Byte(value >> (8 * i));
    }
    void Int(int value) { Number(static_cast<std::uint32_t>(value)); }
    void Flag(bool value) { Byte(value ? 1 : 0); }
    void Text(const std::string& text)
    {
        Number(static_cast<std::uint32_t>(text.size()));
        out += text;
    }
    void Colour(const Rgb& c)
    {
        Byte(c.red);
        Byte(c.green);
        Byte(c.blue);
    }
    // A presence flag, then the three colour bytes only if there is a colour, so the reader must
    // take this with MaybeColour and not Colour. The inner call gets a plain Rgb and therefore
    // picks the overload above.
    void Colour(const std::optional<Rgb>& c)
    {
        Flag(c.has_value());
        if (c)
            Colour(*c);
    }
    void Bounds(const Rect& r)
    {
        for (int v : {r.x, r.y, r.width, r.height})
            Int(v);
    }
    void Face(const Font& font)
    {
        Text(font.family);
        Int(font.points);
        Flag(font.bold);
        Int(font.pixels);
    }
    // No pixel count is written: the reader works it out as width times height, so the picture
    // must hold exactly that many pixels or everything after it is misread.
    void Image(const Picture& picture)
    {
        Int(picture.width);
        Int(picture.height);
        for (const Rgb& pixel : picture.pixels)
            Colour(pixel);
        Colour(picture.transparent);
    }
    // Puts the kind byte ahead of the shared fields. Reader::Common does not read that byte, as
    // Next has already used it to choose the type.
    void Common(Kind kind, const Control& c)
    {
        Byte(static_cast<unsigned>(kind));
        Text(c.name);
        Bounds(c.bounds);
        Text(c.accessible_name);
        Face(c.font);
        Flag(c.own_font);
        Colour(c.text_color);
    }
    void operator()(const Edit& edit) { Common(Kind::Edit, edit); }
    void operator()(const Label& label)
    {
        Common(Kind::Label, label);
        Text(label.text);
        Colour(label.background);
        Flag(label.auto_size);
        Flag(label.announces_changes);
    }
    void operator()(const BitBtn& button)
    {
        Common(Kind::BitBtn, button);
        Text(button.caption.text);
        Text(button.caption.shown);
        Number(button.caption.mnemonic);
        // Translated to the file's own marker, so the packed form does not depend on the value or
        // width of Caption::kUnmarked.
        Number(button.caption.marked == Caption::kUnmarked ? kNoMark
                                                           : static_cast<std::uint32_t>(button.caption.marked));
        Byte(static_cast<unsigned>(button.kind));
        Byte(static_cast<unsigned>(button.layout));
        Flag(button.glyph.has_value());
        if (button.glyph)
            Image(*button.glyph);
        Int(button.num_glyphs);
        Text(button.on_click);
        Flag(button.closes_window);
    }
};

// Walks the bytes with one position that moves forward as values are taken. Texts are copied out
// as strings, so the finished form does not point into the packed bytes.
struct Reader {
    std::string_view in;
    std::size_t at = 0;

    [[noreturn]] static void Damaged() { ThrowReadError({"the packed form is damaged"}); }
    static void Check(bool good)
    {
        if (!good)
            Damaged();
    }
    // Compares with what is left instead of adding to the position, so a huge size cannot wrap
    // round. This relies on the position not being past the end, which Unpack establishes before
    // the first read. Nothing is consumed.
    void Need(std::size_t size) const { Check(in.size() - at >= size); }

    unsigned Byte()
    {
        Need(1);
        // Through unsigned char, because a plain char may be signed and a byte such as FF would
        // turn into a huge unsigned value.
        return static_cast<unsigned char>(in[at++]);
    }
    std::uint32_t Number()
    {
        Need(4);
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t{static_cast<unsigned char>(in[at++])} << (8 * i);
        return value;
    }
    int Int() { return static_cast<int>(Number()); }
    int Positive()
    {
        const int value = Int();
        Check(value > 0);
        return value;
    }
    // Accepts just the two bytes Writer::Flag produces; a 2 is damage, not another way to say
    // true.
    bool Flag()
    {
        const unsigned value = Byte();
        Check(value <= 1);
        return value == 1;
    }
    template <class E>
    E Choice(E last)
    {
        const unsigned value = Byte();
        Check(value <= static_cast<unsigned>(last));
        return static_cast<E>(value);
    }
    std::string Text()
    {
        const std::uint32_t size = Number();
        // Checked before the copy, so a damaged length cannot ask for more memory than the input
        // holds.
        Need(size);
        std::string text(in.substr(at, size));
        at += size;
        return text;
    }
    Rgb Colour()
    {
        Need(3);
        Rgb c;
        c.red = static_cast<std::uint8_t>(Byte());
        c.green = static_cast<std::uint8_t>(Byte());
        c.blue = static_cast<std::uint8_t>(Byte());
        return c;
    }
    std::optional<Rgb> MaybeColour()
    {
        if (!Flag())
            return std::nullopt;
        return Colour();
    }
    Rect Bounds()
    {
        Rect r;
        r.x = Int();
        r.y = Int();
        r.width = Int();
        r.height = Int();
        Check(r.width >= 0 && r.height >= 0);
        return r;
    }
    Font Face()
    {
        Font font;
        font.family = Text();
        font.points = Int();
        font.bold = Flag();
        font.pixels = Int();
        return font;
    }
    Picture Image()
    {
        Picture picture;
        picture.width = Positive();
        picture.height = Positive();
        // Limits both sides before they are multiplied: at most 1024 * 1024 pixels, or 3145728
        // bytes, which fits the size calculation below.
        Check(picture.width <= kLargestPicture && picture.height <= kLargestPicture);
        const auto count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
        // Comes before the reserve, so a short input claiming a large picture fails without the
        // allocation.
        Need(3 * count);
        picture.pixels.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            picture.pixels.push_back(Colour());
        picture.transparent = Colour();
        return picture;
    }
    void Common(Control& c)
    {
        c.name = Text();
        c.bounds = Bounds();
        c.accessible_name = Text();
        c.font = Face();
        c.own_font = Flag();
        c.text_color = MaybeColour();
    }
    AnyControl Next()
    {
        switch (Choice(Kind::BitBtn)) {
        case Kind::Edit: {
            Edit edit;
            Common(edit);
            return edit;
        }
        case Kind::Label: {
            Label label;
            Common(label);
            label.text = Text();
            label.background = MaybeColour();
            label.auto_size = Flag();
            label.announces_changes = Flag();
            return label;
        }
        // Choice has let through no value but the three kinds, so what leaves the switch is a
        // BitBtn.
        case Kind::BitBtn:
            break;
        }
        BitBtn button;
        Common(button);
        button.caption.text = Text();
        button.caption.shown = Text();
        button.caption.mnemonic = Number();
        const std::uint32_t marked = Number();
        // The shown text has to be read first, since the mark is an index into it. With a text of
        // 5 characters, 0 to 4 pass and 5 is refused; with an empty text only the no-mark value
        // passes.
        Check(marked == kNoMark || marked < button.caption.shown.size());
        button.caption.marked = marked == kNoMark ? Caption::kUnmarked : marked;
        button.kind = Choice(ButtonKind::Close);
        button.layout = Choice(ButtonLayout::GlyphRight);
        if (Flag())
            button.glyph = Image();
        button.num_glyphs = Int();
        Check(button.num_glyphs >= 1 && button.num_glyphs <= 4);
        button.on_click = Text();
        button.closes_window = Flag();
        return button;
    }
};

} // namespace

std::string Pack(const Form& form)
{
    Writer w;
    w.out = kPackMagic;
    w.Text(form.class_name);
    w.Text(form.name);
    w.Text(form.caption);
    w.Int(form.client_width);
    w.Int(form.client_height);
    w.Face(form.font);
    w.Byte(static_cast<unsigned>(form.color));
    w.Int(form.left);
    w.Int(form.top);
    w.Int(form.pixels_per_inch);
    w.Flag(form.text_height.has_value());
    if (form.text_height)
        w.Int(*form.text_height);
    w.Number(static_cast<std::uint32_t>(form.controls.size()));
    // The writer is passed as an lvalue, so each control is appended to the same output.
    for (const AnyControl& control : form.controls)
        std::visit(w, control);
    w.Number(static_cast<std::uint32_t>(form.tab_order.size()));
    for (std::size_t index : form.tab_order)
        w.Number(static_cast<std::uint32_t>(index));
    // The string is a member of a local, which a plain return would copy.
    return std::move(w.out);
}

bool IsPacked(std::string_view bytes)
{
    // Input shorter than the magic, even empty, gives a shorter piece that compares unequal, so it
    // counts as text.
    return bytes.substr(0, kPackMagic.size()) == kPackMagic;
}

Form ReadDescription(std::string_view description, std::string_view class_name, const ResourceSource& resources)
{
    const std::optional<std::string> bytes = resources(description);
    // Thrown outside the try, so this message is not passed on to FailReading as the errors below
    // are.
    if (!bytes)
        ThrowReadError({"Resource ", DescriptionName(description), " not found"});
    try {
        if (!IsPacked(*bytes))
            return ReadText(*bytes, class_name, resources);
        Form form = Unpack(*bytes);
        // The packed form carries its own class name, so the match is tested here; for text the
        // expected name is handed to ReadText instead.
        if (form.class_name != class_name)
            ThrowReadError({"the description is of ", form.class_name, ", not of ", class_name});
        return form;
    } catch (const EReadError& error) {
        FailReading(description, error);
    }
}

Form Unpack(std::string_view bytes)
{
    Reader r{bytes, kPackMagic.size()};
    // Must precede the first read: it proves that the input is at least as long as the starting
    // position, on which Need's subtraction depends.
    Reader::Check(IsPacked(bytes));
    Form form;
    form.class_name = r.Text();
    form.name = r.Text();
    form.caption = r.Text();
    form.client_width = r.Int();
    form.client_height = r.Int();
    Reader::Check(form.client_width >= 0 && form.client_height >= 0);
    form.font = r.Face();
    form.color = r.Choice(FormColor::Window);
    form.left = r.Int();
    form.top = r.Int();
    form.pixels_per_inch = r.Positive();
    if (r.Flag())
        form.text_height = r.Positive();
    // Each control takes more than a byte, so no count can ask for more than is there.
    const std::uint32_t controls = r.Number();
    r.Need(controls);
    form.controls.reserve(controls);
    for (std::uint32_t i = 0; i < controls; ++i)
        form.controls.push_back(r.Next());
    const std::uint32_t stops = r.Number();
    r.Need(4 * std::size_t{stops});
    form.tab_order.reserve(stops);
    for (std::uint32_t i = 0; i < stops; ++i) {
        const std::uint32_t index = r.Number();
        // Works because the controls come before the tab order in the packed form; with 3
        // controls, indices 0 to 2 pass.
        Reader::Check(index < form.controls.size());
        form.tab_order.push_back(index);
    }
    // Everything must have been used up, so extra bytes after a complete form are damage as well.
    Reader::Check(r.at == bytes.size());
    return form;
}

} // namespace forms::model
