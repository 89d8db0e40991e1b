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

} // namespace forms
