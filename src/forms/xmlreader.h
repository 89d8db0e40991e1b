// SPDX-License-Identifier: MIT
// The XML under the form reader: small, strict and non-validating, so that nothing outside a
// description can change what it means. UTF-8 only; no DTD, so no entities but the five
// predefined ones and character references; names of ASCII letters, digits, '_', '-' and '.'
// (no namespaces, which forms do not use). A pull reader: each Next() gives one start tag, end
// tag or run of character data; comments are skipped and character data is joined across them
// and across CDATA sections, so a run is everything between two tags.
//
// Anything not well-formed is an EReadError "line N: ..."; what is well-formed but outside what
// this reader takes (a DOCTYPE, a processing instruction, another encoding, nesting deeper than
// kMaxDepth) says "..., which this program does not read".
#pragma once

#include "forms/ereaderror.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace forms::xml {

// What the XML reader fails with; to the reader's callers it is an EReadError like any other.
class EXmlError : public EReadError {
    using EReadError::EReadError;
};

struct Attribute {
    std::string_view name;
    std::string_view value; // references resolved and white space normalised, as XML says
};

class Reader {
public:
    enum class Token { kStartElement, kEndElement, kText, kEndDocument };

    // Forms nest eight deep; the limit keeps any input from exhausting the stack of a caller
    // that recurses per element.
    static constexpr std::size_t kMaxDepth = 64;

    // The document must outlive the reader: names and most texts are views into it.
    explicit Reader(std::string_view document);

    Token Next();

    // The element a start or end tag names, and a start tag's attributes in document order.
    // Both stay valid until the next call.
    std::string_view Name() const { return name_; }
    const std::vector<Attribute>& Attributes() const { return attributes_; }

    // A run of character data; it stays valid until the next run is read.
    std::string_view Text() const { return text_; }

    // Where the token begins, from 1.
    int Line() const { return LineAt(token_pos_); }

private:
    struct PendingAttribute {
        std::string_view name;
        std::size_t begin = 0; // in stored_ when stored, else in the document
        std::size_t size = 0;
        bool stored = false;
    };

    [[noreturn]] void Fail(std::string_view problem);
    // The parts of the problem, joined only when reading fails.
    [[noreturn]] void Fail(std::initializer_list<std::string_view> problem);
    int LineAt(std::size_t position) const;
    bool StartsWith(std::string_view prefix) const;
    bool SkipSpace();
    std::string_view ReadName(std::string_view what);
    void Expect(char c, std::string_view what);
    void AppendReference(std::string& out);
    void SkipComment();
    void ReadDeclaration();
    void ReadProlog();
    Token ReadStartTag();
    Token ReadEndTag();
    void ReadAttributeValue(PendingAttribute& attribute);

    std::string_view doc_;
    std::size_t pos_ = 0;
    std::size_t token_pos_ = 0;
    // Lines are counted only when asked for, on from the last position asked for.
    mutable std::size_t line_pos_ = 0;
    mutable int line_ = 1;
    bool has_cr_ = false;
    bool prolog_done_ = false;
    bool root_done_ = false;
    bool pending_end_ = false; // after an empty-element tag, its end comes next

    std::string_view name_;
    std::string_view text_;
    std::vector<std::string_view> open_;
    std::vector<Attribute> attributes_;
    std::vector<PendingAttribute> pending_;
    std::vector<std::string_view> sorted_names_;
    std::string stored_;      // attribute values that needed decoding
    std::string text_buffer_; // runs that needed decoding
};

} // namespace forms::xml
