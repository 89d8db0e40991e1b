// SPDX-License-Identifier: MIT
// Reads a form description, the subset of a Qt Designer .ui document that forms use, into a
// typed tree. No toolkit here; the form model (formmodel.h) reads this tree.
//
// Read: a document that is not well-formed XML, or that uses an element, property value kind
// or attribute outside the subset, is an EReadError naming what did not fit. Which properties a
// class takes, their values' ranges and defaults and what the tab stops may name are the form
// model's rules (formmodel.h), decided once for every backend; no backend reads this tree.
// Value kinds: string (exact, spaces kept), number (decimal, 32-bit), bool (true or false), rect,
// font (family, pointsize > 0, bold), palette (solid colours of the active, inactive and
// disabled groups), pixmap. A widget's <zorder> and the document's <customwidgets> only restate
// what the tree says and are skipped; <connections> must be empty (OnClick is a property).
// Beyond well-formedness the reader checks what holds for the whole tree: one <class> and one
// root <widget>, names unique among the widgets, each property once per widget.
#pragma once

#include "forms/ereaderror.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace forms::desc {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Color {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
    friend bool operator==(const Color&, const Color&) = default;
};

struct Font {
    std::string family; // empty if not given
    std::optional<int> point_size;
    std::optional<bool> bold;
    friend bool operator==(const Font&, const Font&) = default;
};

// <palette>: for each group (active, inactive, disabled) the solid colours of the roles given.
struct Palette {
    struct Entry {
        std::string group; // "active", "inactive", "disabled"
        std::string role;  // "Window", "WindowText", ...
        Color color;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    std::vector<Entry> entries;
    friend bool operator==(const Palette&, const Palette&) = default;
};

// <pixmap>path</pixmap>: the picture's resource path as written.
struct Pixmap {
    std::string path;
    friend bool operator==(const Pixmap&, const Pixmap&) = default;
};

// <string notr="true">…</string> and <string>…</string>: never translated here.
struct String {
    std::string text; // UTF-8
    friend bool operator==(const String&, const String&) = default;
};

// <enum>…</enum> and <set>…</set> are not in the subset.
using Value = std::variant<String, int /*<number>*/, bool /*<bool>*/, Rect, Font, Palette, Pixmap>;

struct Property {
    std::string name;
    bool stdset = true; // false for stdset="0", the program's own (dynamic) properties
    Value value;
    int line = 0; // where it was, for messages
};

struct Widget {
    std::string class_name;
    std::string name;
    std::vector<Property> properties;
    std::vector<Widget> children;
    int line = 0;

    const Property* Find(std::string_view property) const;
};

struct Document {
    std::string class_name;             // <class>
    Widget root;                        // the form itself
    std::vector<std::string> tab_stops; // <tabstops>
    // <customwidgets> and an empty <connections/> are accepted and carry nothing the forms use.
};

// Throws EReadError with a plain sentence (no resource name: the caller adds "Error reading X: ").
Document Read(std::string_view bytes);

// The kind of a value as the description writes it: "string", "number", "bool", "rect", ...
const char* KindOf(const Value& value);

[[noreturn]] void WrongKind(const Property& property, std::string_view owner);

// A property's value as the kind V a backend takes it in; otherwise EReadError
// "OWNER.NAME cannot be set from a KIND value".
template <class V>
const V& ValueAs(const Property& property, std::string_view owner)
{
    const V* value = std::get_if<V>(&property.value);
    if (value == nullptr)
        WrongKind(property, owner);
    return *value;
}

} // namespace forms::desc
