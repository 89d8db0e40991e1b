// SPDX-License-Identifier: MIT
// A box that stays a dialog of its owner on a Wayland desktop whose compositor places a plain
// transient window like any other (GNOME's mutter 43 auto-places it, below the main window).
#pragma once

class QWidget;

namespace forms {

// Marks the top-level `box` modal to the compositor through GNOME's shell extension, where the
// compositor offers it, as soon as the box is shown and before it is first drawn: mutter then
// centres it over its owner and keeps it there. Elsewhere (X11, weston, no extension) it does
// nothing; the box's owner already makes it a transient window of the owner's.
void MarkModalForTheCompositor(QWidget& box);

} // namespace forms
