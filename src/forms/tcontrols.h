// SPDX-License-Identifier: MIT
// The controls a form description can hold, as the program's own code sees them: no toolkit
// type appears here. Each backend (forms/qt, forms/win32) makes classes that derive from one of
// these and from its toolkit's control.
//
// Texts: "window text" is what the number core reads and writes, UTF-8 on every platform (see
// backend.h), as are the texts written in the program's own source, such as menu captions.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class TObject {
public:
    virtual ~TObject() = default;
};

// A bound event handler; Sender is the control that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// One entry of a popup menu.
struct TMenuItem {
    std::string Caption; // UTF-8
    bool Enabled = true;
    std::function<void()> OnClick;
};

class TControl : public TObject {
public:
    // The control's name in its form description ("Edit1").
    virtual std::string Name() const = 0;

    // Shows a popup menu of these items at the mouse pointer, over this control. Without
    // blocking on Linux; the items' handlers run inside the application's dispatch.
    virtual void PopupMenu(std::vector<TMenuItem> items) = 0;

    // Called when the user asks for this control's context menu (a right click).
    TNotifyEvent OnContextPopup;

    // Where a request for a context menu from the keyboard (the Menu key, Shift+F10) goes while
    // this control has the focus: to that control's OnContextPopup, its menu shown at that
    // control, so a control the focus never reaches has a keyboard way to its menu. Null: to this
    // control's own.
    TControl* KeyboardPopupTarget = nullptr;
};

class TEdit : public TControl {
public:
    static constexpr const char* kClassName = "TEdit";

    // The whole text as window text, exactly as typed: the number conversions work on bytes, and
    // a character they do not know must reach them (and the error message) unchanged.
    virtual std::string Text() const = 0;
};

class TLabel : public TControl {
public:
    static constexpr const char* kClassName = "TLabel";

    virtual std::string Caption() const = 0;
    // Shows a window text and announces it to assistive technology; the same text again leaves
    // the label untouched and announces nothing.
    virtual void SetCaption(std::string_view text) = 0;

    // The tooltip (window text); empty for none.
    virtual void SetHint(std::string_view text) = 0;
};

class TBitBtn : public TControl {
public:
    static constexpr const char* kClassName = "TBitBtn";

    // Called on every click, by mouse or key. The form binds it to the handler its description
    // names, already wrapped in the application's dispatch.
    TNotifyEvent OnClick;
};

} // namespace forms
