// SPDX-License-Identifier: MIT
// The rules of the window's input, once for every backend: which key moves the focus, presses or
// closes, what the pointer presses, where a context request goes and its menu opens, where the
// focus goes on entry, after a menu and after the error box, and when a result is announced.
#include "forms/interaction.h"

#include "forms/backend.h"
#include "forms/tform.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <variant>

namespace forms {

namespace {

struct Button {
    TBitBtn* control = nullptr;
    char32_t mnemonic = 0; // lower case; 0: none
    bool closes_window = false;
};

// What the layer keeps of one form's window.
struct Window {
    TForm* form = nullptr;
    TFormWindow* window = nullptr;
    std::vector<TControl*> controls;
    std::vector<TControl*> tab_order;
    std::vector<Button> buttons;
    std::vector<const TLabel*> silent; // labels the model says announce nothing
    TControl* remembered = nullptr;    // the focus to give back on activation
    TControl* menu_return = nullptr;   // the focus to give back when the open menu closes
    TBitBtn* held_by_key = nullptr;    // Space is down on it
    TBitBtn* held_by_pointer = nullptr;
    bool activated = false;

    bool Has(const TControl* control) const
    {
        return control != nullptr && std::find(controls.begin(), controls.end(), control) != controls.end();
    }
    const Button* ButtonOf(const TControl* control) const
    {
        for (const Button& button : buttons)
            if (button.control == control)
                return &button;
        return nullptr;
    }
};

struct PendingBox {
    TFormWindow* owner;
    std::string caption;
    ErrorBoxDisplay text;
};

struct Layer {
    std::vector<std::unique_ptr<Window>> windows;
    // The error box up, and the focus to give back once it goes.
    bool box_up = false;
    TFormWindow* box_owner = nullptr;
    TControl* focus_before_box = nullptr;
    std::deque<PendingBox> waiting_boxes;
    int boxes_shown = 0;
    // The command being run, and the result boxes it set.
    int command_depth = 0;
    std::vector<TLabel*> set_by_command;
    input::MenuPlace menu_place;
};

Layer& TheLayer()
{
    static Layer layer;
    return layer;
}

Window* Find(const TFormWindow& window)
{
    for (const auto& w : TheLayer().windows)
        if (w->window == &window)
            return w.get();
    return nullptr;
}

Window* WindowOf(const TControl& control)
{
    for (const auto& w : TheLayer().windows)
        if (w->Has(&control))
            return w.get();
    return nullptr;
}

// The control of w that has the focus; null if none of its controls has.
TControl* FocusedIn(const Window& w)
{
    TControl* focused = backend::FocusedControl();
    return w.Has(focused) ? focused : nullptr;
}

// The focus moved where the layer decided, and remembered for the window's next activation
// whether or not the platform reports it (a window not active yet may not).
void FocusOn(Window& w, TControl& control)
{
    w.remembered = &control;
    backend::Focus(control);
}

// Entering a control by the keyboard: an edit is entered with its whole text selected.
void EnterByKeyboard(Window& w, TControl& control)
{
    FocusOn(w, control);
    if (auto* edit = dynamic_cast<TEdit*>(&control))
        backend::SelectAll(*edit);
}

// Tab, Shift+Tab and the arrows on a button: the next control of the tab order, round the end.
void Move(Window& w, int step)
{
    const auto count = static_cast<std::ptrdiff_t>(w.tab_order.size());
    if (count == 0)
        return;
    const TControl* focused = FocusedIn(w);
    const auto found = std::find(w.tab_order.begin(), w.tab_order.end(), focused);
    std::ptrdiff_t next = 0;
    if (found == w.tab_order.end())
        next = step > 0 ? 0 : count - 1;
    else
        next = ((found - w.tab_order.begin()) + step + count) % count;
    EnterByKeyboard(w, *w.tab_order[static_cast<std::size_t>(next)]);
}

// A press of a button by any means: its command, then, for a Close button, its own form's close.
// Nothing is pressed while the error box is up: a second command then would make a second box.
// A command that succeeds announces the result boxes it set.
void Press(Window& w, const Button& button)
{
    Layer& layer = TheLayer();
    if (layer.box_up)
        return;
    const int boxes_before = layer.boxes_shown;
    if (layer.command_depth++ == 0)
        layer.set_by_command.clear();
    if (button.control->OnClick)
        button.control->OnClick(button.control);
    if (--layer.command_depth == 0) {
        std::vector<TLabel*> set = std::move(layer.set_by_command);
        layer.set_by_command.clear();
        if (layer.boxes_shown == boxes_before)
            for (TLabel* label : set)
                label->Announce();
    }
    if (button.closes_window)
        w.form->Close();
}

// An accelerator: the letter or digit of the physical key where the accelerator is one of those,
// else the character the layout types.
const Button* ButtonFor(const Window& w, const input::KeyEvent& key)
{
    for (const Button& button : w.buttons) {
        if (button.mnemonic == 0)
            continue;
        const bool ascii = button.mnemonic < 0x80;
        if (ascii ? key.physical != 0 && char32_t(static_cast<unsigned char>(key.physical)) == button.mnemonic
                  : key.typed != 0 && model::MnemonicCase(key.typed) == button.mnemonic)
            return &button;
    }
    return nullptr;
}

// The request from the keyboard on focused: to the control its KeyboardPopupTarget names, whose
// menu opens under it; else to its own, at the pointer's place being no place of it, under it too.
bool KeyboardMenu(Window& w, TControl* focused)
{
    if (focused == nullptr)
        return false;
    TControl* target = focused->KeyboardPopupTarget != nullptr ? focused->KeyboardPopupTarget : focused;
    if (!target->OnContextPopup)
        return false;
    Layer& layer = TheLayer();
    w.menu_return = focused;
    layer.menu_place = {target};
    RunHandler([target] { target->OnContextPopup(target); });
    layer.menu_place = {};
    return true;
}

bool Plain(const input::Modifiers& m)
{
    return !m.shift && !m.ctrl && !m.alt && !m.meta;
}

} // namespace

void TLabel::SetCaption(std::string_view text)
{
    const bool changed = Caption() != text;
    if (changed)
        ShowCaption(text);
    Layer& layer = TheLayer();
    const Window* w = WindowOf(*this);
    if (w != nullptr && std::find(w->silent.begin(), w->silent.end(), this) != w->silent.end())
        return;
    if (layer.command_depth > 0) {
        if (std::find(layer.set_by_command.begin(), layer.set_by_command.end(), this) == layer.set_by_command.end())
            layer.set_by_command.push_back(this);
    } else if (changed) {
        Announce();
    }
}

namespace input {

void Attach(TForm& form, TFormWindow& window, const model::Form& model, const std::vector<TControl*>& controls)
{
    auto w = std::make_unique<Window>();
    w->form = &form;
    w->window = &window;
    w->controls = controls;
    for (const std::size_t index : model.tab_order)
        w->tab_order.push_back(controls[index]);
    for (std::size_t i = 0; i < model.controls.size(); ++i) {
        if (const auto* button = std::get_if<model::BitBtn>(&model.controls[i]))
            w->buttons.push_back(
                {dynamic_cast<TBitBtn*>(controls[i]), button->caption.mnemonic, button->closes_window});
        else if (const auto* label = std::get_if<model::Label>(&model.controls[i]); label && !label->announces_changes)
            w->silent.push_back(dynamic_cast<TLabel*>(controls[i]));
    }
    Detach(window);
    TheLayer().windows.push_back(std::move(w));
}

void Detach(TFormWindow& window)
{
    Layer& layer = TheLayer();
    if (layer.box_owner == &window)
        layer.box_owner = nullptr;
    std::erase_if(layer.windows, [&](const auto& w) { return w->window == &window; });
    std::erase_if(layer.waiting_boxes, [&](const PendingBox& box) { return box.owner == &window; });
}

bool KeyDown(TFormWindow& window, const KeyEvent& key)
{
    Window* w = Find(window);
    if (w == nullptr)
        return false;
    if (TheLayer().box_up)
        return true;
    const Modifiers& m = key.modifiers;
    if (m.meta)
        return false;
    TControl* focused = FocusedIn(*w);
    const Button* on_button = w->ButtonOf(focused);
    switch (key.key) {
    case Key::Tab:
        if (m.ctrl || m.alt)
            return false;
        Move(*w, m.shift ? -1 : 1);
        return true;
    case Key::Menu:
        return Plain(m) && KeyboardMenu(*w, focused);
    case Key::F10:
        return m.shift && !m.ctrl && !m.alt && KeyboardMenu(*w, focused);
    case Key::F4:
        if (!m.alt || m.ctrl || m.shift)
            return false;
        w->form->Close();
        return true;
    case Key::Left:
    case Key::Up:
    case Key::Right:
    case Key::Down:
        if (on_button == nullptr || !Plain(m))
            return false;
        Move(*w, key.key == Key::Right || key.key == Key::Down ? 1 : -1);
        return true;
    case Key::Enter:
        // No button is a default button: Enter presses only the focused one, and in an edit does
        // nothing at all.
        if (on_button != nullptr && Plain(m))
            Press(*w, *on_button);
        return true;
    case Key::Escape:
        // No button is a cancel button.
        return true;
    case Key::Space:
        if (on_button == nullptr || !Plain(m))
            return false;
        if (!key.repeat && w->held_by_key == nullptr) {
            w->held_by_key = on_button->control;
            backend::ShowPressed(*on_button->control, true);
        }
        return true;
    case Key::Character: {
        if (m.ctrl && !m.alt) {
            // Ctrl+A in an edit takes its whole text.
            auto* edit = dynamic_cast<TEdit*>(focused);
            if (edit == nullptr || m.shift || key.physical != 'a')
                return false;
            backend::SelectAll(*edit);
            return true;
        }
        // Alt+letter anywhere in the window; the plain letter, with or without Shift, only on a
        // button, since an edit types it. The focus stays where it is.
        if (!(m.alt && !m.ctrl) && !(on_button != nullptr && !m.alt && !m.ctrl))
            return false;
        const Button* pressed = ButtonFor(*w, key);
        if (pressed == nullptr)
            return on_button != nullptr && !m.alt;
        Press(*w, *pressed);
        return true;
    }
    case Key::Other:
        break;
    }
    return false;
}

bool KeyUp(TFormWindow& window, const KeyEvent& key)
{
    Window* w = Find(window);
    if (w == nullptr)
        return false;
    if (key.key != Key::Space || w->held_by_key == nullptr)
        return TheLayer().box_up;
    TBitBtn* held = std::exchange(w->held_by_key, nullptr);
    backend::ShowPressed(*held, false);
    // Released where it went down: a press, unless the focus has gone meanwhile.
    const Button* button = w->ButtonOf(held);
    if (button != nullptr && FocusedIn(*w) == held)
        Press(*w, *button);
    return true;
}

bool PointerDown(TFormWindow& window, TControl* at, PointerButton button, int /*clicks*/)
{
    Window* w = Find(window);
    if (w == nullptr)
        return false;
    if (TheLayer().box_up)
        return true;
    if (button != PointerButton::Left)
        return false;
    if (const Button* pressed = w->ButtonOf(at)) {
        if (FocusedIn(*w) != at)
            FocusOn(*w, *at);
        w->held_by_pointer = pressed->control;
        backend::ShowPressed(*pressed->control, true);
        return true;
    }
    if (auto* edit = dynamic_cast<TEdit*>(at); edit != nullptr && w->Has(at)) {
        // A click places the caret, which is the edit's own: it selects nothing.
        if (FocusedIn(*w) != at)
            FocusOn(*w, *at);
        return false;
    }
    // The background, the prompt, a result box: the focus stays where it was.
    TControl* keep = FocusedIn(*w);
    if (keep == nullptr)
        keep = w->remembered;
    if (keep != nullptr && w->Has(keep))
        FocusOn(*w, *keep);
    return true;
}

bool PointerUp(TFormWindow& window, TControl* at, PointerButton button, int /*clicks*/)
{
    Window* w = Find(window);
    if (w == nullptr || button != PointerButton::Left || w->held_by_pointer == nullptr)
        return false;
    TBitBtn* held = std::exchange(w->held_by_pointer, nullptr);
    backend::ShowPressed(*held, false);
    if (at == held)
        if (const Button* pressed = w->ButtonOf(held))
            Press(*w, *pressed);
    return true;
}

bool Invoke(TControl& control)
{
    Window* w = WindowOf(control);
    if (w == nullptr)
        return false;
    const Button* button = w->ButtonOf(&control);
    if (button == nullptr)
        return false;
    Press(*w, *button);
    return true;
}

bool ContextRequest(TFormWindow& window, TControl* at, ContextSource source)
{
    Window* w = Find(window);
    if (w == nullptr)
        return false;
    if (TheLayer().box_up)
        return true;
    if (source == ContextSource::Keyboard)
        return KeyboardMenu(*w, FocusedIn(*w));
    // The pointer asks for the menu of the control under it, never for its keyboard target's.
    if (at == nullptr || !w->Has(at) || !at->OnContextPopup)
        return false;
    w->menu_return = FocusedIn(*w);
    TheLayer().menu_place = {};
    RunHandler([at] { at->OnContextPopup(at); });
    return true;
}

void MenuClosed(TFormWindow& window)
{
    Window* w = Find(window);
    if (w == nullptr)
        return;
    TControl* back = std::exchange(w->menu_return, nullptr);
    if (back == nullptr)
        back = w->remembered;
    if (back != nullptr && w->Has(back) && backend::IsShown(window) && !TheLayer().box_up)
        FocusOn(*w, *back);
}

MenuPlace CurrentMenuPlace()
{
    return TheLayer().menu_place;
}

void FocusGained(TFormWindow& window, TControl& control)
{
    Window* w = Find(window);
    if (w != nullptr && w->Has(&control))
        w->remembered = &control;
}

void FocusLost(TFormWindow& window)
{
    // The control that had it stays remembered for the window's next activation.
    Window* w = Find(window);
    if (w != nullptr && w->held_by_key != nullptr)
        backend::ShowPressed(*std::exchange(w->held_by_key, nullptr), false);
}

void Activated(TFormWindow& window)
{
    Window* w = Find(window);
    if (w == nullptr || TheLayer().box_up)
        return;
    const bool first = !w->activated;
    w->activated = true;
    if (!first && w->remembered != nullptr && w->Has(w->remembered)) {
        if (FocusedIn(*w) != w->remembered)
            FocusOn(*w, *w->remembered);
        return;
    }
    if (FocusedIn(*w) == nullptr && !w->tab_order.empty())
        EnterByKeyboard(*w, *w->tab_order.front());
}

bool ErrorBoxUp()
{
    return TheLayer().box_up;
}

void ShowErrorBox(TFormWindow* owner, const std::string& caption, const ErrorBoxDisplay& text)
{
    Layer& layer = TheLayer();
    if (layer.box_up) {
        layer.waiting_boxes.push_back({owner, caption, text});
        return;
    }
    // Read before the box takes the focus away; where the platform has it nowhere just then (on
    // its way back to the window after another box), the control the window had it on last.
    layer.focus_before_box = backend::FocusedControl();
    if (layer.focus_before_box == nullptr && owner != nullptr)
        if (const Window* w = Find(*owner))
            layer.focus_before_box = w->remembered;
    layer.box_owner = owner;
    layer.box_up = true;
    ++layer.boxes_shown;
    if (backend::ShowErrorBox(owner, caption, text))
        ErrorBoxClosed();
}

void ErrorBoxClosed()
{
    Layer& layer = TheLayer();
    if (!layer.box_up)
        return;
    layer.box_up = false;
    TFormWindow* owner = std::exchange(layer.box_owner, nullptr);
    TControl* focused = std::exchange(layer.focus_before_box, nullptr);
    if (owner != nullptr && backend::IsShown(*owner)) {
        // The control read before the box is the one the window gets back, whatever the platform
        // did with the focus meanwhile.
        Window* w = Find(*owner);
        if (w == nullptr || !w->Has(focused))
            focused = nullptr;
        if (w != nullptr)
            w->remembered = focused;
        backend::Reactivate(*owner, focused);
    }
    if (!layer.waiting_boxes.empty()) {
        PendingBox next = std::move(layer.waiting_boxes.front());
        layer.waiting_boxes.pop_front();
        ShowErrorBox(next.owner, next.caption, next.text);
    }
}

} // namespace input

} // namespace forms
