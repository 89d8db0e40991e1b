// SPDX-License-Identifier: MIT
// What a screen reader reads of a control, answered by the control itself: its accessible
// object (IAccessible) is the system's standard one for its window with the model's name, a
// role and, for a label, its caption as the value; a label is also a UI Automation element of
// its own, a polite live region where the model says it announces. Nothing of COM, oleacc or UI
// Automation is loaded before a client first asks (WM_GETOBJECT): a start-up without a screen
// reader pays for none of it.
#pragma once

#include "forms/win32/winapi.h"

#include <optional>
#include <string>

namespace forms::win32 {

class ControlAccessible;
class LabelAutomation;

class Accessibility {
public:
    enum class Kind { Edit, Label, Button };

    // name: the model's accessible name; id: the control's name in the description; live: a
    // label that announces its new captions.
    Accessibility(Kind kind, std::wstring name, std::wstring id, bool live);
    ~Accessibility();
    Accessibility(const Accessibility&) = delete;
    Accessibility& operator=(const Accessibility&) = delete;

    // The answer to WM_GETOBJECT for the control's window; nullopt where the window's own answer
    // stands (another object, or the system's COM not there).
    std::optional<LRESULT> Answer(HWND handle, WPARAM wparam, LPARAM lparam);

    // Tells clients that the label's caption is the news, whether or not it changed: a live
    // region's change, which screen readers speak without the focus moving there.
    void Announce(HWND handle);

private:
    // The label's UI Automation element, made the first time it is needed; null for another
    // control, or without UI Automation.
    LabelAutomation* Element(HWND handle);

    Kind kind_;
    std::wstring name_, id_;
    bool live_;
    ControlAccessible* object_ = nullptr;   // made at the first request for it
    LabelAutomation* automation_ = nullptr; // likewise
};

} // namespace forms::win32
