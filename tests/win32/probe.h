// SPDX-License-Identifier: MIT
// What the driver asks of the probe it hooks into the program's window thread: things only the
// program's own process can answer or do. The driver posts kProbeMessage to the main window with
// the question in wParam's low byte, a sequence number above it, and the question's argument in
// lParam; the probe sets the answer, then the sequence number, as properties of that window.
#pragma once

#include <windows.h>

inline constexpr wchar_t kProbeMessage[] = L"nodnok.probe";
inline constexpr wchar_t kProbeSequence[] = L"nodnok.probe.sequence";
inline constexpr wchar_t kProbeAnswer[] = L"nodnok.probe.answer";
inline constexpr char kProbeHook[] = "ProbeHook"; // the exported hook procedure
// The exported WH_CBT procedure that watches the program's error boxes come and go.
inline constexpr char kProbeWatch[] = "ProbeWatch";
// Added to an answer, so a negative one is carried as a positive property value.
inline constexpr INT_PTR kProbeBias = 0x10000;

enum ProbeQuestion : unsigned char {
    // The character height (LOGFONT lfHeight) of the font that the window lParam reports for
    // WM_GETFONT; kNoFont where it reports none.
    kFontHeight = 1,
    // Set the user's decimal symbol to the character lParam, as the system's regional settings
    // would have it seen by this process; the answer is 1 once done.
    kSetDecimal = 2,
    // The dialog boxes (#32770: the error box) the program has made since the watch was hooked.
    kBoxesMade = 3,
    // The most of them that were there at once.
    kBoxesAtOnce = 4,
    // The number of items of the menu that the menu window lParam shows; -1 for none.
    kMenuItems = 5,
    // The first character of the caption of that menu's first item; 0 for none.
    kMenuFirstCharacter = 6,
};
inline constexpr INT_PTR kNoFont = 0x7FFF;
