// SPDX-License-Identifier: MIT
// The controls as page elements, and what the page hands back to them.
#include "forms/dispatch.h"
#include "forms/interaction.h"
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
    // Under the control the layer names (a keyboard's request), else at the pointer.
    auto* under = dynamic_cast<PageControl*>(input::CurrentMenuPlace().under);
    nodnok_page_menu(id_, under != nullptr ? under->Id() : 0, captions.data(), enabled.data(),
                     static_cast<int>(items.size()));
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
    // Told by the page's announcer, the same caption again too: the element is no live region.
    nodnok_page_announce(Id());
}

void PageLabel::SetHint(std::string_view text)
{
    nodnok_page_set_hint(Id(), std::string(text).c_str());
}

} // namespace web

} // namespace forms

using forms::web::PageEvent;

namespace {

forms::TFormWindow* PageWindow()
{
    forms::TForm* form = forms::Application->MainForm();
    return form == nullptr ? nullptr : &form->Window();
}

forms::TControl* ControlOnPage(int id)
{
    forms::web::PageControl* control = forms::web::FindOnPage(id);
    return control == nullptr ? nullptr : &control->Control();
}

} // namespace

// The application's own events on the page: the language changed, the program's end is due, the
// start's deferred work.
extern "C" EMSCRIPTEN_KEEPALIVE void nodnok_page_event(int /*id*/, int kind)
{
    forms::web::BeforeUserEvent();
    forms::web::ApplicationEvent(static_cast<PageEvent>(kind));
}

// The user's input on the page, as the page read it from the DOM's events, handed to the
// interaction layer; each answers 1 where the layer took it (the page then prevents the browser's
// own handling), else 0.

// A key down (down 1) or up: key is the layer's input::Key, modifiers 1 Shift, 2 Ctrl, 4 Alt, 8
// Meta; physical the letter or digit of the key's place (KeyboardEvent.code), typed the code point
// the key gives (KeyboardEvent.key), 0 for none.
extern "C" EMSCRIPTEN_KEEPALIVE int nodnok_page_key(int down, int key, int modifiers, int physical, int typed,
                                                    int repeat)
{
    forms::web::BeforeUserEvent();
    forms::TFormWindow* window = PageWindow();
    if (window == nullptr)
        return 0;
    forms::input::KeyEvent event;
    event.key = static_cast<forms::input::Key>(key);
    event.modifiers = {(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0, (modifiers & 8) != 0};
    event.physical = static_cast<char>(physical);
    event.typed = static_cast<char32_t>(typed);
    event.repeat = repeat != 0;
    return (down != 0 ? forms::input::KeyDown(*window, event) : forms::input::KeyUp(*window, event)) ? 1 : 0;
}

// A mouse button down or up over the control of id (0: the form's background, or no control);
// button 0 the main one, 1 the middle, 2 the secondary; clicks as the event counts them.
extern "C" EMSCRIPTEN_KEEPALIVE int nodnok_page_pointer(int down, int id, int button, int clicks)
{
    forms::web::BeforeUserEvent();
    forms::TFormWindow* window = PageWindow();
    if (window == nullptr)
        return 0;
    const auto which = button == 2   ? forms::input::PointerButton::Right
                       : button == 1 ? forms::input::PointerButton::Middle
                                     : forms::input::PointerButton::Left;
    forms::TControl* at = ControlOnPage(id);
    const int count = clicks < 1 ? 1 : clicks;
    return (down != 0 ? forms::input::PointerDown(*window, at, which, count)
                      : forms::input::PointerUp(*window, at, which, count))
               ? 1
               : 0;
}

// A click with no pointer behind it on the control of id.
extern "C" EMSCRIPTEN_KEEPALIVE int nodnok_page_invoke(int id)
{
    forms::web::BeforeUserEvent();
    forms::TControl* control = ControlOnPage(id);
    return control != nullptr && forms::input::Invoke(*control) ? 1 : 0;
}

// The browser's context request (contextmenu) over the control of id (0: none), from the keyboard
// or the pointer; the pointer's place is where the page opens a menu that opens at the pointer.
extern "C" EMSCRIPTEN_KEEPALIVE int nodnok_page_context(int id, int keyboard)
{
    forms::web::BeforeUserEvent();
    forms::TFormWindow* window = PageWindow();
    if (window == nullptr)
        return 0;
    const auto source = keyboard != 0 ? forms::input::ContextSource::Keyboard : forms::input::ContextSource::Pointer;
    return forms::input::ContextRequest(*window, ControlOnPage(id), source) ? 1 : 0;
}

// The focus went to the control of id, or (id 0) left the form's controls.
extern "C" EMSCRIPTEN_KEEPALIVE void nodnok_page_focus_changed(int id)
{
    forms::TFormWindow* window = PageWindow();
    if (window == nullptr)
        return;
    if (forms::TControl* control = ControlOnPage(id))
        forms::input::FocusGained(*window, *control);
    else
        forms::input::FocusLost(*window);
}

// The page's window became the active one again.
extern "C" EMSCRIPTEN_KEEPALIVE void nodnok_page_activated()
{
    if (forms::TFormWindow* window = PageWindow())
        forms::input::Activated(*window);
}

// The error box has been dismissed.
extern "C" EMSCRIPTEN_KEEPALIVE void nodnok_page_box_closed()
{
    forms::input::ErrorBoxClosed();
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

// The open menu has closed: index is the item chosen, -1 for none.
extern "C" EMSCRIPTEN_KEEPALIVE void nodnok_page_menu_closed(int id, int index)
{
    using forms::web::open_menu;
    const bool known = id == open_menu.id && index >= 0 && static_cast<std::size_t>(index) < open_menu.items.size();
    const std::function<void()> chosen = known ? open_menu.items[static_cast<std::size_t>(index)].OnClick : nullptr;
    open_menu = {};
    if (forms::TFormWindow* window = PageWindow())
        forms::input::MenuClosed(*window);
    if (chosen)
        forms::RunHandler(chosen);
}
