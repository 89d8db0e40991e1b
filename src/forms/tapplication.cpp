// SPDX-License-Identifier: MIT
// What the application object is on every backend: its forms, the failed start and the handlers'
// dispatch.
#include "forms/tapplication.h"

#include "forms/dispatch.h"
#include "forms/tform.h"

namespace forms {

void TApplication::AddForm(TForm* form)
{
    forms_.emplace_back(form);
    if (main_form_ == nullptr)
        main_form_ = form;
}

void TApplication::StartupFailed(std::exception_ptr error) noexcept
{
    exit_code_ = 1;
    terminated_ = true;
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            ShowStartupBox(ErrorBoxText(failure));
        } catch (...) {
            ShowStartupBox("The main window could not be created.");
        }
    } catch (...) {
        // Even the box failed (no memory left for its text): the exit code still says so.
    }
}

} // namespace forms
