// SPDX-License-Identifier: MIT
#include "cli/json.h"

#include <cstddef>
#include <utility>

namespace cli::json {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::string_view kReplacement = "\xef\xbf\xbd"; // U+FFFD

// The length of the well-formed UTF-8 sequence that starts at text[i] (true), or of its longest
// start that could still have become one, at least a byte (false): one U+FFFD for each such
// piece is how a reader that replaces ill-formed input reads it too.
bool Sequence(std::string_view text, std::size_t i, std::size_t& length)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t continuations = 0;
    unsigned char low = 0x80, high = 0xbf; // the second byte's range; the others' is always this
    if (lead >= 0xc2 && lead <= 0xdf) {
        continuations = 1;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        continuations = 2;
        if (lead == 0xe0)
            low = 0xa0; // no overlong form
        else if (lead == 0xed)
            high = 0x9f; // no surrogate
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        continuations = 3;
        if (lead == 0xf0)
            low = 0x90; // no overlong form
        else if (lead == 0xf4)
            high = 0x8f; // nothing above U+10FFFF
    } else {
        length = 1; // a continuation byte, C0, C1 or F5 to FF: never a start
        return false;
    }
    std::size_t j = i + 1;
    for (std::size_t k = 0; k < continuations; ++k, ++j) {
        if (j == text.size())
            break;
        const auto byte = static_cast<unsigned char>(text[j]);
        if (byte < low || byte > high)
            break;
        low = 0x80;
        high = 0xbf;
    }
    length = j - i;
    return length == continuations + 1;
}

// The characters JSON has a short escape for.
constexpr std::pair<char, std::string_view> kShortEscapes[] = {
    {'"', "\\\""}, {'\\', "\\\\"}, {'\b', "\\b"}, {'\f', "\\f"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\t', "\\t"},
};

} // namespace

void Writer::Spill(std::string_view piece)
{
    Flush();
    if (piece.size() > sizeof buffer_) {
        out_ += piece;
        return;
    }
    std::memcpy(buffer_, piece.data(), piece.size());
    used_ = piece.size();
}

void Writer::EscapedAscii(char c)
{
    for (const auto& [character, escape] : kShortEscapes) {
        if (c == character) {
            Put(escape);
            return;
        }
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
        Put("\\u00");
        Put(kHexDigits[byte >> 4]);
        Put(kHexDigits[byte & 0xf]);
    } else {
        Put(c);
    }
}

bool Writer::Contents(std::string_view text)
{
    bool utf8 = true;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            EscapedAscii(text[i++]);
            continue;
        }
        std::size_t length = 0;
        if (!Sequence(text, i, length)) {
            utf8 = false;
            Put(kReplacement);
        } else if (text.substr(i, length) == "\xe2\x80\xa8" || text.substr(i, length) == "\xe2\x80\xa9") {
            // Line and paragraph separators end a line for JavaScript and many editors.
            Put(text[i + 2] == '\xa8' ? "\\u2028" : "\\u2029");
        } else {
            Put(text.substr(i, length));
        }
        i += length;
    }
    return utf8;
}

void Writer::Escaped(std::string_view name, std::string_view bytes)
{
    const bool utf8 = Contents(bytes);
    Put('"');
    if (utf8)
        return;
    Put(",\"");
    Put(name);
    Put("_hex\":\"");
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        Put(kHexDigits[byte >> 4]);
        Put(kHexDigits[byte & 0xf]);
    }
    Put('"');
}

} // namespace cli::json
