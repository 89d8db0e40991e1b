// SPDX-License-Identifier: MIT
// The backend's hooks over plain memory, and the platform a test drives (headless.h).
#include "forms/headless/headless.h"
#include "forms/backend.h"
#include "forms/embedded.h"
#include "forms/headless/tformwindow.h"
#include "forms/messages.h"
#include "forms/tform.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <variant>

namespace forms {

namespace headless {

namespace {

// Keeps one process-wide state for a simulated window system and serves two sides from it: the
// calls a test makes as the user, and the backend hooks the interaction layer calls. A key or
// click goes to the input:: functions first, and where they return false the platform applies its
// own default, such as typing into an edit. A box or an open menu holds back ordinary keys and
// clicks until it is closed. Those input:: functions can call back into the hooks here, so state
// is updated before they are told of a change.
struct Platform {
    Record record;
    // Not owned through this list: NewWindow adds a window, and DeleteWindow takes it out and
    // frees it.
    std::vector<TFormWindow*> windows;
    TFormWindow* active = nullptr;
    TControl* focused = nullptr;
    std::optional<Box> box;
    std::optional<Menu> menu;
    TFormWindow* menu_window = nullptr;
    TFormWindow* box_owner = nullptr; // the window that was active when the box came
    std::optional<std::string> path;
    std::function<void()> session;
};

Platform& The()
{
    static Platform platform;
    return platform;
}

// Compares addresses only and does not look into control, so null or a control that is gone simply
// gives nullptr. HideWindow and Reactivate count on this.
TFormWindow* WindowOf(const TControl* control)
{
    for (TFormWindow* window : The().windows)
        for (const auto& c : window->controls_)
            if (c.get() == control)
                return window;
    return nullptr;
}

// UTF-8 by hand: a lead byte that tells the length, then six bits in each further byte. U+20AC
// takes the three-byte branch: 0xE0 | 2, 0x80 | 2, 0x80 | 0x2C, which is E2 82 AC.
std::string Encode(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::u16string Utf16(std::string_view utf8)
{
    std::u16string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto [c, size] = DecodeUtf8(utf8, at);
        at += size;
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // A surrogate pair carries the 20 bits left after taking off 0x10000, ten in each
            // half. U+1F600 leaves 0xF600, so the halves are 0xD800 + 0x3D and 0xDC00 + 0x200.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string Utf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t c = text[at];
        if (c >= 0xD800 && c < 0xDC00 && at + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[at + 1] - 0xDC00);
            ++at;
        }
        out += Encode(c);
    }
    return out;
}

// The platform's box holds a text that wraps at its width between words, within its height;
// another goes into the scrolling view, in the lines the core breaks it into.
std::vector<std::string> LongViewLines(const std::string& utf8)
{
    const std::u16string text = Utf16(utf8);
    const auto advance = [](char32_t c) { return static_cast<double>(Advance(c)); };
    const std::vector<LineSpan> wrapped = BreakLines(text, advance, kBoxTextWidth);
    // The height allows 370 pixels, so 28 lines (364) fit and 29 (377) do not.
    bool fits = static_cast<int>(wrapped.size()) * kLineHeight <= kBoxTextHeight;
    // Each line but the last must end at a newline or just after a space. Any other end means a
    // word was cut because it is wider than the box, and then even a short text goes to the
    // scrolling view.
    for (std::size_t i = 0; fits && i + 1 < wrapped.size(); ++i) {
        const LineSpan& line = wrapped[i];
        const std::size_t end = line.start + line.length;
        fits = (end < text.size() && text[end] == u'\n') || (line.length > 0 && text[end - 1] == u' ');
    }
    // An empty result means the plain box holds the text; Box::lines passes that on to the test.
    if (fits)
        return {};
    std::vector<std::string> lines;
    for (const LineSpan& line : BreakLines(text, advance, kLongViewTextWidth))
        lines.push_back(Utf8(std::u16string_view(text).substr(line.start, line.length)));
    return lines;
}

void LoseFocus()
{
    // Without a focused control this returns early and leaves the active window as it is.
    // Otherwise focused is cleared before FocusLost, so that a hook asking for the focus during
    // that call finds none, and active is cleared only after it, since the call needs the window.
    Platform& p = The();
    if (p.focused == nullptr)
        return;
    p.focused = nullptr;
    if (p.active != nullptr)
        input::FocusLost(*p.active);
    p.active = nullptr;
}

void OpenMenu(TControl& over, std::vector<TMenuItem> items)
{
    Platform& p = The();
    const input::MenuPlace place = input::CurrentMenuPlace();
    Menu menu{over.Name(), place.under != nullptr ? place.under->Name() : "", std::move(items)};
    // The record takes a copy first, because the next step moves the menu away.
    p.record.menus.push_back(menu);
    p.menu = std::move(menu);
    // Noted before the focus goes, since LoseFocus may clear the active window and CloseMenu needs
    // to know which one to make active again.
    p.menu_window = WindowOf(&over);
    // The menu takes the keyboard while it is open.
    LoseFocus();
}

void TypeInto(Edit& edit, char32_t c)
{
    // Offsets are bytes, and the two ends may stand in either order. With "abcd" selected from 1
    // to 3, a two-byte character replaces "bc" and the caret lands at 1 + 2 = 3.
    const std::size_t from = std::min(edit.selection_start_, edit.selection_end_);
    const std::size_t to = std::max(edit.selection_start_, edit.selection_end_);
    const std::string typed = Encode(c);
    edit.text_.replace(from, to - from, typed);
    edit.selection_start_ = edit.selection_end_ = from + typed.size();
}

void OwnContextMenu(TControl* control)
{
    // Only an edit has a menu of its own; the cast also turns a null control into no entry.
    if (dynamic_cast<Edit*>(control) != nullptr)
        The().record.own_menus.push_back(control->Name());
}

TFormWindow* PointerWindow(TControl* control)
{
    // A null control stands for the background and belongs to no window, so the active one takes
    // the click. The result is null if there is none either.
    TFormWindow* window = WindowOf(control);
    return window != nullptr ? window : The().active;
}

void Pointer(TControl* control, int clicks)
{
    TFormWindow* window = PointerWindow(control);
    if (window == nullptr || The().box || The().menu)
        return;
    if (!input::PointerDown(*window, control, input::PointerButton::Left, clicks)) {
        // An edit places its caret where the click was: at its end, here.
        if (auto* edit = dynamic_cast<Edit*>(control))
            edit->selection_start_ = edit->selection_end_ = edit->text_.size();
        else if (The().focused != nullptr)
            LoseFocus(); // a browser gives the focus to the page itself
    }
    // Sent whether or not the press was handled. The window was looked up at the start because
    // LoseFocus may have cleared the active one by now.
    input::PointerUp(*window, control, input::PointerButton::Left, clicks);
}

} // namespace

int Advance(char32_t c)
{
    // Asked first, so that a mark lying inside one of the wide ranges below still counts 0 and not
    // 12.
    if (IsCombiningMark(c))
        return 0;
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x3FFFD))
        return 12;
    return 6;
}

Record& Recorded()
{
    return The().record;
}

void Reset()
{
    // The windows, the active one and the focus are left alone, so a form that is already built
    // stays usable. A box or menu is dropped here without the notice that DismissBox and CloseMenu
    // give.
    Platform& p = The();
    p.record = {};
    p.box.reset();
    p.menu.reset();
    p.menu_window = nullptr;
    p.path.reset();
    p.session = nullptr;
}

void SetExecutablePath(std::string path)
{
    The().path = std::move(path);
}

void SetSession(std::function<void()> session)
{
    The().session = std::move(session);
}

void KeyDown(const input::KeyEvent& key)
{
    Platform& p = The();
    // The order of the checks decides who gets the key: the box, then the menu, then the active
    // window.
    if (p.box) {
        // The box's own keys: Enter and Esc dismiss it as they go down, Space as it comes up.
        if (key.key == input::Key::Enter || key.key == input::Key::Escape)
            DismissBox();
        return;
    }
    if (p.menu) {
        if (key.key == input::Key::Escape)
            CloseMenu();
        return;
    }
    if (p.active == nullptr)
        return;
    // True means the interaction layer used the key. Going on then would also type the character
    // of a shortcut into the edit.
    if (input::KeyDown(*p.active, key))
        return;
    if (key.key == input::Key::Menu || (key.key == input::Key::F10 && key.modifiers.shift)) {
        // The platform's own request for the focused control's menu.
        if (!input::ContextRequest(*p.active, p.focused, input::ContextSource::Keyboard))
            OwnContextMenu(p.focused);
        return;
    }
    // The focus is read only now because the call above may have moved it. No focus, or a control
    // that is not an edit, gives null and the key is dropped.
    auto* edit = dynamic_cast<Edit*>(p.focused);
    const input::Modifiers& m = key.modifiers;
    // Shift is not in this list, because it only changes which character is typed; the others make
    // the key a command.
    if (edit == nullptr || m.ctrl || m.alt || m.meta)
        return;
    if (key.key == input::Key::Character && key.typed != 0)
        TypeInto(*edit, key.typed);
    else if (key.key == input::Key::Space)
        TypeInto(*edit, U' ');
}

void KeyUp(const input::KeyEvent& key)
{
    Platform& p = The();
    if (p.box) {
        // Space acts on release, so its press leaves the box up, while Enter and Esc have already
        // closed it in KeyDown.
        if (key.key == input::Key::Space)
            DismissBox();
        return;
    }
    if (p.menu == std::nullopt && p.active != nullptr)
        input::KeyUp(*p.active, key);
}

void Stroke(const input::KeyEvent& key)
{
    // The two halves look at the state separately. If the press closes a box or a menu, the
    // release no longer finds it and goes to the active window, if there is one.
    KeyDown(key);
    KeyUp(key);
}

void QueuedStroke(const input::KeyEvent& key)
{
    Platform& p = The();
    // Showing a box may clear the active window, so the one noted at that moment is used. The key
    // goes straight to the interaction layer, past the box and past the platform's own typing.
    TFormWindow* window = p.box_owner != nullptr ? p.box_owner : p.active;
    if (window == nullptr)
        return;
    input::KeyDown(*window, key);
    input::KeyUp(*window, key);
}

input::KeyEvent KeyNamed(std::string_view name)
{
    input::KeyEvent key;
    // Takes modifiers off the front in any order until none is left: "Shift+F10" sets shift and
    // leaves "F10" for the table.
    for (;;) {
        if (name.starts_with("Shift+"))
            key.modifiers.shift = true;
        else if (name.starts_with("Ctrl+"))
            key.modifiers.ctrl = true;
        else if (name.starts_with("Alt+"))
            key.modifiers.alt = true;
        else
            break;
        name.remove_prefix(name.find('+') + 1);
    }
    using input::Key;
    static const std::pair<std::string_view, Key> kNamed[] = {
        {"Tab", Key::Tab},   {"Enter", Key::Enter}, {"Space", Key::Space}, {"Esc", Key::Escape},
        {"Left", Key::Left}, {"Right", Key::Right}, {"Up", Key::Up},       {"Down", Key::Down},
        {"F4", Key::F4},     {"F10", Key::F10},     {"Menu", Key::Menu},
    };
    for (const auto& [text, named] : kNamed)
        if (name == text)
            key.key = named;
    // Key::Other here means the table had no such name. An empty rest stays Other; of a longer
    // unknown name only the first character counts.
    if (key.key != Key::Other || name.empty())
        return key;
    // One character: its key on a US layout where it has one.
    const char32_t c = DecodeUtf8(name, 0).first;
    key.key = Key::Character;
    if (c < 0x80) {
        const auto ascii = static_cast<char>(c);
        key.physical = ascii >= 'A' && ascii <= 'Z' ? static_cast<char>(ascii - 'A' + 'a') : ascii;
        // The letter's case follows Shift and not the name: "Alt+C" gives physical 'c' and typed
        // 'c', "Shift+c" gives typed 'C'.
        key.typed = static_cast<char32_t>(
            static_cast<unsigned char>(key.modifiers.shift ? key.physical - 'a' + 'A' : key.physical));
        // The case arithmetic above holds for letters only, so anything else gets its own
        // character back: "Shift+1" types '1'.
        if (!(key.physical >= 'a' && key.physical <= 'z'))
            key.typed = c;
    } else {
        key.typed = c;
    }
    return key;
}

void Type(std::string_view utf8)
{
    for (std::size_t at = 0; at < utf8.size();) {
        const auto [c, size] = DecodeUtf8(utf8, at);
        at += size;
        input::KeyEvent key;
        key.key = c == U' ' ? input::Key::Space : input::Key::Character;
        key.typed = c;
        if (c < 0x80 && ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9')))
            key.physical = static_cast<char>(c);
        else if (c >= U'A' && c <= U'Z') {
            // A capital arrives as a user would make it, the small letter's key with Shift held,
            // while typed keeps the capital.
            key.physical = static_cast<char>(c - U'A' + U'a');
            key.modifiers.shift = true;
        }
        // Each character is a full stroke that checks the state anew. If one brings up a box, the
        // rest go to the box, and a space among them dismisses it.
        Stroke(key);
    }
}

void Click(TControl* control)
{
    Pointer(control, 1);
}

void DoubleClick(TControl* control)
{
    Pointer(control, 1);
    // Dropped by Pointer if the first click brought up a box or a menu.
    Pointer(control, 2);
}

void RightClick(TControl* control)
{
    TFormWindow* window = PointerWindow(control);
    if (window == nullptr || The().box || The().menu)
        return;
    // The context request is made only if the press was not handled, and the platform's own menu
    // comes only if that request was refused too.
    if (!input::PointerDown(*window, control, input::PointerButton::Right, 1))
        if (!input::ContextRequest(*window, control, input::ContextSource::Pointer))
            OwnContextMenu(control);
    input::PointerUp(*window, control, input::PointerButton::Right, 1);
}

void ClickWithoutPointer(TControl& control)
{
    if (!The().box)
        input::Invoke(control);
}

const Box* BoxUp()
{
    // Points into the platform's state, so it is good only while this box is up; copy what is
    // needed before dismissing it.
    return The().box ? &*The().box : nullptr;
}

void DismissBox()
{
    if (!The().box)
        return;
    // Cleared before the notice, because ErrorBoxClosed may lead to another box. That one would
    // otherwise count as stacked, and a later reset would wipe it.
    The().box.reset();
    The().box_owner = nullptr;
    input::ErrorBoxClosed();
}

const Menu* MenuOpen()
{
    return The().menu ? &*The().menu : nullptr;
}

void CloseMenu()
{
    Platform& p = The();
    if (!p.menu)
        return;
    p.menu.reset();
    TFormWindow* window = std::exchange(p.menu_window, nullptr);
    // A window hidden while its menu was open is not made active again.
    if (window != nullptr && window->shown_) {
        p.active = window;
        input::MenuClosed(*window);
    }
}

void ChooseMenuItem(std::size_t index)
{
    Platform& p = The();
    if (!p.menu || index >= p.menu->items.size() || !p.menu->items[index].Enabled)
        return;
    // Copied out, because CloseMenu destroys the items. The handler runs after the menu is gone
    // and its window is active again, so it can show a box or move the focus. A disabled item or
    // an index past the end leaves the menu open.
    const std::function<void()> chosen = p.menu->items[index].OnClick;
    CloseMenu();
    if (chosen)
        RunHandler(chosen);
}

TControl* Focused()
{
    return The().focused;
}

Selection SelectionOf(const TEdit& edit)
{
    // The reference cast throws std::bad_cast for an edit that is not this backend's.
    const auto& own = dynamic_cast<const Edit&>(edit);
    return {std::min(own.selection_start_, own.selection_end_), std::max(own.selection_start_, own.selection_end_)};
}

std::string HintOf(const TLabel& label)
{
    return dynamic_cast<const Label&>(label).hint_;
}

int RepaintsOf(const TLabel& label)
{
    return dynamic_cast<const Label&>(label).repaints_;
}

bool IsDown(const TBitBtn& button)
{
    return dynamic_cast<const BitBtn&>(button).down_;
}

bool WindowActive(const TForm& form)
{
    return The().active == &form.Window();
}

void Edit::PopupMenu(std::vector<TMenuItem> items)
{
    OpenMenu(*this, std::move(items));
}

void Label::PopupMenu(std::vector<TMenuItem> items)
{
    OpenMenu(*this, std::move(items));
}

void BitBtn::PopupMenu(std::vector<TMenuItem> items)
{
    OpenMenu(*this, std::move(items));
}

void Label::ShowCaption(std::string_view text)
{
    caption_ = std::string(text);
    // Counts each call, even one that sets the same text again, so that a test can see needless
    // redraws.
    ++repaints_;
}

void Label::Announce()
{
    The().record.announced.push_back(Name() + ": " + caption_);
}

} // namespace headless

namespace backend {

using headless::The;

std::string ExecutablePath()
{
    // Only a path that was never set gives the built-in name; one set to empty is returned empty.
    return The().path.value_or(NODNOK_PROGRAM_NAME);
}

std::string_view PathSeparators()
{
    return "/";
}

std::string TitleCase(std::string_view base)
{
    // The first character as it is, each other in its small letter where it has one.
    std::string title;
    for (std::size_t at = 0; at < base.size();) {
        const auto [c, size] = DecodeUtf8(base, at);
        title += at == 0 ? std::string(base.substr(0, size)) : headless::Encode(model::MnemonicCase(c));
        at += size;
    }
    return title;
}

std::optional<std::string> ResourceBytes(std::string_view name)
{
    // A slash makes the name a file path, anything else is looked up among the embedded resources:
    // "./main.ui" is read from disk, "main.ui" is not.
    if (name.find('/') != std::string_view::npos) {
        std::ifstream file{std::string(name), std::ios::binary};
        if (!file)
            return std::nullopt;
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    const auto bytes = embedded::FindResource(name);
    return bytes ? std::optional<std::string>(*bytes) : std::nullopt;
}

void CreateApplication(const std::string& /*title*/)
{
}

void Start(const std::string& /*title*/)
{
    // The fixed screen is always there.
}

char DecimalSeparator()
{
    return '.';
}

bool RunEventLoop(TFormWindow& main)
{
    ShowWindow(main);
    // The session is every event there is.
    if (std::function<void()> session = std::exchange(The().session, nullptr))
        session();
    return true;
}

void QuitEventLoop()
{
    // Only counted: the loop ends when the session returns, not here.
    ++The().record.quits;
}

void EndProgram()
{
    // The record is kept, so a test can still read it after the program has ended.
    The().active = nullptr;
    The().focused = nullptr;
    The().menu.reset();
    The().box.reset();
}

bool ShowErrorBox(TFormWindow* owner, const std::string& caption, const ErrorBoxDisplay& text)
{
    headless::Box box;
    box.owner = owner != nullptr ? owner->name_ : "";
    box.caption = caption;
    box.text = Utf8DisplayText(text);
    box.button = kOkButton;
    box.lines = headless::LongViewLines(box.text);
    // Only one box is up at a time: a second replaces the first, while the record keeps both.
    if (The().box)
        ++The().record.stacked_boxes;
    // Must come before LoseFocus, which may clear the active window; QueuedStroke relies on it.
    The().box_owner = The().active;
    The().record.boxes.push_back(box);
    The().box = std::move(box);
    headless::LoseFocus();
    // The box stays up until the test dismisses it.
    return false;
}

TFormWindow* ActiveWindow()
{
    return The().active;
}

TControl* FocusedControl()
{
    return The().focused;
}

void Reactivate(TFormWindow& window, TControl* focused)
{
    The().active = &window;
    // The control may have been removed while the window was inactive, so it gets the focus only
    // if this window still holds it.
    if (focused != nullptr && headless::WindowOf(focused) == &window)
        Focus(*focused);
    input::Activated(window);
}

void SetClipboardText(std::string_view text)
{
    The().record.clipboard = std::string(text);
}

TFormWindow* NewWindow(TForm& form)
{
    auto* window = new TFormWindow(form);
    The().windows.push_back(window);
    return window;
}

void DeleteWindow(TFormWindow* window)
{
    // Must come before the window leaves the list: HideWindow finds the focused control's window
    // through that list, and the focus would otherwise point at a freed control.
    HideWindow(*window);
    std::erase(The().windows, window);
    delete window;
}

std::vector<TControl*> BuildWindow(TFormWindow& window, const model::Form& form)
{
    window.name_ = form.name;
    // Destroys the controls of an earlier build, so pointers returned for them end here.
    window.controls_.clear();
    std::vector<TControl*> made;
    for (const model::AnyControl& any : form.controls) {
        const std::string& name = model::Common(any).name;
        std::unique_ptr<TControl> control;
        if (const auto* label = std::get_if<model::Label>(&any))
            control = std::make_unique<headless::Label>(name, label->text);
        else if (std::holds_alternative<model::BitBtn>(any))
            control = std::make_unique<headless::BitBtn>(name);
        else
            control = std::make_unique<headless::Edit>(name);
        // In the order of form.controls, which is how a caller matches them to the model. The
        // window owns the controls; moving the unique_ptr does not change their address.
        made.push_back(control.get());
        window.controls_.push_back(std::move(control));
    }
    return made;
}

void ShowWindow(TFormWindow& window)
{
    window.shown_ = true;
    The().active = &window;
    input::Activated(window);
}

void HideWindow(TFormWindow& window)
{
    window.shown_ = false;
    // Active window and focus are dropped without a FocusLost call.
    if (The().active == &window)
        The().active = nullptr;
    if (headless::WindowOf(The().focused) == &window)
        The().focused = nullptr;
}

bool IsShown(const TFormWindow& window)
{
    return window.shown_;
}

void Focus(TControl& control)
{
    TFormWindow* window = headless::WindowOf(&control);
    if (window == nullptr)
        return;
    // Focus and active window change together, and before the notice, so a hook called from
    // FocusGained sees the new state.
    The().focused = &control;
    The().active = window;
    input::FocusGained(*window, control);
}

void SelectAll(TEdit& edit)
{
    auto& own = dynamic_cast<headless::Edit&>(edit);
    own.selection_start_ = 0;
    // The length in bytes, as TypeInto expects, so the next typed character replaces the whole
    // text.
    own.selection_end_ = own.text_.size();
}

void ShowPressed(TBitBtn& button, bool down)
{
    dynamic_cast<headless::BitBtn&>(button).down_ = down;
}

} // namespace backend

} // namespace forms
