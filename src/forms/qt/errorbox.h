// SPDX-License-Identifier: MIT
// The message boxes: the error box and the start-up failure's box, a QMessageBox with the stop
// icon and one OK button whose text is always whole and readable on the screen.
#pragma once

#include <QString>

class QWidget;

namespace forms {

// Shows the box modal over owner (none: application-modal) and returns once it is dismissed. A
// text that fits is the box's label, as any message box's; a longer one (a long paste quoted in a
// conversion message) would make the label wider or taller than the screen and take seconds to
// lay out, so it is shown instead in a read-only view of the same size limits that wraps it
// anywhere and scrolls.
void ShowMessageBox(const QString& caption, const QString& text, QWidget* owner);

} // namespace forms
