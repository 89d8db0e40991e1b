// SPDX-License-Identifier: MIT
// The headless backend: the backend contract (forms/backend.h) over plain memory, in the way SDL
// ships its dummy video driver. Its controls hold their text, selection, caption and tooltip; the
// focus, the active window, the error boxes, the menus and the clipboard are recorded; the
// screen and its font are fixed, so that what depends on measuring (the error box's lines) comes
// out the same on every build. Built on every platform the core builds on, it runs the shared
// behaviour table and the application's and the form's policy in-process.
//
// What follows is the platform a test drives: it stands for the user, the window system and the
// toolkit at once. Its input goes to the interaction layer exactly as a real backend's does, and
// where the layer leaves an input to the platform, this platform does what a plain one would
// (an edit types the character; the box's own keys dismiss it; Esc closes a menu).
#pragma once

#include "forms/interaction.h"
#include "forms/tcontrols.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace forms::headless {

// The fixed screen and font: every character 6 pixels wide (a combining mark none, a character
// of the wide East Asian blocks 12), lines 13 pixels apart.
inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;
inline constexpr int kWorkAreaHeight = 740; // less the task bar
inline constexpr int kLineHeight = 13;
int Advance(char32_t c);
// The platform's box: its text wraps at this width and may be this tall before a scrolling view
// with its lines broken by forms::BreakLines takes its place, of the view's text width.
inline constexpr int kBoxTextWidth = 400;
inline constexpr int kBoxTextHeight = kWorkAreaHeight / 2;
inline constexpr int kLongViewTextWidth = 600;

// An error box as it was shown.
struct Box {
    std::string owner; // the owner window's form name; empty for none
    std::string caption;
    std::string text; // UTF-8, with the isolate marks
    std::string icon = "stop";
    std::string button;             // the one button's caption
    std::vector<std::string> lines; // in the scrolling view, its lines; empty: the plain box held it
};

// A menu a control's PopupMenu opened.
struct Menu {
    std::string over;  // the control whose menu it is
    std::string under; // the control it opened under; empty: at the pointer
    std::vector<TMenuItem> items;
};

// Everything the platform shows or recorded since Reset.
struct Record {
    std::vector<Box> boxes;             // every box shown, in order
    std::vector<Menu> menus;            // every menu opened, in order
    std::vector<std::string> announced; // "Label1: 6" for each announcement
    std::vector<std::string> own_menus; // the platform's own menu opened on a control (an edit's)
    std::string clipboard;
    int quits = 0;         // QuitEventLoop calls
    int stacked_boxes = 0; // boxes shown while another was up
};
Record& Recorded();
// Forgets the record, the box and menu up, and the path the program runs from.
void Reset();

// The program's file, which the application's title is cut from; empty: the system will not say.
void SetExecutablePath(std::string path);

// The event loop's work: run by the next RunEventLoop once the main form is shown; the loop ends
// when it returns.
void SetSession(std::function<void()> session);

// Input, as the user gives it. Keys go to the focused window: to the box while one is up, to the
// menu while one is open.
void KeyDown(const input::KeyEvent& key);
void KeyUp(const input::KeyEvent& key);
void Stroke(const input::KeyEvent& key);
// A key the platform had already queued for the form's window when a box came up in between
// (a second Enter 20 ms after the first): it reaches the window, not the box.
void QueuedStroke(const input::KeyEvent& key);
// A key by name, as behaviour.h writes it: "Tab", "Shift+Tab", "Alt+C", "Menu", "Shift+F10", "c".
input::KeyEvent KeyNamed(std::string_view name);
// Types the text into the focused edit, character by character, as keys.
void Type(std::string_view utf8);
// A left click on control (null: the form's background), with the pointer; a double click.
void Click(TControl* control);
void DoubleClick(TControl* control);
// A right click: the pointer's context request.
void RightClick(TControl* control);
// A click with no pointer (a script, an assistive tool).
void ClickWithoutPointer(TControl& control);

// The box and the menu up, if any.
const Box* BoxUp();
void DismissBox();
const Menu* MenuOpen();
void CloseMenu();
void ChooseMenuItem(std::size_t index);

// What the platform holds.
TControl* Focused();
// Of an edit: the selected part, in bytes of its text.
struct Selection {
    std::size_t start = 0, end = 0;
};
Selection SelectionOf(const TEdit& edit);
std::string HintOf(const TLabel& label);
// How many times the label has drawn a new caption.
int RepaintsOf(const TLabel& label);
bool IsDown(const TBitBtn& button);
bool WindowActive(const TForm& form);

} // namespace forms::headless
