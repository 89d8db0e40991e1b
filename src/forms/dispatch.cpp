// SPDX-License-Identifier: MIT
#include "forms/dispatch.h"

#include "rtl/exception.h"

#include <cstdio>
#include <stdexcept>

namespace forms {

namespace {

ErrorSink error_sink = nullptr;

void Report(const std::exception& error)
{
    if (error_sink != nullptr)
        error_sink(error);
    else
        std::fprintf(stderr, "%s\n", error.what());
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
        Report(std::runtime_error("Unknown exception"));
    }
}

std::string ErrorBoxText(const std::exception& error)
{
    const auto* own = dynamic_cast<const rtl::Exception*>(&error);
    return rtl::ErrorBoxText(own != nullptr ? own->Message() : std::string(error.what()));
}

} // namespace forms
