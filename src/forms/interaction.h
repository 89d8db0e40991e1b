// SPDX-License-Identifier: MIT
// The interaction layer: what a form does with the user's input, decided once for every backend.
// A backend turns its platform's input into the few plain events below and hands each to the
// layer, which decides every rule of the window's keyboard, pointer, focus, menus, presses and
// closing, and carries its decision out through the hooks of forms/backend.h (Focus, SelectAll,
// ShowPressed, a control's PopupMenu, Reactivate) and the form's Close. The backend then only
// does what the event's answer says: where an event returns true the layer has taken the input
// and the platform's own handling of it (typing, a default action, its own focus move, its own
// menu, its own shortcut) must not happen; where it returns false, the platform goes on as it
// would without the program (an edit takes the letter, the edit's own menu opens).
//
// Every event names the window it happened in; a window the layer does not know (one not built
// yet, or gone) takes nothing.
#pragma once

#include "forms/dispatch.h"
#include "forms/formmodel.h"
#include "forms/tcontrols.h"

#include <cstdint>
#include <string>
#include <vector>

namespace forms {

class TForm;
class TFormWindow;

namespace input {

// The keys the layer tells apart; any other is Key::Other, which it leaves to the platform.
enum class Key : std::uint8_t {
    Other,
    Character, // a key that types a character (a letter, a digit): see KeyEvent
    Tab,
    Enter, // either Enter key, the keypad's too
    Space,
    Escape,
    Left,
    Right,
    Up,
    Down,
    F4,
    F10,
    Menu, // the context-menu key
};

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false; // the Windows or Command key: the layer takes no key with it held
};

struct KeyEvent {
    Key key = Key::Other;
    Modifiers modifiers;
    // Key::Character: the character its physical key gives on a US layout, lower case ('a' to
    // 'z', '0' to '9'); 0 for a key that has none there. It is what an accelerator of a Latin
    // letter or a digit matches, whatever the user's layout types (Alt+C on a Russian layout,
    // whose key types "с", still presses Close).
    char physical = 0;
    // Key::Character: the character the user's layout types with this key and these modifiers,
    // as typed; 0 if none. An accelerator outside ASCII matches it, in either case.
    char32_t typed = 0;
    // The key held down and repeated by the system.
    bool repeat = false;
};

// A key went down or up in window. The focused control is the one backend::FocusedControl()
// names. While an error box is up the layer takes every key and does nothing with it: the box
// has its own keys, which never reach here.
bool KeyDown(TFormWindow& window, const KeyEvent& key);
bool KeyUp(TFormWindow& window, const KeyEvent& key);

enum class PointerButton : std::uint8_t { Left, Right, Middle };

// A pointer button went down over at (null: the form's background, or anything of the window
// that is no control of it). clicks counts the presses of a double or triple click (1, 2, ...).
bool PointerDown(TFormWindow& window, TControl* at, PointerButton button, int clicks);
// The button came up over at (null: outside every control). A button pressed by the pointer is
// pressed once for each release over it, so a double click presses twice.
bool PointerUp(TFormWindow& window, TControl* at, PointerButton button, int clicks);
// A click with no pointer behind it (a script's element.click(), a screen reader's default
// action, UI Automation's Invoke): a button runs its command once.
bool Invoke(TControl& control);

enum class ContextSource : std::uint8_t { Keyboard, Pointer };

// The platform asks for a context menu: from the keyboard (at is then the focused control) or
// from the pointer (at is the control under it, null for none). The layer handles the Menu key
// and Shift+F10 in KeyDown itself; this is for a request the platform makes by its own means.
// True if the program opened a menu; false leaves the platform to show its own, if any.
bool ContextRequest(TFormWindow& window, TControl* at, ContextSource source);

// The menu opened through a control's PopupMenu has closed, by a choice or dismissed. The layer
// gives the focus back to the control that had it when the menu was asked for.
void MenuClosed(TFormWindow& window);

// Where a control's PopupMenu, called from the program's OnContextPopup, is to put its menu.
struct MenuPlace {
    // The control under whose bottom-left corner the menu opens (a keyboard request, which
    // opens the target's menu under it); null: at the pointer.
    TControl* under = nullptr;
};
MenuPlace CurrentMenuPlace();

// The platform moved the focus to control by itself (a click into an edit, an assistive tool,
// the platform giving it back), or the backend's own Focus hook did. The layer remembers it
// for the window's next activation.
void FocusGained(TFormWindow& window, TControl& control);
// The window lost the focus to another window or to no window.
void FocusLost(TFormWindow& window);
// The window became the active one: shown for the first time (the first control of the tab order
// takes the focus, an edit with its whole text selected) or active again (the focus goes back to
// the control that had it).
void Activated(TFormWindow& window);

// The error box that backend::ShowErrorBox left up when it returned (ShowErrorBox returned
// false) has been dismissed.
void ErrorBoxClosed();
// Whether an error box of the program is up.
bool ErrorBoxUp();

// For the core, not the backends: the form's window as the layer knows it, from the model it
// was built from and the controls the backend made for it (TForm::Build), until it goes.
void Attach(TForm& form, TFormWindow& window, const model::Form& model, const std::vector<TControl*>& controls);
void Detach(TFormWindow& window);
// The application's error box: the control to give the focus back to is read before the box
// comes up; one box at a time, a further one waiting its turn (TApplication::ShowException).
void ShowErrorBox(TFormWindow* owner, const std::string& caption, const ErrorBoxDisplay& text);

} // namespace input

} // namespace forms
