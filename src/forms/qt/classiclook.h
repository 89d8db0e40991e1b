// SPDX-License-Identifier: MIT
// The classic look whatever the desktop's theme: the built-in Windows style with its own
// palette, tooltips in that palette, the classic stop icon in the error box, and the classic
// dialog font or its stand-in.
#pragma once

class QMessageBox;
class QString;

namespace forms {

// Sets the style, the palette, the tooltips' palette and the font substitutes for the whole
// application.
void ApplyClassicLook();

// Tooltips keep a palette apart from the application's, and Qt fills it from the desktop's theme
// at start and again whenever the theme changes: a dark theme would make them dark.
void KeepTooltipsClassic();

// The box shows the classic stop icon, a red disc with a white cross drawn here at the box's
// size and resolution, where Qt would take the desktop icon theme's "dialog-error" (a symbol
// for a dark background under a dark theme). The box stays a critical one to whoever asks.
void KeepClassicStopIcon(QMessageBox& box);

// A family that is not installed is read as its first installed substitute: Qt would end with
// that face too, but only after looking for the missing family, with a fontconfig alias lookup
// and a sorted fallback list for it, again for every font size, weight and script it loads.
QString InstalledFamily(const QString& family);

} // namespace forms
