// SPDX-License-Identifier: MIT
// The one way an event handler of the program's own code is run from a window procedure.
#pragma once

#include <exception>
#include <functional>

namespace forms::win32 {

// Runs one handler. Nothing may unwind through the system's frames, so an error goes to the
// error sink, which the application sets to its error box; the loop goes on with the next message.
void RunHandler(const std::function<void()>& handler) noexcept;

using ErrorSink = void (*)(const std::exception& error);
void SetErrorSink(ErrorSink sink);

} // namespace forms::win32
