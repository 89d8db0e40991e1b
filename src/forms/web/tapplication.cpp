// SPDX-License-Identifier: MIT
// The application object on the page, over the hooks of application.cpp: the title from the
// program module's file name, the error box, the program's end after which the page says so.
#include "forms/tapplication.h"

#include "forms/backend.h"
#include "forms/dispatch.h"
#include "forms/tform.h"
#include "forms/title.h"
#include "forms/web/page.h"
#include "forms/web/tformwindow.h"

namespace forms {

namespace {

TApplication the_application;

void ToErrorBox(const std::exception& error)
{
    Application->ShowException(error);
}

} // namespace

TApplication* const Application = &the_application;

struct TApplication::Platform {
    static void EndProgram(TApplication& app)
    {
        for (const auto& form : app.forms_)
            backend::HideWindow(form->Window());
        while (!app.forms_.empty())
            app.forms_.pop_back();
        app.main_form_ = nullptr;
        backend::EndProgram();
    }
    // Intl's first number format holds a page back by about as long as the rest of its start, so
    // the symbol is read once the form is on the screen, or before the first thing the user does
    // if that comes first: the program reads it only when a command runs.
    static void ReadSeparatorOnce(TApplication& app)
    {
        if (app.platform_->separator_read)
            return;
        app.platform_->separator_read = true;
        app.decimal_separator_ = backend::DecimalSeparator();
    }
    static void ReadSeparatorAgain(TApplication& app)
    {
        app.platform_->separator_read = false;
        ReadSeparatorOnce(app);
    }
    bool started = false;
    bool separator_read = false;
};

namespace web {

void ApplicationEvent(PageEvent event)
{
    TApplication& app = *Application;
    switch (event) {
    case PageEvent::LanguageChange:
        TApplication::Platform::ReadSeparatorAgain(app);
        break;
    case PageEvent::EndProgram:
        TApplication::Platform::EndProgram(app);
        break;
    case PageEvent::StartIdle:
        TApplication::Platform::ReadSeparatorOnce(app);
        break;
    default:
        break;
    }
}

void BeforeUserEvent()
{
    TApplication::Platform::ReadSeparatorOnce(*Application);
}

} // namespace web

TApplication::TApplication() : platform_(std::make_unique<Platform>())
{
    const std::string path = backend::ExecutablePath();
    const std::string_view base = TitleBase(path, backend::PathSeparators());
    title_ = base.empty() ? std::string() : backend::TitleCase(base);
}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    if (platform_->started)
        return;
    platform_->started = true;
    SetErrorSink(ToErrorBox);
}

void TApplication::ShowStartupBox(const std::string& text)
{
    backend::ShowErrorBox(nullptr, "Application Error", text);
}

int TApplication::Run()
{
    if (terminated_ || main_form_ == nullptr) {
        const int code = exit_code_;
        Platform::EndProgram(*this);
        return code;
    }
    backend::RunEventLoop(main_form_->Window());
    return exit_code_;
}

void TApplication::Terminate()
{
    if (terminated_)
        return;
    terminated_ = true;
    backend::QuitEventLoop();
}

void TApplication::ShowException(const std::exception& error)
{
    TControl* focused = backend::FocusedControl();
    backend::ShowErrorBox(backend::ActiveWindow(), title_, ErrorBoxText(error));
    if (TFormWindow* window = backend::ActiveWindow())
        backend::Reactivate(*window, focused);
}

} // namespace forms
