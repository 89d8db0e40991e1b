// SPDX-License-Identifier: MIT
// The pieces of the tool's JSON answers. A JSON text is UTF-8, and what the tool is given is
// bytes, so a string that is not UTF-8 is written twice: readable, and as its exact bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace cli::json {

// Writes an answer's pieces into a small buffer of its own and hands them to the string in a few
// appends: a batch writes a dozen pieces a line, and each append to a string is a call.
// Nothing reaches out before Flush.
class Writer {
public:
    explicit Writer(std::string& out) noexcept : out_(out) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Put(char c)
    {
        if (used_ == sizeof buffer_)
            Flush();
        buffer_[used_++] = c;
    }
    void Put(std::string_view piece)
    {
        if (piece.size() > sizeof buffer_ - used_)
            return Spill(piece);
        std::memcpy(buffer_ + used_, piece.data(), piece.size());
        used_ += piece.size();
    }
    void Flush()
    {
        out_.append(buffer_, used_);
        used_ = 0;
    }

    // The member "name":"bytes" (name needs no escaping). Quote, backslash, the control
    // characters, DEL, U+2028 and U+2029 are escaped; other UTF-8 is written as it is. Where
    // bytes is not UTF-8, each ill-formed sequence (its longest start of a sequence, or one byte)
    // reads U+FFFD, and the member "name_hex" follows with all the bytes in lowercase hexadecimal:
    //   text1, "12"        -> "text1":"12"
    //   text1, "a\"\t"     -> "text1":"a\"\t"
    //   text1, "\xff" "1"  -> "text1":"\ufffd1","text1_hex":"ff31"   (U+FFFD as its UTF-8 bytes)
    // The name is a literal, so that it is copied in place: under Wine each memcpy is a call.
    template <std::size_t N>
    void Member(const char (&name)[N], std::string_view bytes)
    {
        const std::string_view key(name, N - 1);
        Put('"');
        Put(key);
        Put("\":\"");
        if (!Plain(bytes))
            return Escaped(key, bytes);
        Put(bytes);
        Put('"');
    }

private:
    // True when every byte is printable ASCII that a JSON string holds as it is: nearly every text.
    static bool Plain(std::string_view text) noexcept
    {
        for (const char c : text) {
            if (kNotPlain[static_cast<unsigned char>(c)])
                return false;
        }
        return true;
    }
    // The bytes a JSON string cannot hold as they are, and those that are not ASCII.
    static constexpr auto kNotPlain = [] {
        std::array<bool, 256> table{};
        for (std::size_t byte = 0; byte < table.size(); ++byte)
            table[byte] = byte < 0x20 || byte > 0x7e || byte == '"' || byte == '\\';
        return table;
    }();
    // A piece with no room left for it: what is gathered goes out first.
    void Spill(std::string_view piece);
    // The contents of a string that is not plain, its closing quote, and its _hex twin where it
    // is not UTF-8.
    void Escaped(std::string_view name, std::string_view bytes);
    // The string's contents, escaped; false when some of text was not UTF-8.
    bool Contents(std::string_view text);
    void EscapedAscii(char c);

    std::string& out_;
    std::size_t used_ = 0;
    char buffer_[480];
};

} // namespace cli::json
