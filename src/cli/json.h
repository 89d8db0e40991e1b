// SPDX-License-Identifier: MIT
// The pieces of the tool's JSON answers. A JSON text is UTF-8, and what the tool is given is
// bytes, so a string that is not UTF-8 is written twice: readable, and as its exact bytes.
#pragma once

#include <string>
#include <string_view>

namespace cli::json {

// Appends the member "name":"bytes" (name needs no escaping). Quote, backslash, the control
// characters, DEL, U+2028 and U+2029 are escaped; other UTF-8 is written as it is. Where bytes
// is not UTF-8, each ill-formed sequence (its longest start of a sequence, or one byte) reads
// U+FFFD, and the member "name_hex" follows with all the bytes in lowercase hexadecimal:
//   text1, "12"        -> "text1":"12"
//   text1, "a\"\t"     -> "text1":"a\"\t"
//   text1, "\xff" "1"  -> "text1":"\ufffd1","text1_hex":"ff31"   (U+FFFD as its UTF-8 bytes)
void AppendMember(std::string& out, std::string_view name, std::string_view bytes);

} // namespace cli::json
