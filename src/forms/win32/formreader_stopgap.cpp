// SPDX-License-Identifier: MIT
// A small reader of form descriptions for the Windows build until the shared one is merged.
#include "forms/formreader.h"

#include <cstdlib>
#include <map>
#include <memory>

namespace forms::desc {

namespace {

// Turns the XML text of a form description into a Document in two passes. Parser first builds a
// tree of Nodes by recursive descent, moving one cursor forward over the bytes. WidgetOf, ValueOf
// and their helpers then walk that tree and fill in the typed widgets, properties and values.
// Nodes own their strings, so the second pass no longer needs the input. Markup the parser cannot
// follow, or an unexpected element in a widget, rect or font, ends the read with an EReadError.
struct Node {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<Node> children;
    std::string text;
    int line = 0;
};

// Holds a view, not a copy, so the bytes must outlive the parser. at_ may reach the end but never
// passes it, which is what keeps the substr in Starts from throwing.
class Parser {
public:
    explicit Parser(std::string_view bytes) : s_(bytes) {}

    Node Document()
    {
        Skip();
        while (Starts("<?") || Starts("<!--") || Starts("<!"))
            SkipMarkup(), Skip();
        Node root = Element();
        Skip();
        while (Starts("<!--"))
            SkipMarkup(), Skip();
        // Only white space and comments may follow the root, so a second root element is refused
        // here.
        if (at_ != s_.size())
            Fail("text after the document's element");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what)
    {
        throw EReadError("line " + std::to_string(Line()) + ": " + what);
    }
    // Counts the newlines before the cursor afresh on each call: after two of them the line is 3.
    // A lone CR does not count.
    int Line() const
    {
        int line = 1;
        for (std::size_t i = 0; i < at_ && i < s_.size(); ++i)
            line += s_[i] == '\n';
        return line;
    }
    bool Starts(std::string_view what) const { return s_.substr(at_, what.size()) == what; }
    void Skip()
    {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\r' || s_[at_] == '\n'))
            ++at_;
    }
    void SkipMarkup()
    {
        // A comment may hold a > of its own, so it is told apart from other <! markup, which ends
        // at the first >.
        const std::string_view end = Starts("<!--") ? "-->" : Starts("<?") ? "?>" : ">";
        const std::size_t found = s_.find(end, at_);
        if (found == std::string_view::npos)
            Fail("unterminated markup");
        at_ = found + end.size();
    }
    std::string Name()
    {
        const std::size_t start = at_;
        // The cast matters: isalnum is undefined for the negative values a plain char may have
        // above 0x7F.
        while (at_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[at_])) || s_[at_] == '_'
                                   || s_[at_] == '-' || s_[at_] == ':' || s_[at_] == '.'))
            ++at_;
        if (start == at_)
            Fail("a name was expected");
        return std::string(s_.substr(start, at_ - start));
    }
    // Resolves entities in a single pass and never rescans its output, so &amp;lt; becomes the
    // text &lt; and not <. Other bytes are copied unchanged.
    std::string Decode(std::string_view raw)
    {
        std::string out;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            const std::size_t semi = raw.find(';', i);
            if (semi == std::string_view::npos)
                Fail("unterminated entity");
            const std::string_view entity = raw.substr(i + 1, semi - i - 1);
            if (entity == "amp") out += '&';
            else if (entity == "lt") out += '<';
            else if (entity == "gt") out += '>';
            else if (entity == "quot") out += '"';
            else if (entity == "apos") out += '\'';
            else if (!entity.empty() && entity[0] == '#') {
                const bool hex = entity.size() > 1 && entity[1] == 'x';
                const unsigned long code = std::strtoul(std::string(entity.substr(hex ? 2 : 1)).c_str(), nullptr, hex ? 16 : 10);
                // The code point is written as UTF-8, in one to four bytes. For example &#233; is
                // 0xE9, below 0x800, and gives 0xC3 0xA9.
                if (code < 0x80) out += static_cast<char>(code);
                else if (code < 0x800) { out += static_cast<char>(0xC0 | (code >> 6)); out += static_cast<char>(0x80 | (code & 0x3F)); }
                else if (code < 0x10000) { out += static_cast<char>(0xE0 | (code >> 12)); out += static_cast<char>(0x80 | ((code >> 6) & 0x3F)); out += static_cast<char>(0x80 | (code & 0x3F)); }
                else { out += static_cast<char>(0xF0 | (code >> 18)); out += static_cast<char>(0x80 | ((code >> 12) & 0x3F)); out += static_cast<char>(0x80 | ((code >> 6) & 0x3F)); out += static_cast<char>(0x80 | (code & 0x3F)); }
            } else {
                Fail("unknown entity &" + std::string(entity) + ";");
            }
            // Leaves i on the semicolon; the loop's own step then moves past it.
            i = semi;
        }
        return out;
    }
    // Reads one element from its < through its closing tag, with the cursor left just after it.
    // Each child is read by a nested call, so call depth follows the nesting of the document.
    Node Element()
    {
        if (!Starts("<"))
            Fail("an element was expected");
        Node node;
        // Taken before the cursor moves on, so later errors name the line where the start tag
        // begins.
        node.line = Line();
        ++at_;
        node.name = Name();
        for (;;) {
            Skip();
            if (Starts("/>")) {
                at_ += 2;
                return node;
            }
            if (Starts(">")) {
                ++at_;
                break;
            }
            const std::string attribute = Name();
            Skip();
            if (!Starts("="))
                Fail("= was expected");
            ++at_;
            Skip();
            if (at_ >= s_.size() || (s_[at_] != '"' && s_[at_] != '\''))
                Fail("a quoted value was expected");
            const char quote = s_[at_++];
            const std::size_t end = s_.find(quote, at_);
            if (end == std::string_view::npos)
                Fail("unterminated attribute value");
            // A repeated attribute overwrites the earlier value.
            node.attributes[attribute] = Decode(s_.substr(at_, end - at_));
            at_ = end + 1;
        }
        for (;;) {
            if (at_ >= s_.size())
                Fail("the element " + node.name + " is not closed");
            // The closing tag and the comment have to be tested before the plain <, which matches
            // both and would start a child element.
            if (Starts("</")) {
                at_ += 2;
                if (Name() != node.name)
                    Fail("mismatched closing element of " + node.name);
                Skip();
                if (!Starts(">"))
                    Fail("> was expected");
                ++at_;
                return node;
            }
            if (Starts("<!--")) {
                SkipMarkup();
                continue;
            }
            if (Starts("<")) {
                node.children.push_back(Element());
                continue;
            }
            // Text between children is appended to one string, indentation included. With no
            // further <, the rest of the input is taken and the next round reports the element as
            // not closed.
            const std::size_t end = s_.find('<', at_);
            node.text += Decode(s_.substr(at_, end - at_));
            at_ = end == std::string_view::npos ? s_.size() : end;
        }
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

// The parser's cursor is gone in the second pass, so the line comes from the node itself.
[[noreturn]] void Fail(const Node& node, const std::string& what)
{
    throw EReadError("line " + std::to_string(node.line) + ": " + what);
}

// Returns a reference into the tree, valid only as long as the node passed in.
const Node& Only(const Node& node)
{
    if (node.children.size() != 1)
        Fail(node, node.name + " has no single value");
    return node.children.front();
}

int Number(const Node& node)
{
    char* end = nullptr;
    const long value = std::strtol(node.text.c_str(), &end, 10);
    // Empty text needs its own test, since strtol then leaves end on the terminator as if all had
    // been read. Leading white space passes but trailing does not: " 12" is 12, "12 " is refused.
    if (node.text.empty() || *end != '\0')
        Fail(node, node.name + " is not a number");
    return static_cast<int>(value);
}

// Takes the first child of that name. A missing one gives an empty string, which the palette's
// atoi turns into 0.
std::string Text(const Node& node, std::string_view child)
{
    for (const Node& c : node.children)
        if (c.name == child)
            return c.text;
    return {};
}

// The element's own name picks which kind of Value is made; a name not handled here is an error.
Value ValueOf(const Node& node)
{
    if (node.name == "string")
        return String{node.text};
    if (node.name == "number")
        return Number(node);
    // Anything but exactly "true" reads as false, without an error.
    if (node.name == "bool")
        return node.text == "true";
    if (node.name == "rect") {
        // The parts may come in any order; one left out keeps the default of Rect.
        Rect r;
        for (const Node& c : node.children) {
            if (c.name == "x") r.x = Number(c);
            else if (c.name == "y") r.y = Number(c);
            else if (c.name == "width") r.width = Number(c);
            else if (c.name == "height") r.height = Number(c);
            else Fail(c, "rect has a " + c.name);
        }
        return r;
    }
    if (node.name == "font") {
        Font f;
        for (const Node& c : node.children) {
            if (c.name == "family") f.family = c.text;
            else if (c.name == "pointsize") f.point_size = Number(c);
            else if (c.name == "bold") f.bold = c.text == "true";
            else Fail(c, "font has a " + c.name);
        }
        return f;
    }
    if (node.name == "palette") {
        Palette p;
        // The nesting is group, role, brush, colour. Only insists on a single brush in each role
        // and a single colour in each brush, so other brush contents stop the read.
        for (const Node& group : node.children)
            for (const Node& role : group.children) {
                const Node& brush = Only(role);
                const Node& colour = Only(brush);
                Color c;
                c.red = static_cast<std::uint8_t>(std::atoi(Text(colour, "red").c_str()));
                c.green = static_cast<std::uint8_t>(std::atoi(Text(colour, "green").c_str()));
                c.blue = static_cast<std::uint8_t>(std::atoi(Text(colour, "blue").c_str()));
                // Alpha is an attribute of the colour, while red, green and blue are child
                // elements. Without it, the default of Color stays.
                const auto alpha = colour.attributes.find("alpha");
                if (alpha != colour.attributes.end())
                    c.alpha = static_cast<std::uint8_t>(std::atoi(alpha->second.c_str()));
                // A role without its attribute is kept under an empty name.
                p.entries.push_back({group.name, role.attributes.count("role") ? role.attributes.at("role") : "", c});
            }
        return p;
    }
    if (node.name == "pixmap")
        return Pixmap{node.text};
    Fail(node, "a value of kind " + node.name + " is not read");
}

// Builds a widget and, by recursion, those nested in it, keeping properties and children in
// document order.
Widget WidgetOf(const Node& node)
{
    Widget w;
    w.line = node.line;
    const auto cls = node.attributes.find("class");
    const auto name = node.attributes.find("name");
    if (cls == node.attributes.end() || name == node.attributes.end())
        Fail(node, "a widget without class or name");
    w.class_name = cls->second;
    w.name = name->second;
    for (const Node& c : node.children) {
        if (c.name == "property") {
            Property p;
            p.name = c.attributes.count("name") ? c.attributes.at("name") : "";
            const auto stdset = c.attributes.find("stdset");
            // True unless the attribute is present and exactly "0".
            p.stdset = stdset == c.attributes.end() || stdset->second != "0";
            p.value = ValueOf(Only(c));
            p.line = c.line;
            w.properties.push_back(std::move(p));
        } else if (c.name == "widget") {
            w.children.push_back(WidgetOf(c));
        } else {
            Fail(c, w.name + " has a " + c.name + ", which is not read");
        }
    }
    return w;
}

} // namespace

// Returns the first match, or nullptr if there is none. The pointer goes into properties, so
// changing that vector can invalidate it.
const Property* Widget::Find(std::string_view property) const
{
    for (const Property& p : properties)
        if (p.name == property)
            return &p;
    return nullptr;
}

Document Read(std::string_view bytes)
{
    // The temporary parser may go at once, as the tree holds copies.
    const Node root = Parser(bytes).Document();
    if (root.name != "ui")
        throw EReadError("not a form description");
    Document document;
    bool have_widget = false;
    for (const Node& c : root.children) {
        if (c.name == "class") {
            document.class_name = c.text;
        } else if (c.name == "widget") {
            // A later top-level widget replaces an earlier one.
            document.root = WidgetOf(c);
            have_widget = true;
        } else if (c.name == "tabstops") {
            // Each child's text is taken in order, whatever the child is called.
            for (const Node& stop : c.children)
                document.tab_stops.push_back(stop.text);
        } else if (c.name != "customwidgets" && c.name != "connections" && c.name != "resources") {
            Fail(c, "the description has a " + c.name + ", which is not read");
        }
    }
    if (!have_widget)
        throw EReadError("not a form description");
    return document;
}

} // namespace forms::desc
