// SPDX-License-Identifier: MIT
// The application's hooks on the page. A page cannot block: the event loop is the browser's own,
// so RunEventLoop shows the window and lets main return, the runtime staying for the page's loop,
// and the program's end comes as a posted event, which ends it as Halt does (the exit code is 0
// whenever the loop ran); the error
// box is a modal dialog that stays up after ShowErrorBox returns, with the page behind it out of
// reach until it is dismissed.
#include "forms/backend.h"
#include "forms/dispatch.h"
#include "forms/messages.h"
#include "forms/tapplication.h"
#include "forms/tform.h"
#include "forms/web/page.h"
#include "forms/web/tformwindow.h"
#include "rtl/localesep.h"

#include <emscripten.h>
#include <emscripten/emmalloc.h>

#include <cstddef>

namespace forms::backend {

namespace {

// Intl's first number format holds a page back by about as long as the rest of its start, so
// the symbol is read once the form is on the screen, or before the first thing the user does if
// that comes first; until then no command can have run, and the point stands in for it.
bool separator_waits = true;

} // namespace

// The program module's path on its server, decoded: "/apps/GCD.js".
std::string ExecutablePath()
{
    return web::PageString(nodnok_page_script_path());
}

std::string_view PathSeparators()
{
    return "/";
}

std::string TitleCase(std::string_view base)
{
    if (base.empty())
        return {};
    // The first character whole, in UTF-8; the rest lower-cased by the page's own rules.
    std::size_t first = 1;
    while (first < base.size() && (static_cast<unsigned char>(base[first]) & 0xC0) == 0x80)
        ++first;
    return std::string(base.substr(0, first))
           + web::PageString(nodnok_page_lower(std::string(base.substr(first)).c_str()));
}

void CreateApplication(const std::string& /*title*/)
{
}

void Start(const std::string& /*title*/)
{
    separator_waits = true;
}

char DecimalSeparator()
{
    return separator_waits ? '.' : rtl::LocaleDecimalSeparator();
}

bool RunEventLoop(TFormWindow& main)
{
    ShowWindow(main);
    // The locale's symbol waits for the first frame (DecimalSeparator above).
    nodnok_page_idle(static_cast<int>(web::PageEvent::StartIdle));
    // The page's own loop runs the program from here on, with the runtime kept when main returns
    // (returning costs nothing; emscripten_exit_with_live_runtime's throw through every frame
    // took a millisecond of the start); the program ends with a posted event.
    return false;
}

void QuitEventLoop()
{
    nodnok_page_later(static_cast<int>(web::PageEvent::EndProgram));
}

void EndProgram()
{
    nodnok_page_end();
}

bool ShowErrorBox(TFormWindow* /*owner*/, const std::string& caption, const ErrorBoxDisplay& text)
{
    // The page has one window: the box is modal over it whoever owns it. The browser honours the
    // isolate marks as the desktop's text drawing does; the parts go as they are, joined there.
    // A page cannot wait: the box stays up, and says when it is dismissed (nodnok_page_box_closed).
    nodnok_page_box(caption.c_str(), text.before.c_str(), text.Isolates() ? text.isolated.c_str() : nullptr,
                    text.after.c_str(), kOkButton);
    return false;
}

TFormWindow* ActiveWindow()
{
    TForm* form = Application->MainForm();
    return form != nullptr && IsShown(form->Window()) ? &form->Window() : nullptr;
}

TControl* FocusedControl()
{
    TForm* form = Application->MainForm();
    web::PageControl* control = form == nullptr ? nullptr : form->Window().Find(nodnok_page_focused());
    return control == nullptr ? nullptr : &control->Control();
}

void Focus(TControl& control)
{
    if (auto* page = dynamic_cast<web::PageControl*>(&control))
        nodnok_page_focus(page->Id());
}

void SelectAll(TEdit& edit)
{
    if (auto* page = dynamic_cast<web::PageControl*>(&edit))
        nodnok_page_select_all(page->Id());
}

void ShowPressed(TBitBtn& button, bool down)
{
    if (auto* page = dynamic_cast<web::PageControl*>(&button))
        nodnok_page_pressed(page->Id(), down ? 1 : 0);
}

void Reactivate(TFormWindow& /*window*/, TControl* focused)
{
    // The box has gone: the page is active again by itself.
    if (focused != nullptr)
        Focus(*focused);
}

void SetClipboardText(std::string_view text)
{
    nodnok_page_clipboard(std::string(text).c_str());
}

} // namespace forms::backend

namespace forms::web {

void BeforeUserEvent()
{
    if (!backend::separator_waits)
        return;
    backend::separator_waits = false;
    Application->LocaleChanged();
}

void ApplicationEvent(PageEvent event)
{
    switch (event) {
    case PageEvent::LanguageChange:
        Application->LocaleChanged();
        break;
    case PageEvent::EndProgram:
        Application->Halt();
        break;
    case PageEvent::StartIdle:
        BeforeUserEvent();
        break;
    default:
        break;
    }
}

} // namespace forms::web

// The note the page shows where the program has ended, for its exit code, and its button: the
// framework's texts, asked for once the program has ended.
extern "C" EMSCRIPTEN_KEEPALIVE const char* nodnok_page_end_note(int code)
{
    static std::string note;
    note = forms::EndNote(code);
    return note.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* nodnok_page_start_again()
{
    return forms::kStartAgain;
}

// The bytes of the program's heap in use: what the page's memory benchmark (bench/web) reads
// before a long paste and after its box is closed. (The module's memory itself only ever grows:
// WebAssembly gives none back.)
extern "C" EMSCRIPTEN_KEEPALIVE std::size_t nodnok_page_heap_in_use()
{
    return emmalloc_dynamic_heap_size() - emmalloc_free_dynamic_memory();
}
