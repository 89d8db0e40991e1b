// SPDX-License-Identifier: MIT
#include "forms/qt/dispatch.h"

#include <QtGlobal>

#include <stdexcept>

namespace forms {

namespace {

// Exceptions thrown by handlers end here, passed to one process-wide sink, or to Qt's critical log
// while it is null.
ErrorSink error_sink = nullptr;

void Report(const std::exception& error)
{
    if (error_sink != nullptr)
        error_sink(error);
    else
        qCritical("%s", error.what());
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
        // The sink must not throw: an exception leaving this noexcept function would terminate the
        // program.
        Report(std::runtime_error("Unknown exception"));
    }
}

} // namespace forms
