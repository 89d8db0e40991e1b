// SPDX-License-Identifier: MIT
#include "forms/dispatch.h"

#include "rtl/exception.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace forms {

namespace {

// Routes errors from event handlers to one replaceable sink and prepares the text that an error
// box shows. RunHandler catches whatever a handler throws and passes it to Report, which uses the
// sink set through SetErrorSink, or standard error while none is set. ErrorBoxDisplayOf splits the
// sentence from ErrorBoxText into three pieces, which Utf8DisplayText joins again with the marks
// between them.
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
        // A thrown value that is not a std::exception has no what(), so a substitute error gives
        // Report something to show.
        Report(std::runtime_error("Unknown exception"));
    }
}

std::string ErrorBoxText(const std::exception& error)
{
    const auto* own = dynamic_cast<const rtl::Exception*>(&error);
    return rtl::ErrorBoxText(own != nullptr ? own->Message() : std::string(error.what()));
}

ErrorBoxDisplay ErrorBoxDisplayOf(const std::exception& error)
{
    ErrorBoxDisplay display{ErrorBoxText(error), {}, {}};
    const auto* own = dynamic_cast<const rtl::Exception*>(&error);
    if (own == nullptr || !own->Quoted())
        return display;
    const auto [at, length] = *own->Quoted();
    const std::string_view typed = std::string_view(own->Message()).substr(at, length);
    const auto beyond_ascii = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    if (std::none_of(typed.begin(), typed.end(), beyond_ascii))
        return display;
    // The box's text is the message with at most a point after it: the span stands the same.
    // Cut in place, so a long text is copied no more than the parts need.
    display.isolated = std::string(typed);
    display.after = display.before.substr(at + length);
    display.before.resize(at);
    return display;
}

std::string Utf8DisplayText(const ErrorBoxDisplay& display)
{
    if (!display.Isolates())
        return display.before;
    // U+2068 and U+2069 in UTF-8.
    return display.before + "\xE2\x81\xA8" + display.isolated + "\xE2\x81\xA9" + display.after;
}

} // namespace forms
