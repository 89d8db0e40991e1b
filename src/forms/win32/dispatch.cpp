// SPDX-License-Identifier: MIT
#include "forms/win32/dispatch.h"

#include <stdexcept>

namespace forms::win32 {

namespace {

// Runs event handlers behind a catch-all and passes what they throw to one process-wide sink; with
// no sink set, the error is dropped.
ErrorSink error_sink = nullptr;

void Report(const std::exception& error)
{
    if (error_sink != nullptr)
        error_sink(error);
}

} // namespace

void SetErrorSink(ErrorSink sink)
{
    error_sink = sink;
}

void RunHandler(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& error) {
        Report(error);
    } catch (...) {
        // Gives the sink a std::exception even for other thrown types.
        Report(std::runtime_error("Unknown exception"));
    }
}

} // namespace forms::win32
