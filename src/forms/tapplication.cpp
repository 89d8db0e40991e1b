// SPDX-License-Identifier: MIT
// What the application object is on every backend: the title, the start, the loop's end, the
// error box's text, caption, owner and the focus after it, the failed start and the program's
// end with its exit code. The backend only carries each out (forms/backend.h).
#include "forms/tapplication.h"

#include "forms/backend.h"
#include "forms/dispatch.h"
#include "forms/interaction.h"
#include "forms/tform.h"
#include "forms/title.h"

#include <cstdlib>

namespace forms {

namespace {

TApplication the_application;

void ToErrorBox(const std::exception& error)
{
    Application->ShowException(error);
}

// The close action is to hide, but the main form's close is the program's end: the application
// terminates, and the window stays until then.
void CloseForm(TForm& form)
{
    if (Application->MainForm() == &form)
        Application->Terminate();
    else
        backend::HideWindow(form.Window());
}

} // namespace

TApplication* const Application = &the_application;

std::string TitleFromPath(std::string_view path)
{
    const std::string_view base = TitleBase(path, backend::PathSeparators());
    return base.empty() ? std::string() : backend::TitleCase(base);
}

TApplication::TApplication() : title_(TitleFromPath(backend::ExecutablePath()))
{
    SetErrorSink(ToErrorBox);
    TForm::close_rule_ = CloseForm;
    backend::CreateApplication(title_);
}

TApplication::~TApplication()
{
    EndProgram();
}

void TApplication::Initialize()
{
    if (started_)
        return;
    started_ = true;
    backend::Start(title_);
    decimal_separator_ = backend::DecimalSeparator();
}

void TApplication::LocaleChanged()
{
    decimal_separator_ = backend::DecimalSeparator();
}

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
        const char* caption = "Application Error";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            backend::ShowErrorBox(nullptr, caption, ErrorBoxDisplayOf(failure));
        } catch (...) {
            backend::ShowErrorBox(nullptr, caption, {"The main window could not be created.", {}, {}});
        }
    } catch (...) {
        // Even the box failed (no memory left for its text): the exit code still says so.
    }
}

int TApplication::Run()
{
    if (!terminated_ && main_form_ != nullptr && !backend::RunEventLoop(main_form_->Window()))
        return exit_code_; // the loop goes on after main, and ends the program itself
    const int code = exit_code_;
    EndProgram();
    return code;
}

void TApplication::Terminate()
{
    terminated_ = true;
    backend::QuitEventLoop();
}

void TApplication::Halt()
{
    EndProgram();
    std::_Exit(0);
}

void TApplication::EndProgram()
{
    for (const auto& form : forms_)
        backend::HideWindow(form->Window());
    while (!forms_.empty())
        forms_.pop_back();
    main_form_ = nullptr;
    terminated_ = false;
    exit_code_ = 0;
    if (started_)
        backend::EndProgram();
    started_ = false;
}

void TApplication::ShowException(const std::exception& error)
{
    // The box's owner is the active window, else the main form; the interaction layer gives the
    // window and the focus it had back when the box goes.
    TFormWindow* owner = backend::ActiveWindow();
    if (owner == nullptr && main_form_ != nullptr)
        owner = &main_form_->Window();
    input::ShowErrorBox(owner, title_, ErrorBoxDisplayOf(error));
}

} // namespace forms
