// SPDX-License-Identifier: MIT
// The .ui subset read straight off the XML tokens, one function per element, into the typed
// tree; nothing is built that is not kept. An element or attribute the subset has no place for
// fails the reading rather than being skipped, so a description that would look different
// somewhere is refused instead. No text is translated: handler names and captions are used as
// written.
#include "forms/formreader.h"

#include "forms/xmlreader.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <utility>

namespace forms::desc {

const char* KindOf(const Value& value)
{
    static constexpr const char* kKinds[] = {"string", "number", "bool", "rect", "font", "palette", "pixmap"};
    static_assert(std::size(kKinds) == std::variant_size_v<Value>);
    return kKinds[value.index()];
}

void WrongKind(const Property& property, std::string_view owner)
{
    throw EReadError(std::string(owner) + "." + property.name + " cannot be set from a " + KindOf(property.value)
                     + " value");
}

const Property* Widget::Find(std::string_view property) const
{
    for (const Property& candidate : properties) {
        if (std::string_view(candidate.name) == property)
            return &candidate;
    }
    return nullptr;
}

namespace {

using Token = xml::Reader::Token;

// Where a property is, "Label1.font" in messages; kept in two parts so that reading a property
// that is right costs no text of its own.
struct Where {
    std::string_view widget;
    std::string_view property;
};

void Add(std::string& text, std::string_view part)
{
    text += part;
}

void Add(std::string& text, const Where& where)
{
    text += where.widget;
    if (!where.property.empty()) {
        text += '.';
        text += where.property;
    }
}

// Who a message is about, a property's place or a plain name, as one type.
Where Named(const Where& where)
{
    return where;
}

Where Named(std::string_view name)
{
    return {name, {}};
}

// A callable taken by reference and called out of line. The token loops hand each child to one
// of these, so that they themselves hold nothing to clean up: with exceptions emulated (as on the
// page) every call out of a frame that has something to clean up goes through JavaScript, and
// reading a token is the call made most often.
class ChildFn {
public:
    template <class F>
    explicit ChildFn(F& f) : self_(&f), call_([](void* self, std::string_view name) { (*static_cast<F*>(self))(name); })
    {
    }
    void operator()(std::string_view name) const { call_(self_, name); }

private:
    void* self_;
    void (*call_)(void*, std::string_view);
};

template <class... Parts>
std::string Cat(const Parts&... parts)
{
    std::string text;
    (Add(text, parts), ...);
    return text;
}

// Out of line and cold: the sentence is put together only when reading fails, so that the
// reading itself carries none of that text work.
template <class... Parts>
[[noreturn, gnu::noinline, gnu::cold]] void Fail(const Parts&... parts)
{
    throw EReadError(Cat(parts...));
}

constexpr std::string_view kNotRead = ", which this program does not read";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return IsSpace(c); });
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A decimal integer with an optional sign and the white space XML may put around it, within
// [low, high]. Digits beyond the range stop counting, so no length overflows.
std::optional<int> ParseInt(std::string_view text, std::int64_t low = std::numeric_limits<int>::min(),
                            std::int64_t high = std::numeric_limits<int>::max())
{
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > std::int64_t{1} << 32)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < low || value > high)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<bool> ParseBool(std::string_view text)
{
    text = Trimmed(text);
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return std::nullopt;
}

// Which of the parts a value may have this one is; another part, or one given twice, fails.
template <std::size_t N>
std::size_t PartIndex(const std::string_view (&names)[N], bool (&seen)[N], std::string_view part, const Where& where,
                      std::string_view kind)
{
    const auto at = std::find(std::begin(names), std::end(names), part);
    if (at == std::end(names))
        Fail(where, ": the ", kind, " value has the element ", part, kNotRead);
    const auto index = static_cast<std::size_t>(at - std::begin(names));
    if (seen[index])
        Fail(where, ": the ", kind, " value cannot be read");
    seen[index] = true;
    return index;
}

template <std::size_t N>
bool All(const bool (&seen)[N])
{
    return std::all_of(std::begin(seen), std::end(seen), [](bool given) { return given; });
}

class Builder {
public:
    explicit Builder(std::string_view bytes) : reader_(bytes) {}

    Document Read();

private:
    // The current start tag's attribute of that name, if given.
    std::optional<std::string_view> Attribute(std::string_view name) const
    {
        for (const xml::Attribute& attribute : reader_.Attributes()) {
            if (attribute.name == name)
                return attribute.value;
        }
        return std::nullopt;
    }

    // Every attribute of the current start tag is one of those allowed; the first other one is
    // reported as "<who><what> has an attribute <name>".
    template <class Who>
    void OnlyAttributes(std::initializer_list<std::string_view> allowed, const Who& who,
                        std::string_view what = {}) const
    {
        for (const xml::Attribute& attribute : reader_.Attributes()) {
            if (std::find(allowed.begin(), allowed.end(), attribute.name) == allowed.end())
                Fail(who, what, " has an attribute ", attribute.name, kNotRead);
        }
    }

    // Reads the current element's children up to its end tag, handing each start to child(name),
    // which reads it through its end. Text between them is layout and may only be white space.
    template <class Who, class Child>
    void Children(const Who& who, Child&& child)
    {
        ChildrenOf(Named(who), ChildFn(child));
    }

    [[gnu::noinline]] void ChildrenOf(const Where& who, ChildFn child)
    {
        for (;;) {
            switch (reader_.Next()) {
            case Token::kStartElement:
                child(reader_.Name());
                break;
            case Token::kEndElement:
                return;
            case Token::kText:
                if (!IsBlank(reader_.Text()))
                    Fail(who, " has text between its parts", kNotRead);
                break;
            case Token::kEndDocument:
                Fail("the document ends early"); // the XML reader has said so already
            }
        }
    }

    // The text of the current element, which may hold no elements; that of <string> is kept
    // exactly, the others are trimmed where they are read. Stays valid until the next text.
    template <class Complain>
    std::string_view LeafText(Complain&& complain)
    {
        return LeafTextOf(ChildFn(complain));
    }

    [[gnu::noinline]] std::string_view LeafTextOf(ChildFn complain)
    {
        std::string_view text;
        for (;;) {
            switch (reader_.Next()) {
            case Token::kText:
                text = reader_.Text();
                break;
            case Token::kEndElement:
                return text;
            case Token::kStartElement:
            case Token::kEndDocument:
                complain(reader_.Name());
                Fail("the document ends early");
            }
        }
    }

    [[gnu::noinline]] void Skip()
    {
        int depth = 1;
        while (depth > 0) {
            const Token token = reader_.Next();
            if (token == Token::kStartElement)
                ++depth;
            else if (token == Token::kEndElement)
                --depth;
        }
    }

    Widget ReadWidget();
    void ReadProperty(Widget& widget);
    Value ReadValue(const Where& where, std::string_view kind);
    int ReadNumberPart(const Where& where, std::string_view kind, std::int64_t low, std::int64_t high);
    Rect ReadRect(const Where& where);
    Font ReadFont(const Where& where);
    Palette ReadPalette(const Where& where);
    Color ReadColor(const Where& where);
    void ReadTabStops(Document& document);

    xml::Reader reader_;
    std::vector<std::string_view> scratch_;
};

Document Builder::Read()
{
    if (reader_.Next() != Token::kStartElement || reader_.Name() != "ui")
        Fail("not a form description");
    constexpr std::string_view kWho = "the description";
    OnlyAttributes({"version"}, kWho);
    const auto version = Attribute("version");
    if (!version)
        Fail("the description gives no version");
    if (*version != "4.0")
        Fail("the description is of version ", *version, kNotRead);

    Document document;
    bool has_class = false;
    bool has_widget = false;
    bool has_custom_widgets = false;
    bool has_tab_stops = false;
    bool has_connections = false;
    auto once = [](bool& seen, std::string_view part) {
        if (seen)
            Fail("the description has a second ", part);
        seen = true;
    };
    Children(kWho, [&](std::string_view part) {
        if (part == "class") {
            once(has_class, part);
            OnlyAttributes({}, "class");
            document.class_name =
                Trimmed(LeafText([](std::string_view inner) { Fail("class has the element ", inner, kNotRead); }));
            if (document.class_name.empty())
                Fail("the description names no class");
        } else if (part == "widget") {
            once(has_widget, part);
            document.root = ReadWidget();
        } else if (part == "customwidgets") {
            // What Designer needs to show the program's classes; the program knows them.
            once(has_custom_widgets, part);
            OnlyAttributes({}, part);
            Skip();
        } else if (part == "tabstops") {
            once(has_tab_stops, part);
            ReadTabStops(document);
        } else if (part == "connections") {
            once(has_connections, part);
            OnlyAttributes({}, part);
            Children(part, [](std::string_view) {
                Fail("the description has connections", kNotRead, ": each OnClick is a property");
            });
        } else {
            Fail("the description has the element ", part, kNotRead);
        }
    });
    if (!has_widget)
        Fail("not a form description");
    if (!has_class)
        Fail("the description names no class");
    reader_.Next(); // the end of the document, or what follows the root that should not

    // Names unique among the widgets. (What a tab stop may name is the form model's rule.)
    std::vector<std::string_view> names;
    std::vector<const Widget*> open{&document.root};
    while (!open.empty()) {
        const Widget* widget = open.back();
        open.pop_back();
        names.push_back(widget->name);
        for (const Widget& child : widget->children)
            open.push_back(&child);
    }
    std::sort(names.begin(), names.end());
    const auto twice = std::adjacent_find(names.begin(), names.end());
    if (twice != names.end())
        Fail("two controls are named ", *twice);
    return document;
}

void Builder::ReadTabStops(Document& document)
{
    OnlyAttributes({}, "tabstops");
    Children("tabstops", [&](std::string_view part) {
        if (part != "tabstop")
            Fail("tabstops has the element ", part, kNotRead);
        OnlyAttributes({}, "a tab stop");
        const std::string_view name =
            Trimmed(LeafText([](std::string_view inner) { Fail("a tab stop has the element ", inner, kNotRead); }));
        if (name.empty())
            Fail("a tab stop names no control");
        document.tab_stops.emplace_back(name);
    });
}

Widget Builder::ReadWidget()
{
    Widget widget;
    widget.line = reader_.Line();
    const auto class_name = Attribute("class");
    const auto name = Attribute("name");
    if (!class_name || class_name->empty())
        Fail("a widget has no class");
    if (!name || name->empty())
        Fail("a widget of class ", *class_name, " has no name");
    widget.class_name = *class_name;
    widget.name = *name;
    OnlyAttributes({"class", "name"}, widget.name);

    Children(widget.name, [&](std::string_view part) {
        if (part == "property") {
            ReadProperty(widget);
        } else if (part == "widget") {
            widget.children.push_back(ReadWidget());
        } else if (part == "zorder") {
            // Designer's note of the stacking order, which is the children's order anyway.
            Skip();
        } else {
            // Layouts, actions and the like would place or add things that would be missing.
            Fail(widget.name, " has a ", part, kNotRead);
        }
    });

    // The children are done with the scratch list by now.
    std::vector<std::string_view>& names = scratch_;
    names.clear();
    for (const Property& property : widget.properties)
        names.push_back(property.name);
    std::sort(names.begin(), names.end());
    const auto twice = std::adjacent_find(names.begin(), names.end());
    if (twice != names.end())
        Fail(widget.name, " has the property ", *twice, " twice");
    return widget;
}

void Builder::ReadProperty(Widget& widget)
{
    Property property;
    property.line = reader_.Line();
    const auto name = Attribute("name");
    if (!name || name->empty())
        Fail(widget.name, " has a property with no name");
    property.name = *name;
    const Where where{widget.name, *name};
    OnlyAttributes({"name", "stdset"}, where);
    if (const auto stdset = Attribute("stdset")) {
        if (*stdset != "0" && *stdset != "1")
            Fail(where, " has stdset=\"", *stdset, "\"", kNotRead);
        property.stdset = *stdset == "1";
    }

    bool has_value = false;
    Children(where, [&](std::string_view kind) {
        if (has_value)
            Fail(where, " has no single value");
        has_value = true;
        property.value = ReadValue(where, kind);
    });
    if (!has_value)
        Fail(where, " has no single value");
    widget.properties.push_back(std::move(property));
}

Value Builder::ReadValue(const Where& where, std::string_view kind)
{
    auto cannot = [&] { Fail(where, ": the ", kind, " value cannot be read"); };
    auto no_parts = [&](std::string_view) { cannot(); };
    if (kind == "string") {
        // The translator's notes are Designer's business; notr says whether it would translate.
        OnlyAttributes({"notr", "comment", "extracomment"}, where, ": the string value");
        if (const auto notr = Attribute("notr"); notr && *notr != "true" && *notr != "false")
            cannot();
        return String{std::string(LeafText(no_parts))};
    }
    if (kind == "number") {
        OnlyAttributes({}, where, ": the number value");
        const auto number = ParseInt(LeafText(no_parts));
        if (!number)
            cannot();
        return *number;
    }
    if (kind == "bool") {
        OnlyAttributes({}, where, ": the bool value");
        const auto on = ParseBool(LeafText(no_parts));
        if (!on)
            cannot();
        return *on;
    }
    if (kind == "rect")
        return ReadRect(where);
    if (kind == "font")
        return ReadFont(where);
    if (kind == "palette")
        return ReadPalette(where);
    if (kind == "pixmap") {
        OnlyAttributes({}, where, ": the pixmap value");
        const std::string_view path = Trimmed(LeafText(no_parts));
        if (path.empty())
            cannot();
        return Pixmap{std::string(path)};
    }
    Fail(where, " has a value of kind ", kind, kNotRead);
}

// A part of a rect, font or colour that holds one number.
int Builder::ReadNumberPart(const Where& where, std::string_view kind, std::int64_t low, std::int64_t high)
{
    auto cannot = [&] { Fail(where, ": the ", kind, " value cannot be read"); };
    if (!reader_.Attributes().empty())
        cannot();
    const auto number = ParseInt(LeafText([&](std::string_view) { cannot(); }), low, high);
    if (!number)
        cannot();
    return *number;
}

Rect Builder::ReadRect(const Where& where)
{
    OnlyAttributes({}, where, ": the rect value");
    Rect rect;
    int* const fields[] = {&rect.x, &rect.y, &rect.width, &rect.height};
    constexpr std::string_view kNames[] = {"x", "y", "width", "height"};
    bool seen[4] = {};
    Children(where, [&](std::string_view part) {
        *fields[PartIndex(kNames, seen, part, where, "rect")] =
            ReadNumberPart(where, "rect", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    });
    if (!All(seen))
        Fail(where, ": the rect value cannot be read");
    return rect;
}

Font Builder::ReadFont(const Where& where)
{
    OnlyAttributes({}, where, ": the font value");
    Font font;
    bool has_family = false;
    auto cannot = [&] { Fail(where, ": the font value cannot be read"); };
    Children(where, [&](std::string_view part) {
        if (!reader_.Attributes().empty())
            cannot();
        if (part == "family") {
            if (has_family)
                cannot();
            has_family = true;
            font.family = Trimmed(LeafText([&](std::string_view) { cannot(); }));
        } else if (part == "pointsize") {
            if (font.point_size)
                cannot();
            font.point_size = ReadNumberPart(where, "font", 1, std::numeric_limits<int>::max());
        } else if (part == "bold") {
            if (font.bold)
                cannot();
            font.bold = ParseBool(LeafText([&](std::string_view) { cannot(); }));
            if (!font.bold)
                cannot();
        } else {
            Fail(where, ": the font value has the element ", part, kNotRead);
        }
    });
    return font;
}

Palette Builder::ReadPalette(const Where& where)
{
    OnlyAttributes({}, where, ": the palette value");
    Palette palette;
    bool seen[3] = {};
    constexpr std::string_view kGroups[] = {"active", "inactive", "disabled"};
    auto cannot = [&] { Fail(where, ": the palette value cannot be read"); };
    Children(where, [&](std::string_view group_name) {
        const std::string_view group = kGroups[PartIndex(kGroups, seen, group_name, where, "palette")];
        if (!reader_.Attributes().empty())
            cannot();
        Children(where, [&](std::string_view entry) {
            if (entry != "colorrole")
                Fail(where, ": the palette value has the element ", entry, kNotRead);
            OnlyAttributes({"role"}, where, ": a colour role");
            const auto role = Attribute("role");
            if (!role || role->empty())
                cannot();
            Palette::Entry item{std::string(group), std::string(*role), {}};
            bool has_brush = false;
            Children(where, [&](std::string_view brush) {
                if (brush != "brush")
                    Fail(where, ": the palette value has the element ", brush, kNotRead);
                if (has_brush)
                    cannot();
                has_brush = true;
                OnlyAttributes({"brushstyle"}, where, ": a brush");
                // Only solid colours; a pattern would be drawn otherwise than described.
                if (const auto style = Attribute("brushstyle"); style && *style != "SolidPattern")
                    Fail(where, ": the palette value has a brush of style ", *style, kNotRead);
                bool has_color = false;
                Children(where, [&](std::string_view color) {
                    if (color != "color")
                        Fail(where, ": the palette value has the element ", color, kNotRead);
                    if (has_color)
                        cannot();
                    has_color = true;
                    item.color = ReadColor(where);
                });
                if (!has_color)
                    cannot();
            });
            if (!has_brush)
                cannot();
            palette.entries.push_back(std::move(item));
        });
    });
    return palette;
}

Color Builder::ReadColor(const Where& where)
{
    auto cannot = [&] { Fail(where, ": the palette value cannot be read"); };
    OnlyAttributes({"alpha"}, where, ": a colour");
    Color color;
    if (const auto alpha = Attribute("alpha")) {
        const auto value = ParseInt(*alpha, 0, 255);
        if (!value)
            cannot();
        color.alpha = static_cast<std::uint8_t>(*value);
    }
    std::uint8_t* const fields[] = {&color.red, &color.green, &color.blue};
    constexpr std::string_view kNames[] = {"red", "green", "blue"};
    bool seen[3] = {};
    Children(where, [&](std::string_view part) {
        *fields[PartIndex(kNames, seen, part, where, "palette")] =
            static_cast<std::uint8_t>(ReadNumberPart(where, "palette", 0, 255));
    });
    if (!All(seen))
        cannot();
    return color;
}

} // namespace

Document Read(std::string_view bytes)
{
    return Builder(bytes).Read();
}

} // namespace forms::desc
