// SPDX-License-Identifier: MIT
// The one way an event handler of the program's own code is run from the toolkit's event
// delivery, and the text an error shows in the error box; every backend's the same.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace forms {

// Runs one handler. Nothing may unwind into the toolkit's or the system's frames, so an error
// goes to the error sink, which the application sets to its error box; the event loop goes on
// with the next event.
void RunHandler(const std::function<void()>& handler) noexcept;

using ErrorSink = void (*)(const std::exception& error);
void SetErrorSink(ErrorSink sink);

// The error box's text for an error: the program's own errors by their message, any other by
// what() (a failed allocation, for one), with the closing point the box adds.
std::string ErrorBoxText(const std::exception& error);

// The error box's text as it is shown: the same window text, with the text the user typed, where
// the message quotes it, set apart as a bidirectional isolate (kIsolateStart before it, kIsolateEnd
// after it), so the sentence reads left to right and the typed text keeps its own direction inside
// it whatever script it is in; without that, a Hebrew text turns the whole sentence around. Only a
// text beyond ASCII is set apart: ASCII holds nothing that runs right to left, and shows the same
// either way, so the box then holds the message exactly.
//   "'12a' is not a valid integer value"  -> "'12a' is not a valid integer value."
//   "'שלום' is not a valid integer value" -> "'" FSI "שלום" PDI "' is not a valid integer value."
struct ErrorBoxDisplay {
    std::string before;   // the whole text when nothing is set apart
    std::string isolated; // the user's text, shown between the two marks; empty: no marks
    std::string after;
    bool Isolates() const { return !isolated.empty(); }
};
ErrorBoxDisplay ErrorBoxDisplayOf(const std::exception& error);

inline constexpr char32_t kIsolateStart = 0x2068; // FIRST STRONG ISOLATE
inline constexpr char32_t kIsolateEnd = 0x2069;   // POP DIRECTIONAL ISOLATE

// The shown text in one string.
std::string Utf8DisplayText(const ErrorBoxDisplay& display);

} // namespace forms
