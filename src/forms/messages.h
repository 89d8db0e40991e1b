// SPDX-License-Identifier: MIT
// The texts the window framework itself shows the user, whatever the backend, and the one way
// a long error text is broken into lines. No backend writes a sentence of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms {

// The one line a program that finds no display writes on standard error before it exits with
// kNoDisplayExitCode: the program's file name, then what was tried (QT_QPA_PLATFORM where it is
// set, else the X and Wayland displays named by DISPLAY and WAYLAND_DISPLAY; empty: unset).
//   ("nodnok", "", "", "")    -> "nodnok: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set"
//   ("nodnok", "", ":9", "")  -> "nodnok: cannot open a display: the X display :9 cannot be opened"
std::string NoDisplayMessage(std::string_view program, std::string_view platform, std::string_view x11,
                             std::string_view wayland);
inline constexpr int kNoDisplayExitCode = 1;

// The sentence of an EReadError for a window or control the platform refused to make:
//   "the window" -> "the window could not be created"; "Edit1" -> "Edit1 could not be created".
std::string NotCreatedMessage(std::string_view what);
inline constexpr const char* kTheWindow = "the window";

// The error box's one button.
inline constexpr const char* kOkButton = "OK";

// Where the program's end leaves a page that stays open (a browser tab): the note, with the exit
// code where it is not 0 ("{code}" stands for it), and the button that starts the program again.
//   0 -> "Программа завершена."; 1 -> "Программа завершена с кодом 1."
inline constexpr const char* kEndNote = "Программа завершена.";
inline constexpr const char* kEndNoteWithCode = "Программа завершена с кодом {code}.";
std::string EndNote(int exit_code);
inline constexpr const char* kStartAgain = "Запустить снова";

// One UTF-8 character at text[at] (at < text.size()), and how many bytes it takes; a sequence cut
// short by the text's end is its lead byte alone.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view text, std::size_t at);

// Whether c is a combining mark (general category Mn, Mc or Me), which stays with its base.
bool IsCombiningMark(char32_t c);

// One line of BreakLines: where it starts in the text and how many UTF-16 units it takes, its
// line feed not counted.
struct LineSpan {
    std::size_t start = 0;
    std::size_t length = 0;
    friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

// The error box's long text in lines no wider than width: each broken after the last space that
// fits, else before the first character that does not; a combining mark stays with its base and
// a surrogate pair whole; a line feed of the text ends its line. advance gives a character's
// width in the units of width (asked once for each character); a mark takes none of its own.
// Measured character by character, never shaped as a whole, so a million characters take
// milliseconds; what kerning or a ligature would save is left at a line's end.
// A space never starts a line: it stays at the end of the one before, even past the width.
//   "aaa bbb ccc" at 6 units, 1 each -> "aaa " "bbb " "ccc"; at 7 -> "aaa bbb " "ccc"
std::vector<LineSpan> BreakLines(std::u16string_view text, const std::function<double(char32_t)>& advance,
                                 double width);

} // namespace forms
