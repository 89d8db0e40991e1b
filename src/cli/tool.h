// SPDX-License-Identifier: MIT
// The command-line tool over the calculation core: one command from the arguments, or a batch
// of lines from a stream, with the same results and error texts the window shows.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// One batch line "gcd|lcm<TAB>text1<TAB>text2" (without its newline) appended to out as one
// output line: the result, "error<TAB>Kind<TAB>message", or "error<TAB>usage<TAB>reason" for a
// line that is not of that form. Each line starts from fresh working numbers.
void ProcessLine(std::string_view line, char decimal_separator, std::string& out);

// Reads lines from in_fd until its end and writes one output line per input line to out_fd,
// each answer out before the next wait for input. A line ends in LF or CR LF; the last one also
// in a CR or in nothing. Returns false (after saying why on stderr) when reading or writing fails.
bool RunBatch(int in_fd, int out_fd, char decimal_separator);

// The whole tool: exit code 0 on success, 1 on a command error or an I/O failure, 2 on a usage
// error. locale_separator is asked only when no --decimal-separator is given.
int Main(int argc, const char* const* argv, char (*locale_separator)());

} // namespace cli
