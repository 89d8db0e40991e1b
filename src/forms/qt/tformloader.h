// SPDX-License-Identifier: MIT
// Builds a form's window and controls from its description, read into a tree beforehand. What
// each class takes is listed here, with the value kinds it takes them in; anything else is an
// error naming it, so a description that would look different fails to load instead.
#pragma once

#include "forms/formreader.h"
#include "forms/tcontrols.h"

#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace forms {

class TFormWindow;

struct LoadedControl {
    QWidget* widget;
    TControl* control;
    std::string class_name; // as the description gives it ("TEdit")
    std::string on_click;   // the handler a TBitBtn's OnClick names; empty if none
};

// Sets the window's properties and makes its controls with theirs, in the description's order.
// The root must be of class_name: the form itself is filled in, not a new one. Throws EReadError
// with a plain sentence; the caller says which description it was.
std::vector<LoadedControl> BuildForm(const desc::Document& document, std::string_view class_name, TFormWindow& window);

// The tab order the description lists, among the window's controls.
void SetTabOrder(const std::vector<std::string>& tab_stops, TFormWindow& window);

} // namespace forms
