// SPDX-License-Identifier: MIT
// The command-line tool over the calculation core: one command from the arguments, or a batch
// of lines from a stream, with the same results and error texts the window shows.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// How answers are written.
struct Format {
    char decimal_separator = '.';
    bool exact = false; // a multiple as its exact integer instead of the general format's text
    bool json = false;  // one JSON object per answer, each on a line of its own
};

// One batch line "gcd|lcm<TAB>text1<TAB>text2" (without its newline) appended to out as one
// output line: the result, "error<TAB>Kind<TAB>message", or "error<TAB>usage<TAB>reason" for a
// line that is not of that form. With format.json the line is a JSON object, and "steps" is a
// command too. Each line starts from fresh working numbers. True when the line's command
// answered, false for an error line.
bool ProcessLine(std::string_view line, const Format& format, std::string& out);

// Reads lines from in_fd until its end and writes one output line per input line to out_fd,
// each answer out before the next wait for input. A line ends in LF or CR LF; the last one also
// in a CR or in nothing. Returns 0 when every line answered, 1 when some line's answer is an
// error or reading or writing failed (which it says on stderr, and stops).
int RunBatch(int in_fd, int out_fd, const Format& format);

// The whole tool: exit code 0 on success, 1 on a command error or an I/O failure, 2 on a usage
// error. locale_separator is asked only when no --decimal-separator is given.
int Main(int argc, const char* const* argv, char (*locale_separator)());

} // namespace cli
