// SPDX-License-Identifier: MIT
// The application object on the page: the title from the program module's file name, the
// error box as a modal dialog, and the program's end, after which the page says so.
#include "forms/tapplication.h"

#include "forms/dispatch.h"
#include "forms/locale/localesep.h"
#include "forms/tform.h"
#include "forms/title.h"
#include "forms/web/page.h"
#include "forms/web/tformwindow.h"

#include <emscripten.h>

namespace forms {

namespace {

TApplication the_application;

void ToErrorBox(const std::exception& error)
{
    Application->ShowException(error);
}

// The title rule over the module's file name: "/apps/GCD.js" -> "Gcd".
std::string TitleFromScript()
{
    const std::string path = web::PageString(nodnok_page_script_path());
    const std::string base(TitleBase(path, "/"));
    if (base.empty())
        return {};
    // The first character whole, in UTF-8; the rest lower-cased by the page's own rules.
    std::size_t first = 1;
    while (first < base.size() && (static_cast<unsigned char>(base[first]) & 0xC0) == 0x80)
        ++first;
    return base.substr(0, first) + web::PageString(nodnok_page_lower(base.substr(first).c_str()));
}

} // namespace

TApplication* const Application = &the_application;

struct TApplication::Platform {
    static void EndProgram(TApplication& app)
    {
        while (!app.forms_.empty())
            app.forms_.pop_back();
        app.main_form_ = nullptr;
        const int code = app.exit_code_;
        nodnok_page_end(code);
    }
    static void ReadDecimalSeparator(TApplication& app)
    {
        app.decimal_separator_ = LocaleDecimalSeparator();
        app.platform_->separator_read = true;
    }
    static void ReadSeparatorOnce(TApplication& app)
    {
        if (!app.platform_->separator_read)
            ReadDecimalSeparator(app);
    }
    bool started = false;
    bool separator_read = false;
};

namespace web {

void ApplicationEvent(PageEvent event)
{
    auto& app = *Application;
    switch (event) {
    case PageEvent::LanguageChange:
        TApplication::Platform::ReadDecimalSeparator(app);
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
    title_ = TitleFromScript();
}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    if (platform_->started)
        return;
    platform_->started = true;
    SetErrorSink(ToErrorBox);
    // Read once the form is on the screen (PageEvent::StartIdle), or before the first thing the
    // user does if that comes first: Intl's first number format would hold the window back.
}

void TApplication::ShowStartupBox(const std::string& text)
{
    nodnok_page_box("Application Error", text.c_str(), 1);
}

int TApplication::Run()
{
    if (terminated_ || main_form_ == nullptr) {
        const int code = exit_code_;
        Platform::EndProgram(*this);
        return code;
    }
    main_form_->Window().Show();
    nodnok_page_idle(static_cast<int>(web::PageEvent::StartIdle));
    // The page's own loop runs the program from here on; main does not return, and the program
    // ends when the main form closes (Terminate).
    emscripten_exit_with_live_runtime();
}

void TApplication::Terminate()
{
    if (terminated_)
        return;
    terminated_ = true;
    // After the event being handled, as a posted quit would be.
    nodnok_page_later(static_cast<int>(web::PageEvent::EndProgram));
}

void TApplication::ShowException(const std::exception& error)
{
    // The page restores the focus to the element that had it when the box goes.
    nodnok_page_box(title_.c_str(), ErrorBoxText(error).c_str(), 0);
}

} // namespace forms
