// SPDX-License-Identifier: MIT
// What a backend provides: the whole list, for whoever writes the next one. The shared core
// decides (which properties a form takes and what they mean, the title, the error box's text,
// caption and owner, the focus after it, the program's end and its exit code, the resource
// lookup and the wording of its failures, and, in the interaction layer of forms/interaction.h,
// every rule of the keyboard, the pointer, the focus, the menus, the presses and the closing)
// and then calls these hooks, which only carry the decision out on the platform.
//
// Writing a backend:
//  - Define every function below and the class TFormWindow, and derive one class from each of
//    TEdit, TLabel and TBitBtn (forms/tcontrols.h) defining their virtual members.
//  - Link: the backend's library is the target nodnok_forms, which takes in the objects of
//    nodnok_forms_policy (the shared TApplication, TForm and the interaction layer, which call
//    these hooks) and links nodnok_forms_core publicly; src/forms/CMakeLists.txt adds exactly one
//    backend's folder per build. forms/headless is the smallest complete one, over plain memory.
//  - Include no header of the core beyond this one, tcontrols.h, interaction.h, dispatch.h,
//    formmodel.h, messages.h, tapplication.h and tform.h. Never read a form description (the
//    backend gets a model::Form; the suite's check refuses a backend file that spells a
//    property's name), and write no rule of input (see Input below): the suite's runners check
//    every backend against one table of behaviour (tests/support/behaviour.h).
//  - The program's identity comes from the build, never from the backend's source:
//    NODNOK_PROGRAM_NAME and NODNOK_APP_ID (src/app/CMakeLists.txt). Every text the user reads
//    comes from the core (forms/messages.h and the errors' own texts), never from a backend.
//
// Texts: every text here is UTF-8, "window text" too: what the controls hold as the number core
// reads and writes it. A platform that keeps texts in UTF-16 (Qt, Win32, the browser) converts
// them, and never through an 8-bit code page of the system: Windows' ANSI reading would make a
// full-width digit a digit and a letter the code page lacks a "?", so a text would read
// differently from one code page, and one platform, to the next.
#pragma once

#include "forms/dispatch.h"
#include "forms/formmodel.h"
#include "forms/interaction.h"
#include "forms/tcontrols.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class TForm;
// The backend's window of one form: whatever the platform needs to keep for it, from NewWindow
// to DeleteWindow (the form's whole life). It owns the controls BuildWindow returns, which live
// as long as it does; the core and the program hold plain pointers to them.
class TFormWindow;

namespace backend {

// The program and its resources.

// The full path of the running executable as the platform writes it, in window text; empty if
// the system will not say. The title is cut from it.
std::string ExecutablePath();
// The separators of that path: "/" or "\\".
std::string_view PathSeparators();
// The title's case rule: the first character as it is, every other lower-cased as the platform
// lower-cases that text. Given the cut file name in window text; returns UTF-8.
std::string TitleCase(std::string_view base);
// The bytes of the program's resource name; nullopt if there is none. A name with a "/" in it is
// a file's path, which a backend may read for its tests. The names a program of this framework
// has: TFORM1 (the main form's description, a .ui file or the packed form of forms/formpack.h),
// the pictures its description names by their last part (ARROW: a .bmp), BBCLOSE (the Close
// button's stock door, a .bmp of two cells, shipped by the framework itself from
// src/forms/resources) and MAINICON (the application's icon, a .png; the window and the task bar
// show it, and a platform that has a file icon takes it from the build's own resource instead).
std::optional<std::string> ResourceBytes(std::string_view name);

// The application.

// At the application object's construction, before the program's own code runs: what the
// platform has of the application before start-up (Win32: the icon and the hidden application
// window captioned title). May do nothing.
void CreateApplication(const std::string& title);
// At the first Initialize of each run of the program: the display connection, the look and the
// application icon (MAINICON). Where there is no display it writes NoDisplayMessage
// (forms/messages.h) as one line on standard error and exits with kNoDisplayExitCode.
void Start(const std::string& title);
// The locale's decimal symbol. Read at Initialize; a backend that learns of a change of the
// user's locale calls Application->LocaleChanged(), which reads it again.
char DecimalSeparator();
// Shows main (see ShowWindow), then takes and dispatches events until QuitEventLoop has been
// called; returns true then. An error escaping one event's handling goes to Application's error
// box (run each handler of the program's code through RunHandler) and the loop goes on. Where
// the platform runs the loop itself once main has returned (the page's), it returns false as soon
// as main is shown, and the program ends from the loop (Application->Halt()).
bool RunEventLoop(TFormWindow& main);
// Posted: the loop ends once the event being handled is done (Application->Terminate(), which
// a backend also calls when the session asks the program to end and it can return from the
// loop; where the system wants the process gone before the handler returns, it calls
// Application->Halt() instead).
void QuitEventLoop();
// The program's end, after every form is hidden and destroyed: the application's own window
// and the display connection go. Start may be called again afterwards (tests do).
void EndProgram();

// The error box.

// A modal box with the stop icon, one OK button, the text as plain text (never markup) and the
// caption; over owner, or owned by no window for a null owner. The text is shown whole inside the
// screen's work area, with the button on the screen: a text the platform's own box holds (its
// width less the icon's) goes in it; a longer one in a scrolling view in its place, its lines
// broken by forms/messages.h's BreakLines and each laid out left to right; with the isolate marks
// around the part the shared rule sets apart (see ErrorBoxDisplay). The box's keys are its own
// (Enter, Space and Esc dismiss it) and never reach the interaction layer.
// Returns true once the box is dismissed. A platform that cannot wait for it (the page's) returns
// false while it is still up, and calls input::ErrorBoxClosed() when it is dismissed; until then
// the core counts the box as up: no press runs and a further error waits its turn, and the focus
// goes back (Reactivate) only after ErrorBoxClosed.
bool ShowErrorBox(TFormWindow* owner, const std::string& caption, const ErrorBoxDisplay& text);
// The program's form window that is active; null if none is.
TFormWindow* ActiveWindow();
// The control that has the focus; null if none of the program's has.
TControl* FocusedControl();
// After the box: window active again and the focus on focused, if that control is on it (where
// the system does not give the activation back itself: X without a window manager). Only called
// for a shown window; focused is the control that had the focus before the box came up.
void Reactivate(TFormWindow& window, TControl* focused);

// The clipboard: puts a window text on it.
void SetClipboardText(std::string_view text);

// A form's window.

// Makes the window object of form; nothing is on the screen yet. DeleteWindow may come after
// the display connection has gone (a form left when the process exits).
TFormWindow* NewWindow(TForm& form);
void DeleteWindow(TFormWindow* window);
// Creates the window, hidden, and its controls from the model: in its order, at its bounds, with
// its texts, fonts, colours, glyphs (the model has decoded them and says which colour the face
// shows through) and caption-and-glyph layout (model::LayOutButtonFace), and its tab order.
// Returns one control per model control, in the same order: a TEdit, TLabel or TBitBtn whose
// virtual members the backend defines (Name, PopupMenu at input::CurrentMenuPlace(), Text,
// Caption, ShowCaption, Announce, SetHint as a tooltip). The core registers the window with the
// interaction layer once this returns; from then on the backend hands it the window's input.
// Throws EReadError if the platform cannot make the window (WindowNotCreatedMessage).
// Who scales: bounds and font pixels are design pixels (model::Form::pixels_per_inch). A
// platform that scales whole windows itself (Qt's high-DPI scaling, the browser's zoom) uses
// them as they are; one that does not (Win32) lays them out by model::ScalingFor, from the
// height of "0" it measures in the form's font at model::ScreenFontPixels.
std::vector<TControl*> BuildWindow(TFormWindow& window, const model::Form& form);
// Shows the window and makes it active; hides it.
void ShowWindow(TFormWindow& window);
void HideWindow(TFormWindow& window);
bool IsShown(const TFormWindow& window);
// Every close request (the close box, the window menu's Close, Alt+F4 where the window system
// takes it) calls form.Close(), which decides: the main form's close terminates the application,
// another form is hidden.

// Input: what the interaction layer asks of the platform (forms/interaction.h).
//
// The backend hands every key, pointer button, context request, focus change and activation of
// a form's window to the layer as the events of forms/interaction.h, and lets the platform act
// on one only where the event returns false. It must not decide any of these itself, and must
// switch off or route through the layer whatever its platform would do by itself: the focus
// chain (Tab, the arrows), default and cancel buttons, accelerators and shortcuts, a button's
// own click on a key or a pointer, an edit's select-all on entry, the first focus. A platform
// may keep its own only where the layer leaves it (an edit's typing, caret and own menu).
// The context menu from the keyboard is the layer's too: hand the Menu key and Shift+F10 over as
// keys (and a keyboard context request the platform makes of its own as input::ContextRequest);
// the layer opens the menu of the focused control's KeyboardPopupTarget (tcontrols.h) under that
// control, and the control's PopupMenu asks input::CurrentMenuPlace() where. A pointer's request
// opens only the control's own menu, at the pointer. Report every menu's closing
// (input::MenuClosed), by a choice or dismissed; the focus goes back where it was.

// Moves the platform's focus to control, as the layer decided; an edit's selection is left as it
// is (SelectAll follows where the layer wants the whole text). The backend then reports
// input::FocusGained as for any focus change.
void Focus(TControl& control);
// Selects the whole text of edit.
void SelectAll(TEdit& edit);
// Draws button pressed (down) or raised, while a key or the pointer holds it; the press itself
// runs from the layer.
void ShowPressed(TBitBtn& button, bool down);

} // namespace backend

} // namespace forms
