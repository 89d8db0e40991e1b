// SPDX-License-Identifier: MIT
// How screen readers see the forms over AT-SPI: the window as a frame, labels whose shown text
// can be read through the Text interface, a spoken announcement when a result box changes, and
// the accessibility bridge brought up when a screen reader starts after the program.
#pragma once

#include <QString>

class QLabel;

namespace forms {

// Installs the accessible interfaces of the forms and their labels; later calls do nothing.
// Only function pointers are added to a list: nothing is created until something asks.
void InstallAccessibleInterfaces();

// Tells assistive technology that the label `box`, which showed `before`, now shows its new text:
// a text change on the box, and a notification naming the box with the text as its description,
// which Orca speaks whatever has the focus. The box itself never takes the focus.
void AnnounceCaption(QLabel* box, const QString& before);

// Watches the desktop's accessibility status on the session bus and, when a screen reader turns
// it on while the program runs, brings up Qt's bridge so the program appears on the desktop's
// accessibility tree. Call once the application object exists.
void FollowAccessibilityStatus();

} // namespace forms
