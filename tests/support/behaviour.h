// SPDX-License-Identifier: MIT
// What the main window does, as rows of plain data that every platform's runner reads: the Qt
// tests, the Win32 driver under Wine, and anything else through nodnok-behaviour-table, which
// prints these rows as JSON. A row added here runs on every platform.
//
// Texts are UTF-8. Controls are named as in the form description (Edit1, BitBtn1, Label1...).
// Expected texts may hold these stand-ins, which each runner replaces with what it has:
//   {decimal}   the decimal symbol of the user's locale
//   {title}     the application title
//   {resource}  the name of the form description the program looks for
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace behaviour {

// Edit1 and Edit2 typed, then НОД (BitBtn1) and НОК (BitBtn2) pressed: what their result boxes
// (Label1 and Label2) show.
struct CommandResult {
    const char* name;
    const char* first;
    const char* second;
    const char* gcd;
    const char* lcm;
};

inline constexpr CommandResult kCommandResults[] = {
    {"12 and 18", "12", "18", "6", "36"},
    // The signs follow the loop's signed remainders.
    {"-4 and 6", "-4", "6", "2", "-12"},
    {"4 and -6", "4", "-6", "-2", "12"},
    // Leading spaces are skipped and $ is hexadecimal.
    {"spaces before 12, $12", "  12", "$12", "6", "36"},
    // The multiple needs 19 digits: the general format, with the locale's symbol.
    {"large coprime", "2147483647", "2147483646", "1", "4{decimal}61168601198494E18"},
};

// A command that fails: the error box over the window, then the window as it was.
struct ErrorBox {
    const char* name;
    const char* first;
    const char* second;
    const char* button; // BitBtn1 or BitBtn2
    const char* text;   // what the box says
};

inline constexpr ErrorBox kErrorBoxes[] = {
    {"12a in Edit2", "12", "12a", "BitBtn1", "'12a' is not a valid integer value."},
    // The first text's message; the second is not looked at.
    {"both empty", "", "", "BitBtn1", "'' is not a valid integer value."},
    {"both invalid", "x", "y", "BitBtn2", "'x' is not a valid integer value."},
    // A typed text beyond ASCII is set apart (FSI ... PDI), so the sentence reads left to right.
    {"Cyrillic", "12я", "5", "BitBtn1", "'\u206812я\u2069' is not a valid integer value."},
    {"Hebrew", "\u05e9\u05dc\u05d5\u05dd", "5", "BitBtn1",
     "'\u2068\u05e9\u05dc\u05d5\u05dd\u2069' is not a valid integer value."},
    // The text is quoted exactly as typed, blanks and all.
    {"blanks kept", " 7 ", "5", "BitBtn2", "' 7 ' is not a valid integer value."},
    {"markup", "<b>1</b>", "5", "BitBtn1", "'<b>1</b>' is not a valid integer value."},
    // 0 and a positive number: a remainder by 0, in both commands.
    {"0 and 5, GCD", "0", "5", "BitBtn1", "Division by zero."},
    {"0 and 5, LCM", "0", "5", "BitBtn2", "Division by zero."},
    {"overflow", "-2147483648", "-1", "BitBtn1", "Integer overflow."},
    // Texts read as typed, whatever the system's code page holds: a full-width digit is no digit
    // (never the ASCII one it looks like), and a letter the code page lacks is quoted as itself,
    // never as "?" (Cyrillic under a Western or Hebrew code page, Hebrew under a Western or
    // Cyrillic one, Greek under all three).
    {"full-width zero before x1f", "\uff10x1f", "62", "BitBtn1",
     "'\u2068\uff10x1f\u2069' is not a valid integer value."},
    {"full-width digits in Edit2", "12", "\uff11\uff18", "BitBtn2",
     "'\u2068\uff11\uff18\u2069' is not a valid integer value."},
    {"Cyrillic word, any code page", "Число", "5", "BitBtn2", "'\u2068Число\u2069' is not a valid integer value."},
    {"Hebrew in Edit2, any code page", "12", "\u05e9\u05dc\u05d5\u05dd", "BitBtn1",
     "'\u2068\u05e9\u05dc\u05d5\u05dd\u2069' is not a valid integer value."},
    {"Greek letter, in no code page here", "5\u03bb", "5", "BitBtn1",
     "'\u20685\u03bb\u2069' is not a valid integer value."},
};

// What every error box shows besides its text.
struct BoxLook {
    const char* caption;
    const char* button; // the one button
    const char* icon;   // "stop": the error icon
};

inline constexpr BoxLook kCommandErrorLook{"{title}", "OK", "stop"};
// The box of a start-up that could not create the main window, after which the program ends
// with exit code 1.
inline constexpr BoxLook kStartupErrorLook{"Application Error", "OK", "stop"};
inline constexpr const char* kMissingDescriptionText = "Resource {resource} not found.";

// One key pressed on a control of the window. Before each row Edit1 holds 12, Edit2 18, both
// result boxes are empty, and the focus has reached `on` by the keyboard.
enum class Outcome {
    kFocus,   // the focus moves to `target`; an edit entered so has its whole text selected
    kPress,   // `target`, a button, is pressed: its result box shows `text`
    kNothing, // nothing is pressed: no result, no box, the window stays
    kType,    // the key is typed into the edit: it holds `text`
    kClose,   // the window closes (the main window: the program ends with exit code 0)
};

struct Key {
    const char* name;
    const char* on;
    // A key name, after any of "Shift+", "Ctrl+", "Alt+": Tab, Enter, Space, Esc, Up, Down, Left,
    // Right, F4, or one letter.
    const char* keys;
    Outcome outcome;
    const char* target; // kFocus, kPress: a control; else empty
    const char* text;   // kPress: the result shown; kType: the edit's text; else empty
};

inline constexpr Key kKeys[] = {
    {"Tab from Edit1", "Edit1", "Tab", Outcome::kFocus, "Edit2", ""},
    {"Tab from Edit2", "Edit2", "Tab", Outcome::kFocus, "BitBtn1", ""},
    {"Tab from BitBtn1", "BitBtn1", "Tab", Outcome::kFocus, "BitBtn2", ""},
    {"Tab from BitBtn2", "BitBtn2", "Tab", Outcome::kFocus, "BitBtn3", ""},
    // The labels never take the focus, and the order wraps round.
    {"Tab from BitBtn3 wraps", "BitBtn3", "Tab", Outcome::kFocus, "Edit1", ""},
    {"Shift+Tab from Edit1 wraps", "Edit1", "Shift+Tab", Outcome::kFocus, "BitBtn3", ""},
    {"Shift+Tab from Edit2", "Edit2", "Shift+Tab", Outcome::kFocus, "Edit1", ""},
    {"Shift+Tab from BitBtn1", "BitBtn1", "Shift+Tab", Outcome::kFocus, "Edit2", ""},
    {"Shift+Tab from BitBtn2", "BitBtn2", "Shift+Tab", Outcome::kFocus, "BitBtn1", ""},
    {"Shift+Tab from BitBtn3", "BitBtn3", "Shift+Tab", Outcome::kFocus, "BitBtn2", ""},
    // On a button the arrows move through the tab order: right and down forward.
    {"Down on НОД", "BitBtn1", "Down", Outcome::kFocus, "BitBtn2", ""},
    {"Right on НОК", "BitBtn2", "Right", Outcome::kFocus, "BitBtn3", ""},
    {"Up on НОД", "BitBtn1", "Up", Outcome::kFocus, "Edit2", ""},
    {"Left on НОК", "BitBtn2", "Left", Outcome::kFocus, "BitBtn1", ""},
    {"Down on Close wraps", "BitBtn3", "Down", Outcome::kFocus, "Edit1", ""},
    {"Enter on НОД", "BitBtn1", "Enter", Outcome::kPress, "BitBtn1", "6"},
    {"Space on НОД", "BitBtn1", "Space", Outcome::kPress, "BitBtn1", "6"},
    {"Enter on НОК", "BitBtn2", "Enter", Outcome::kPress, "BitBtn2", "36"},
    {"Space on НОК", "BitBtn2", "Space", Outcome::kPress, "BitBtn2", "36"},
    // No button is the default or the cancel button.
    {"Enter in Edit1", "Edit1", "Enter", Outcome::kNothing, "", ""},
    {"Enter in Edit2", "Edit2", "Enter", Outcome::kNothing, "", ""},
    {"Esc in Edit1", "Edit1", "Esc", Outcome::kNothing, "", ""},
    {"Esc on НОД", "BitBtn1", "Esc", Outcome::kNothing, "", ""},
    {"Esc on Close", "BitBtn3", "Esc", Outcome::kNothing, "", ""},
    // The command buttons have no accelerator.
    {"N on НОД", "BitBtn1", "N", Outcome::kNothing, "", ""},
    // Close's accelerator is no accelerator in an edit: the letter replaces the selected text.
    {"C in Edit1 is typed", "Edit1", "C", Outcome::kType, "", "c"},
    {"Enter on Close", "BitBtn3", "Enter", Outcome::kClose, "", ""},
    {"Space on Close", "BitBtn3", "Space", Outcome::kClose, "", ""},
    {"Alt+C in Edit1", "Edit1", "Alt+C", Outcome::kClose, "", ""},
    {"Alt+C on НОД", "BitBtn1", "Alt+C", Outcome::kClose, "", ""},
    // While a button has the focus the plain letter is enough.
    {"C on НОК", "BitBtn2", "C", Outcome::kClose, "", ""},
    {"C on Close", "BitBtn3", "C", Outcome::kClose, "", ""},
    {"Alt+F4 on НОД", "BitBtn1", "Alt+F4", Outcome::kClose, "", ""},
};

// A result box's menu (a right click on it) after Edit1 and Edit2 were typed and the box's button
// pressed. "Копировать" copies the text shown, and can be chosen only when there is one; on a
// multiple shown rounded, "Копировать точное значение" copies the whole multiple, which is the
// box's tooltip too.
struct ResultBoxMenu {
    const char* name;
    const char* box;   // Label1 or Label2
    const char* first; // empty: nothing typed, the box left as it started
    const char* second;
    const char* exact; // the whole multiple offered besides; empty: none, and no tooltip
};

inline constexpr const char* kCopyItem = "Копировать";
inline constexpr const char* kCopyExactItem = "Копировать точное значение";

inline constexpr ResultBoxMenu kResultBoxMenus[] = {
    {"empty НОД box", "Label1", "", "", ""},
    {"empty НОК box", "Label2", "", "", ""},
    {"НОД", "Label1", "2147483647", "2147483646", ""},
    {"НОК in plain digits", "Label2", "12", "18", ""},
    // Fifteen digits are still written whole.
    {"НОК of 15 digits, still plain", "Label2", "344096559", "2906161", ""},
    {"НОК of 16 digits, rounded", "Label2", "2147483647", "465662", "1000001530029314"},
    {"НОК of 19 digits, rounded", "Label2", "2147483647", "2147483646", "4611686011984936962"},
    {"negative НОК, rounded", "Label2", "-2147483648", "1073741823", "-2305843007066210304"},
};

// Several inputs in a row, then what the window shows: the keyboard's menu, the focus after a box,
// a menu, a click that lands on no control, the pointer's presses. Before each row Edit1 holds
// `first` and Edit2 `second`, both result boxes are empty, and the focus has reached `on` by the
// keyboard (`on` empty: the window has just been shown, nothing typed). `steps` are done in
// order, separated by "; ", each one of:
//   key:KEYS         a key, named as in kKeys ("Enter", "Menu", "Shift+F10", "Ctrl+A")
//   quick:KEYS       the same, 20 ms after the step before: what that step started (a box) may not
//                    be there yet
//   type:TEXT        typed into the focused edit, character by character
//   click:CONTROL    a left click with the pointer; click:background on the form itself
//   dblclick:CONTROL a double click
//   rightclick:CONTROL
//   invoke:CONTROL   a click with no pointer (element.click(), a screen reader's default action)
//   choose:N         item N (from 0) of the program's open menu
//   closemenu        the open menu dismissed (Esc)
//   dismiss          the error box's OK, if a box is up
// Then: the program's menu open is `menu`'s (a result box; empty: none of the program's, though
// the platform's own menu of an edit may be), under `under` (the control whose bottom-left
// corner it opens at; empty: at the pointer). After any menu open is dismissed (Esc): `focus` has
// the focus; `boxes` error boxes were shown in all, never two at once; `box` shows `result` and
// was announced to assistive technology `announced` times (`box` empty: not looked at; -1: not
// counted); Edit1 holds `edit1` (empty: not looked at). Last, Alt+C closes the window.
struct Sequence {
    const char* name;
    const char* first;
    const char* second;
    const char* on;
    const char* steps;
    const char* menu;
    const char* under;
    const char* focus;
    int boxes;
    const char* box;
    const char* result;
    int announced;
    const char* edit1;
};

inline constexpr Sequence kSequences[] = {
    // The result boxes never take the focus: each command button opens its box's menu.
    {"Menu key on НОД", "12", "18", "BitBtn1", "key:Menu", "Label1", "Label1", "BitBtn1", 0, "", "", -1, ""},
    {"Shift+F10 on НОД", "12", "18", "BitBtn1", "key:Shift+F10", "Label1", "Label1", "BitBtn1", 0, "", "", -1, ""},
    {"Menu key on НОК", "12", "18", "BitBtn2", "key:Menu", "Label2", "Label2", "BitBtn2", 0, "", "", -1, ""},
    {"Shift+F10 on НОК", "12", "18", "BitBtn2", "key:Shift+F10", "Label2", "Label2", "BitBtn2", 0, "", "", -1, ""},
    {"Menu key on НОД after a result", "12", "18", "BitBtn1", "key:Enter; key:Menu", "Label1", "Label1", "BitBtn1", 0,
     "Label1", "6", 1, ""},
    // Elsewhere nothing of the program's: an edit's own menu at most.
    {"Menu key in Edit1", "12", "18", "Edit1", "key:Menu", "", "", "Edit1", 0, "", "", -1, ""},
    {"Shift+F10 in Edit2", "12", "18", "Edit2", "key:Shift+F10", "", "", "Edit2", 0, "", "", -1, ""},
    {"Menu key on Close", "12", "18", "BitBtn3", "key:Menu", "", "", "BitBtn3", 0, "", "", -1, ""},
    {"Shift+F10 on Close", "12", "18", "BitBtn3", "key:Shift+F10", "", "", "BitBtn3", 0, "", "", -1, ""},
    // The pointer asks for the menu of what it is on, never for a button's keyboard target's.
    {"right click on НОД", "12", "18", "Edit2", "rightclick:BitBtn1", "", "", "Edit2", 0, "", "", -1, ""},
    {"right click on НОД with the focus on it", "12", "18", "BitBtn1", "rightclick:BitBtn1", "", "", "BitBtn1", 0, "",
     "", -1, ""},
    {"right click on the НОД box", "12", "18", "Edit2", "rightclick:Label1", "Label1", "", "Edit2", 0, "", "", -1, ""},

    // The first focus, and the focus given back.
    {"first focus", "", "", "", "", "", "", "Edit1", 0, "", "", -1, ""},
    {"focus after the box of Enter on НОД", "12", "12a", "BitBtn1", "key:Enter; dismiss", "", "", "BitBtn1", 1, "", "",
     -1, ""},
    {"focus after the box of Space on НОК", "12", "12a", "BitBtn2", "key:Space; dismiss", "", "", "BitBtn2", 1, "", "",
     -1, ""},
    {"focus after the box of a click on НОД", "x", "5", "Edit1", "click:BitBtn1; dismiss", "", "", "BitBtn1", 1, "", "",
     -1, ""},
    {"focus after the keyboard's menu closes", "12", "18", "BitBtn2", "key:Menu; closemenu", "", "", "BitBtn2", 0, "",
     "", -1, ""},
    {"focus after Копировать", "12", "18", "BitBtn1", "key:Enter; key:Menu; choose:0", "", "", "BitBtn1", 0, "Label1",
     "6", 1, ""},
    {"focus after the box's menu closes", "12", "18", "Edit2", "rightclick:Label2; closemenu", "", "", "Edit2", 0, "",
     "", -1, ""},
    {"click on the background", "12", "18", "Edit2", "click:background", "", "", "Edit2", 0, "", "", -1, ""},
    {"click on the prompt", "12", "18", "BitBtn1", "click:Label3", "", "", "BitBtn1", 0, "", "", -1, ""},
    {"click on a result box", "12", "18", "BitBtn2", "click:Label1", "", "", "BitBtn2", 0, "", "", -1, ""},

    // Every press runs the command once, and each success is announced, the same result too.
    {"click on НОД", "12", "18", "Edit1", "click:BitBtn1", "", "", "BitBtn1", 0, "Label1", "6", 1, ""},
    {"double click on НОД presses twice", "12", "18", "Edit1", "dblclick:BitBtn1", "", "", "BitBtn1", 0, "Label1", "6",
     2, ""},
    {"click with no pointer on НОК runs once", "12", "18", "Edit1", "invoke:BitBtn2", "", "", "Edit1", 0, "Label2",
     "36", 1, ""},
    {"Enter twice on НОД announces twice", "12", "18", "BitBtn1", "key:Enter; key:Enter", "", "", "BitBtn1", 0,
     "Label1", "6", 2, ""},
    // The second Enter comes while the first one's box is up: never a second box.
    {"two quick Enters on НОД", "12", "12a", "BitBtn1", "key:Enter; quick:Enter; dismiss", "", "", "BitBtn1", 1, "", "",
     -1, ""},
    {"two quick Enters on НОК", "0", "5", "BitBtn2", "key:Enter; quick:Enter; dismiss", "", "", "BitBtn2", 1, "", "",
     -1, ""},

    // Ctrl+A in an edit takes the whole text, which the next letter then replaces.
    {"Ctrl+A in Edit1", "12", "18", "Edit1", "type:abc; key:Ctrl+A; type:x", "", "", "Edit1", 0, "", "", -1, "x"},
};

// The program's file renamed: the title it then has, in the error box's caption too.
struct Title {
    const char* file;
    const char* title;
};

inline constexpr Title kTitles[] = {
    // Cut at the first point, all after the first letter in lower case.
    {"GCD.EXE", "Gcd"},
    {"my.calc.exe", "my"},
    {"NoDnOk.exe", "Nodnok"},
    // A name beyond ASCII, read whole in every code page and lower-cased as the system does.
    {"НОДНОК.EXE", "Ноднок"},
};

inline constexpr const char* OutcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::kFocus:
        return "focus";
    case Outcome::kPress:
        return "press";
    case Outcome::kNothing:
        return "nothing";
    case Outcome::kType:
        return "type";
    case Outcome::kClose:
        return "close";
    }
    return "";
}

// An expected text with a stand-in ("{decimal}", "{title}", "{resource}") replaced.
inline std::string Expand(std::string text, std::string_view stand_in, std::string_view value)
{
    for (std::size_t at = text.find(stand_in); at != std::string::npos; at = text.find(stand_in, at + value.size()))
        text.replace(at, stand_in.size(), value);
    return text;
}

// A key as its runner reads it: the modifiers named before it, then the key's own name.
struct KeyParts {
    bool shift = false, ctrl = false, alt = false;
    std::string_view key;
};

inline KeyParts SplitKey(std::string_view keys)
{
    KeyParts parts;
    for (;;) {
        if (keys.starts_with("Shift+"))
            parts.shift = true;
        else if (keys.starts_with("Ctrl+"))
            parts.ctrl = true;
        else if (keys.starts_with("Alt+"))
            parts.alt = true;
        else
            break;
        keys.remove_prefix(keys.find('+') + 1);
    }
    parts.key = keys;
    return parts;
}

// A sequence's steps as its runner reads them: each step's verb and what follows its colon.
struct StepParts {
    std::string_view verb, what;
};

inline std::vector<StepParts> SplitSteps(std::string_view steps)
{
    std::vector<StepParts> parts;
    while (!steps.empty()) {
        const std::size_t end = steps.find("; ");
        const std::string_view step = steps.substr(0, end);
        const std::size_t colon = step.find(':');
        parts.push_back({step.substr(0, colon), colon == std::string_view::npos ? "" : step.substr(colon + 1)});
        steps = end == std::string_view::npos ? "" : steps.substr(end + 2);
    }
    return parts;
}

} // namespace behaviour
