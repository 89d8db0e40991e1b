// SPDX-License-Identifier: MIT
// What a backend provides: the whole list, for whoever writes the next one. The shared core
// decides (which properties a form takes and what they mean, the title, the error box's text,
// caption and owner, the focus after it, the program's end and its exit code, the resource
// lookup and the wording of its failures) and then calls these hooks, which only carry the
// decision out on the platform. A backend defines every function below and the class
// TFormWindow, and its library takes in the objects of nodnok_forms_policy (the shared
// TApplication and TForm, which call these). It never reads a form description (it gets a
// model::Form; the suite's check refuses a backend file that spells a property's name) and
// needs no header of the core beyond this one, tcontrols.h, dispatch.h, formmodel.h,
// tapplication.h and tform.h. The program's identity comes from the build, never from the
// backend's source: NODNOK_PROGRAM_NAME and NODNOK_APP_ID (src/app/CMakeLists.txt).
//
// Texts: every text here is UTF-8, "window text" too: what the controls hold as the number core
// reads and writes it. A platform that keeps texts in UTF-16 (Qt, Win32, the browser) converts
// them, and never through an 8-bit code page of the system: Windows' ANSI reading would make a
// full-width digit a digit and a letter the code page lacks a "?", so a text would read
// differently from one code page, and one platform, to the next.
#pragma once

#include "forms/dispatch.h"
#include "forms/formmodel.h"
#include "forms/tcontrols.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class TForm;
// The backend's window of one form: whatever the platform needs to keep for it.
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
// The bytes of the program's resource name ("TFORM1", "ARROW", "BBCLOSE"); nullopt if there is
// none. A name with a "/" in it is a file's path, which a backend may read for its tests.
std::optional<std::string> ResourceBytes(std::string_view name);

// The application.

// At the application object's construction, before the program's own code runs: what the
// platform has of the application before start-up (Win32: the icon and the hidden application
// window captioned title). May do nothing.
void CreateApplication(const std::string& title);
// At the first Initialize of each run of the program: the display connection, the look and the
// application icon. Where there is no display it says so on standard error and exits with 1.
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
// caption; over owner, or owned by no window for a null owner. Returns when it is dismissed. The
// text is shown whole inside the screen's work area, with the button on the screen (wrapped, and
// scrolling where it is taller than the box can be), with the isolate marks around the part the
// shared rule sets apart (see ErrorBoxDisplay).
void ShowErrorBox(TFormWindow* owner, const std::string& caption, const ErrorBoxDisplay& text);
// The program's form window that is active; null if none is.
TFormWindow* ActiveWindow();
// The control that has the focus; null if none of the program's has.
TControl* FocusedControl();
// After the box: window active again and the focus on focused, if that control is on it (where
// the system does not give the activation back itself: X without a window manager). Only called
// for a shown window.
void Reactivate(TFormWindow& window, TControl* focused);

// The clipboard: puts a window text on it.
void SetClipboardText(std::string_view text);

// A form's window.

// Makes the window object of form; nothing is on the screen yet. DeleteWindow may come after
// the display connection has gone (a form left when the process exits).
TFormWindow* NewWindow(TForm& form);
void DeleteWindow(TFormWindow* window);
// Creates the window, hidden, and its controls from the model: in its order, at its bounds
// (design pixels; see model::ScalingFor where the platform scales by itself), with its texts,
// fonts, colours, glyphs and layout, and its tab order. Returns one control per model control,
// in the same order: a TEdit, TLabel or TBitBtn whose virtual members the backend defines
// (Name, PopupMenu at the pointer, Text, Caption, SetCaption announcing where the model says
// so, SetHint as a tooltip). A TBitBtn runs OnClick on every click by mouse or key, then, if
// the model says it closes its window, asks the form to close. A right click runs the
// control's OnContextPopup through RunHandler. Throws EReadError if the platform cannot make
// the window ("the window could not be created").
std::vector<TControl*> BuildWindow(TFormWindow& window, const model::Form& form);
// Shows the window and makes it active; hides it.
void ShowWindow(TFormWindow& window);
void HideWindow(TFormWindow& window);
bool IsShown(const TFormWindow& window);
// Every close request (the close box, Alt+F4, the window menu's Close) calls form.Close(),
// which decides: the main form's close terminates the application, another form is hidden.

} // namespace backend

} // namespace forms
