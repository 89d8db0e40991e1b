// SPDX-License-Identifier: MIT
// The classic look whatever the desktop's theme: the built-in Windows style with its own
// palette, tooltips in that palette, and the classic dialog font or its stand-in.
#pragma once

class QString;

namespace forms {

// Sets the style, the palette, the tooltips' palette and the font substitutes for the whole
// application.
void ApplyClassicLook();

// Tooltips keep a palette apart from the application's, and Qt fills it from the desktop's theme
// at start and again whenever the theme changes: a dark theme would make them dark.
void KeepTooltipsClassic();

// A family that is not installed is read as its first installed substitute: Qt would end with
// that face too, but only after looking for the missing family, with a fontconfig alias lookup
// and a sorted fallback list for it, again for every font size, weight and script it loads.
QString InstalledFamily(const QString& family);

} // namespace forms
