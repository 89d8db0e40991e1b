// SPDX-License-Identifier: MIT
// The controls as page elements, and what the page hands back to them.
#include "forms/dispatch.h"
#include "forms/tapplication.h"
#include "forms/tform.h"
#include "forms/web/page.h"
#include "forms/web/tformwindow.h"

#include <emscripten.h>

#include <cstdlib>

namespace forms {

namespace web {

namespace {

// The menu on show: its items wait for the page to say which one was chosen.
struct OpenMenu {
    int id = 0;
    std::vector<TMenuItem> items;
};
OpenMenu open_menu;

PageControl* FindOnPage(int id)
{
    TForm* form = Application->MainForm();
    return form == nullptr ? nullptr : form->Window().Find(id);
}

} // namespace

std::string PageString(char* bytes)
{
    std::string text = bytes == nullptr ? std::string() : std::string(bytes);
    std::free(bytes);
    return text;
}

void PageControl::ShowMenu(std::vector<TMenuItem> items)
{
    std::vector<const char*> captions;
    std::vector<std::uint8_t> enabled;
    for (const TMenuItem& item : items) {
        captions.push_back(item.Caption.c_str());
        enabled.push_back(item.Enabled ? 1 : 0);
    }
    nodnok_page_menu(id_, captions.data(), enabled.data(), static_cast<int>(items.size()));
    open_menu = {id_, std::move(items)};
}

std::string PageEdit::Text() const
{
    // Written by the page straight into the string: a pasted text of many megabytes is copied
    // once on its way in.
    std::string text(static_cast<std::size_t>(nodnok_page_text_length(Id())), '\0');
    nodnok_page_text_into(Id(), text.data(), static_cast<int>(text.size()) + 1);
    return text;
}

model::ButtonFace PageBitBtn::Face(int width, int height, model::Size caption, int unit, bool pressed) const
{
    return model::LayOutButtonFace({0, 0, width, height}, {cell_.width * unit, cell_.height * unit}, caption, layout_,
                                   pressed, unit);
}

void PageLabel::ShowCaption(std::string_view text)
{
    caption_ = std::string(text);
    nodnok_page_set_caption(Id(), caption_.c_str());
}

void PageLabel::Announce()
{
    // The live region announces a new caption by itself; the same caption again is not heard.
}

void PageLabel::SetHint(std::string_view text)
{
    nodnok_page_set_hint(Id(), std::string(text).c_str());
}

} // namespace web

} // namespace forms

using forms::web::PageEvent;

// What the user did on the page, one event at a time, each in the application's dispatch.
extern "C" EMSCRIPTEN_KEEPALIVE void nodnok_page_event(int id, int kind)
{
    forms::web::BeforeUserEvent();
    switch (static_cast<PageEvent>(kind)) {
    case PageEvent::Click:
        if (auto* button = dynamic_cast<forms::web::PageBitBtn*>(forms::web::FindOnPage(id))) {
            if (button->OnClick)
                button->OnClick(button);
            if (button->ClosesWindow())
                if (forms::TForm* form = forms::Application->MainForm())
                    form->Close();
        }
        break;
    case PageEvent::ContextMenu:
        if (auto* control = forms::web::FindOnPage(id)) {
            forms::TControl& target = control->Control();
            if (target.OnContextPopup)
                forms::RunHandler([&] { target.OnContextPopup(&target); });
        }
        break;
    case PageEvent::LanguageChange:
    case PageEvent::EndProgram:
    case PageEvent::StartIdle:
        forms::web::ApplicationEvent(static_cast<PageEvent>(kind));
        break;
    }
}

// Where the page puts a button's glyph and caption, normal and pressed: eight numbers (glyph x
// and y, caption x and y, then the same pressed) in the units the page measured in; null for
// an id that is not a button's.
extern "C" EMSCRIPTEN_KEEPALIVE const int* nodnok_page_button_face(int id, int width, int height, int caption_width,
                                                                   int caption_height, int unit)
{
    static int at[8];
    auto* button = dynamic_cast<forms::web::PageBitBtn*>(forms::web::FindOnPage(id));
    if (button == nullptr)
        return nullptr;
    for (const bool pressed : {false, true}) {
        const forms::model::ButtonFace face =
            button->Face(width, height, {caption_width, caption_height}, unit, pressed);
        int* out = at + (pressed ? 4 : 0);
        out[0] = face.glyph.x;
        out[1] = face.glyph.y;
        out[2] = face.caption.x;
        out[3] = face.caption.y;
    }
    return at;
}

extern "C" EMSCRIPTEN_KEEPALIVE void nodnok_page_menu_chosen(int id, int index)
{
    using forms::web::open_menu;
    if (id != open_menu.id || index < 0 || static_cast<std::size_t>(index) >= open_menu.items.size())
        return;
    const std::function<void()> chosen = open_menu.items[static_cast<std::size_t>(index)].OnClick;
    open_menu = {};
    if (chosen)
        forms::RunHandler(chosen);
}
