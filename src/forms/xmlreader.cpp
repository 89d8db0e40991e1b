// SPDX-License-Identifier: MIT
// One pass over the document for the encoding and the characters XML allows, then the markup
// read byte by byte, knowing each byte is part of a valid character. Every loop moves forward
// and every check looks at a bounded neighbourhood, so the reading is linear in the input.
#include "forms/xmlreader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace forms::xml {

namespace {

template <class... Parts>
std::string Cat(const Parts&... parts)
{
    std::string text;
    ((text += parts), ...);
    return text;
}

std::string Hex(std::uint32_t value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    while (text.size() < 4)
        text.insert(text.begin(), '0');
    return text;
}

// The characters XML 1.0 allows anywhere (its production Char).
bool IsXmlChar(std::uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bit 1: may start a name; bit 2: may go on with one.
constexpr auto kNameClass = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c)
        table[static_cast<std::size_t>(c)] = 3;
    for (int c = 'a'; c <= 'z'; ++c)
        table[static_cast<std::size_t>(c)] = 3;
    for (int c = '0'; c <= '9'; ++c)
        table[static_cast<std::size_t>(c)] = 2;
    table['_'] = 3;
    table['-'] = 2;
    table['.'] = 2;
    return table;
}();

bool IsNameStart(char c)
{
    return (kNameClass[static_cast<unsigned char>(c)] & 1) != 0;
}

bool IsNameChar(char c)
{
    return (kNameClass[static_cast<unsigned char>(c)] & 2) != 0;
}

// Where a name could go on in full XML but not here.
bool IsForeignNameChar(char c)
{
    return c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

void AppendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

[[noreturn, gnu::noinline, gnu::cold]] void FailAtLine(int line, std::string_view problem)
{
    throw EXmlError(Cat("line ", std::to_string(line), ": ", problem));
}

// Lines end at LF, CRLF or a lone CR, as XML counts them.
// Without a CR in the document, a count of LFs.
int CountLines(std::string_view doc, std::size_t from, std::size_t to, int line, bool has_cr)
{
    if (!has_cr) {
        for (std::size_t i = doc.find('\n', from); i < to; i = doc.find('\n', i + 1))
            ++line;
        return line;
    }
    for (std::size_t i = from; i < to; ++i) {
        if (doc[i] == '\n' || (doc[i] == '\r' && (i + 1 == doc.size() || doc[i + 1] != '\n')))
            ++line;
    }
    return line;
}

// Every byte belongs to a well-formed UTF-8 sequence (no overlong forms, no surrogates, nothing
// beyond U+10FFFF) of a character XML allows.
void CheckCharacters(std::string_view doc)
{
    const std::size_t size = doc.size();
    // The line is only counted for a failure, so the common case is a test per byte.
    std::size_t i = 0;
    auto line = [&] { return CountLines(doc, 0, i, 1, true); };
    while (i < size) {
        // Eight bytes at a time while none is below 0x20 or above 0x7F: a byte's top bit is set
        // in w or, where the byte is below 0x20, in w - 0x20 (borrows only add false alarms,
        // which the byte loop then clears).
        constexpr std::uint64_t kHigh = 0x8080808080808080;
        constexpr std::uint64_t kSpaces = 0x2020202020202020;
        while (size - i >= 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, doc.data() + i, sizeof w);
            if (((w | ((w - kSpaces) & ~w)) & kHigh) != 0)
                break;
            i += 8;
        }
        if (i == size)
            break;
        const auto byte = static_cast<unsigned char>(doc[i]);
        if (byte >= 0x20 && byte < 0x80) {
            ++i;
            continue;
        }
        if (byte < 0x20) {
            if (byte != '\t' && byte != '\n' && byte != '\r')
                FailAtLine(line(), Cat("U+", Hex(byte), " is not a character XML allows"));
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t c = 0;
        std::uint32_t least = 0;
        if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
            c = byte & 0x1Fu;
            least = 0x80;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
            c = byte & 0x0Fu;
            least = 0x800;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
            c = byte & 0x07u;
            least = 0x10000;
        } else {
            FailAtLine(line(), "the bytes are not UTF-8");
        }
        if (size - i < length)
            FailAtLine(line(), "the bytes are not UTF-8");
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(doc[i + k]);
            if ((next & 0xC0) != 0x80)
                FailAtLine(line(), "the bytes are not UTF-8");
            c = (c << 6) | (next & 0x3Fu);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            FailAtLine(line(), "the bytes are not UTF-8");
        if (!IsXmlChar(c))
            FailAtLine(line(), Cat("U+", Hex(c), " is not a character XML allows"));
        i += length;
    }
}

constexpr std::string_view kNotRead = ", which this program does not read";

} // namespace

Reader::Reader(std::string_view document) : doc_(document)
{
    CheckCharacters(doc_);
    has_cr_ = doc_.find('\r') != std::string_view::npos;
    open_.reserve(kMaxDepth);
    // A byte order mark says nothing that UTF-8 needs.
    if (StartsWith("\xEF\xBB\xBF"))
        pos_ = 3;
    line_pos_ = pos_;
}

// Out of line and cold, as every failure: the reading itself carries none of the text work.
[[gnu::noinline, gnu::cold]] void Reader::Fail(std::string_view problem)
{
    FailAtLine(LineAt(std::min(pos_, doc_.size())), problem);
}

[[gnu::noinline, gnu::cold]] void Reader::Fail(std::initializer_list<std::string_view> problem)
{
    std::string text;
    for (std::string_view part : problem)
        text += part;
    Fail(text);
}

int Reader::LineAt(std::size_t position) const
{
    // Counted on from the last position asked for, so that asking in the order of the document
    // costs one pass in all.
    if (position < line_pos_) {
        line_pos_ = 0;
        line_ = 1;
    }
    line_ = CountLines(doc_, line_pos_, position, line_, has_cr_);
    line_pos_ = position;
    return line_;
}

bool Reader::StartsWith(std::string_view prefix) const
{
    return doc_.substr(pos_).starts_with(prefix);
}

bool Reader::SkipSpace()
{
    const std::size_t start = pos_;
    while (pos_ < doc_.size() && IsSpace(doc_[pos_]))
        ++pos_;
    return pos_ != start;
}

std::string_view Reader::ReadName(std::string_view what)
{
    const std::size_t start = pos_;
    if (pos_ < doc_.size() && IsNameStart(doc_[pos_])) {
        ++pos_;
        while (pos_ < doc_.size() && IsNameChar(doc_[pos_]))
            ++pos_;
    }
    if (pos_ < doc_.size() && IsForeignNameChar(doc_[pos_]))
        Fail({what, " has a name with a colon or a letter outside ASCII", kNotRead});
    if (pos_ == start) {
        if (pos_ >= doc_.size())
            Fail({"the document ends inside ", what});
        Fail({what, " has no name"});
    }
    return doc_.substr(start, pos_ - start);
}

void Reader::Expect(char c, std::string_view what)
{
    if (pos_ >= doc_.size() || doc_[pos_] != c) {
        if (pos_ >= doc_.size())
            Fail({"the document ends inside ", what});
        Fail({what, " is malformed"});
    }
    ++pos_;
}

// At '&': the five predefined entities and character references, nothing else (there is no
// DTD to declare more, and none is read).
void Reader::AppendReference(std::string& out)
{
    const std::size_t start = pos_;
    ++pos_;
    if (pos_ < doc_.size() && doc_[pos_] == '#') {
        ++pos_;
        const bool hex = pos_ < doc_.size() && doc_[pos_] == 'x';
        if (hex)
            ++pos_;
        std::uint32_t value = 0;
        bool too_large = false;
        const std::size_t digits = pos_;
        for (; pos_ < doc_.size(); ++pos_) {
            const char c = doc_[pos_];
            std::uint32_t digit = 0;
            if (c >= '0' && c <= '9')
                digit = static_cast<std::uint32_t>(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F')
                digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else
                break;
            // Beyond the last code point the value no longer matters, only that it is too large.
            if (!too_large)
                value = value * (hex ? 16u : 10u) + digit;
            too_large = too_large || value > 0x10FFFF;
        }
        if (pos_ == digits || pos_ >= doc_.size() || doc_[pos_] != ';')
            Fail("an & starts no complete character reference");
        ++pos_;
        if (too_large || !IsXmlChar(value))
            Fail(
                Cat(doc_.substr(start, std::min<std::size_t>(pos_ - start, 24)), " refers to no character XML allows"));
        AppendUtf8(out, value);
        return;
    }
    const std::size_t name = pos_;
    while (pos_ < doc_.size() && IsNameChar(doc_[pos_]))
        ++pos_;
    if (pos_ == name || pos_ >= doc_.size() || doc_[pos_] != ';')
        Fail("an & starts no complete reference");
    const std::string_view entity = doc_.substr(name, pos_ - name);
    ++pos_;
    if (entity == "amp")
        out += '&';
    else if (entity == "lt")
        out += '<';
    else if (entity == "gt")
        out += '>';
    else if (entity == "apos")
        out += '\'';
    else if (entity == "quot")
        out += '"';
    else
        Fail({"the entity &", entity, "; is not declared"});
}

// At "<!--".
void Reader::SkipComment()
{
    const std::size_t end = doc_.find("--", pos_ + 4);
    if (end == std::string_view::npos) {
        pos_ = doc_.size();
        Fail("the document ends inside a comment");
    }
    pos_ = end;
    if (end + 2 >= doc_.size() || doc_[end + 2] != '>')
        Fail("a comment has -- inside it");
    pos_ = end + 3;
}

// At "<?xml" and white space or "?>", at the very start: version 1.0, UTF-8 if an encoding is
// named, and standalone yes or no.
void Reader::ReadDeclaration()
{
    pos_ += 5;
    constexpr std::string_view kWhat = "the XML declaration";
    auto read_pseudo_attribute = [&](std::string_view name) -> std::string_view {
        // Each is preceded by white space, and is only there if it comes in its turn.
        const std::size_t start = pos_;
        if (!SkipSpace() || !StartsWith(name)) {
            pos_ = start;
            return {};
        }
        pos_ += name.size();
        SkipSpace();
        Expect('=', kWhat);
        SkipSpace();
        if (pos_ >= doc_.size() || (doc_[pos_] != '"' && doc_[pos_] != '\''))
            Fail({kWhat, " is malformed"});
        const char quote = doc_[pos_++];
        const std::size_t end = doc_.find(quote, pos_);
        if (end == std::string_view::npos)
            Fail({"the document ends inside ", kWhat});
        const std::string_view value = doc_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return value.empty() ? std::string_view("\0", 1) : value;
    };
    const std::string_view version = read_pseudo_attribute("version");
    if (version.empty())
        Fail({kWhat, " gives no version"});
    if (version.size() < 3 || !version.starts_with("1.")
        || !std::all_of(version.begin() + 2, version.end(), [](char c) { return c >= '0' && c <= '9'; }))
        Fail({kWhat, " is malformed"});
    if (version != "1.0")
        Fail({"the document is XML ", version, kNotRead});
    const std::string_view encoding = read_pseudo_attribute("encoding");
    if (!encoding.empty()) {
        const bool name_ok = IsNameStart(encoding.front()) && encoding.front() != '_'
                             && std::all_of(encoding.begin(), encoding.end(), [](char c) { return IsNameChar(c); });
        if (!name_ok)
            Fail({kWhat, " is malformed"});
        const bool utf8 = encoding.size() == 5 && (encoding[0] | 0x20) == 'u' && (encoding[1] | 0x20) == 't'
                          && (encoding[2] | 0x20) == 'f' && encoding[3] == '-' && encoding[4] == '8';
        if (!utf8)
            Fail({"the document is in ", encoding, kNotRead});
    }
    const std::string_view standalone = read_pseudo_attribute("standalone");
    if (!standalone.empty() && standalone != "yes" && standalone != "no")
        Fail({kWhat, " is malformed"});
    SkipSpace();
    if (!StartsWith("?>")) {
        if (pos_ >= doc_.size())
            Fail({"the document ends inside ", kWhat});
        Fail({kWhat, " is malformed"});
    }
    pos_ += 2;
}

// Before the root element: the declaration, white space and comments. A DOCTYPE or processing
// instruction is refused even where it would be well-formed: nothing outside the description
// may change what it says.
void Reader::ReadProlog()
{
    if (StartsWith("<?xml") && pos_ + 5 < doc_.size() && (IsSpace(doc_[pos_ + 5]) || doc_[pos_ + 5] == '?'))
        ReadDeclaration();
    prolog_done_ = true;
}

Reader::Token Reader::Next()
{
    if (pending_end_) {
        pending_end_ = false;
        name_ = open_.back();
        open_.pop_back();
        root_done_ = open_.empty();
        return Token::kEndElement;
    }
    if (!prolog_done_)
        ReadProlog();

    if (open_.empty()) {
        // Outside the root element only white space and comments.
        for (;;) {
            SkipSpace();
            if (pos_ >= doc_.size()) {
                token_pos_ = pos_;
                if (!root_done_)
                    Fail("the document ends before its root element");
                return Token::kEndDocument;
            }
            if (StartsWith("<!--")) {
                SkipComment();
                continue;
            }
            if (StartsWith("<!DOCTYPE"))
                Fail({"the document has a DOCTYPE declaration", kNotRead});
            if (StartsWith("<?"))
                Fail({"the document has a processing instruction", kNotRead});
            if (doc_[pos_] != '<')
                Fail(root_done_ ? "there is text after the root element" : "there is text before the root element");
            if (StartsWith("<!") || StartsWith("</"))
                Fail("there is markup outside the root element");
            if (root_done_)
                Fail("there is a second root element");
            return ReadStartTag();
        }
    }

    // Character data up to the next tag, joined across comments and CDATA sections. Kept as a
    // view of the document unless something in it had to be decoded.
    token_pos_ = pos_;
    std::size_t run = pos_;
    bool buffered = false;
    auto to_buffer = [&] {
        if (!buffered)
            text_buffer_.clear();
        buffered = true;
        text_buffer_.append(doc_, run, pos_ - run);
    };
    for (;;) {
        if (pos_ >= doc_.size())
            Fail({"the document ends inside <", open_.back(), ">"});
        const char c = doc_[pos_];
        if (c == '<') {
            const char next = pos_ + 1 < doc_.size() ? doc_[pos_ + 1] : '\0';
            if (next == '!' && StartsWith("<!--")) {
                // A comment alone starts no buffer, so that the last run stays as it was.
                if (buffered || run != pos_)
                    to_buffer();
                SkipComment();
                run = pos_;
                continue;
            }
            if (next == '!' && StartsWith("<![CDATA[")) {
                to_buffer();
                const std::size_t end = doc_.find("]]>", pos_ + 9);
                if (end == std::string_view::npos) {
                    pos_ = doc_.size();
                    Fail("the document ends inside a CDATA section");
                }
                for (std::size_t i = pos_ + 9; i < end; ++i) {
                    if (doc_[i] != '\r')
                        text_buffer_ += doc_[i];
                    else if (i + 1 == end || doc_[i + 1] != '\n')
                        text_buffer_ += '\n';
                }
                pos_ = end + 3;
                run = pos_;
                continue;
            }
            break;
        }
        if (c == '&') {
            to_buffer();
            AppendReference(text_buffer_);
            run = pos_;
            continue;
        }
        if (c == '\r') {
            // XML reads CRLF and a lone CR as LF.
            to_buffer();
            text_buffer_ += '\n';
            ++pos_;
            if (pos_ < doc_.size() && doc_[pos_] == '\n')
                ++pos_;
            run = pos_;
            continue;
        }
        if (c == ']' && StartsWith("]]>"))
            Fail("the text has ]]> outside a CDATA section");
        ++pos_;
    }
    if (buffered) {
        text_buffer_.append(doc_, run, pos_ - run);
        text_ = text_buffer_;
    } else {
        text_ = doc_.substr(run, pos_ - run);
    }
    if (!text_.empty())
        return Token::kText;

    const char next = pos_ + 1 < doc_.size() ? doc_[pos_ + 1] : '\0';
    if (next == '/')
        return ReadEndTag();
    if (next == '?')
        Fail({"the document has a processing instruction", kNotRead});
    if (next == '!')
        Fail(StartsWith("<!DOCTYPE") ? "a DOCTYPE declaration is inside an element"
                                     : "there is markup XML does not know");
    return ReadStartTag();
}

// At '<' and what should be a name.
Reader::Token Reader::ReadStartTag()
{
    token_pos_ = pos_;
    ++pos_;
    name_ = ReadName("an element");
    // Messages are made when they are needed: a tag costs no allocation of its own.
    auto malformed = [this] { Fail({"the start tag <", name_, "> is malformed"}); };
    auto ends = [this] { Fail({"the document ends inside the start tag <", name_, ">"}); };
    pending_.clear();
    stored_.clear();
    for (;;) {
        const bool spaced = SkipSpace();
        if (pos_ >= doc_.size())
            ends();
        if (doc_[pos_] == '>') {
            ++pos_;
            break;
        }
        if (doc_[pos_] == '/' && pos_ + 1 < doc_.size() && doc_[pos_ + 1] == '>') {
            pos_ += 2;
            pending_end_ = true;
            break;
        }
        if (!spaced)
            malformed();
        PendingAttribute attribute;
        attribute.name = ReadName("an attribute");
        SkipSpace();
        if (pos_ >= doc_.size())
            ends();
        if (doc_[pos_] != '=')
            malformed();
        ++pos_;
        SkipSpace();
        ReadAttributeValue(attribute);
        pending_.push_back(attribute);
    }

    attributes_.clear();
    sorted_names_.clear();
    for (const PendingAttribute& attribute : pending_) {
        const std::string_view value =
            (attribute.stored ? std::string_view(stored_) : doc_).substr(attribute.begin, attribute.size);
        attributes_.push_back({attribute.name, value});
        sorted_names_.push_back(attribute.name);
    }
    // Sorted rather than compared pairwise, so that many attributes cost no more than their sorting.
    std::sort(sorted_names_.begin(), sorted_names_.end());
    const auto twice = std::adjacent_find(sorted_names_.begin(), sorted_names_.end());
    if (twice != sorted_names_.end())
        Fail({"the attribute ", *twice, " of <", name_, "> is given twice"});

    if (open_.size() == kMaxDepth)
        Fail({"the elements are nested more than 64 deep", kNotRead});
    open_.push_back(name_);
    return Token::kStartElement;
}

void Reader::ReadAttributeValue(PendingAttribute& attribute)
{
    if (pos_ >= doc_.size())
        Fail({"the document ends inside <", name_, ">"});
    const char quote = doc_[pos_];
    if (quote != '"' && quote != '\'')
        Fail({"the value of the attribute ", attribute.name, " of <", name_, "> is not in quotes"});
    ++pos_;
    const std::size_t start = pos_;
    // Most values need no decoding and stay views of the document.
    while (pos_ < doc_.size() && doc_[pos_] != quote && doc_[pos_] != '&' && doc_[pos_] != '<' && doc_[pos_] != '\t'
           && doc_[pos_] != '\n' && doc_[pos_] != '\r')
        ++pos_;
    if (pos_ < doc_.size() && doc_[pos_] == quote) {
        attribute.begin = start;
        attribute.size = pos_ - start;
        ++pos_;
        return;
    }
    attribute.stored = true;
    attribute.begin = stored_.size();
    stored_.append(doc_, start, pos_ - start);
    for (;;) {
        if (pos_ >= doc_.size())
            Fail({"the document ends inside <", name_, ">"});
        const char c = doc_[pos_];
        if (c == quote)
            break;
        if (c == '<')
            Fail({"the value of the attribute ", attribute.name, " of <", name_, "> has a <"});
        if (c == '&') {
            AppendReference(stored_);
            continue;
        }
        // White space in a value is read as spaces, a line end as one.
        if (c == '\r' && pos_ + 1 < doc_.size() && doc_[pos_ + 1] == '\n')
            ++pos_;
        stored_ += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
        ++pos_;
    }
    ++pos_;
    attribute.size = stored_.size() - attribute.begin;
}

// At "</".
Reader::Token Reader::ReadEndTag()
{
    token_pos_ = pos_;
    pos_ += 2;
    name_ = ReadName("an end tag");
    SkipSpace();
    if (pos_ >= doc_.size())
        Fail({"the document ends inside the end tag </", name_, ">"});
    if (doc_[pos_] != '>')
        Fail({"the end tag </", name_, "> is malformed"});
    ++pos_;
    if (name_ != open_.back())
        Fail({"<", open_.back(), "> is closed by </", name_, ">"});
    open_.pop_back();
    root_done_ = open_.empty();
    return Token::kEndElement;
}

} // namespace forms::xml
