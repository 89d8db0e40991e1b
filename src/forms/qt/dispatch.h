// SPDX-License-Identifier: MIT
// The one way an event handler of the program's own code is run from Qt's event delivery.
#pragma once

#include <exception>
#include <functional>

namespace forms {

// Runs one handler. Nothing may escape into Qt's event delivery, so an error goes to the error
// sink, which the application sets to its error box; the event loop goes on with the next event.
void RunHandler(const std::function<void()>& handler) noexcept;

using ErrorSink = void (*)(const std::exception& error);
void SetErrorSink(ErrorSink sink);

} // namespace forms
