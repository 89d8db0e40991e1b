// SPDX-License-Identifier: MIT
// The controls a form description can hold, as the program's own code sees them: no toolkit
// type appears here. Each backend (forms/qt, forms/win32, forms/web, forms/headless) makes classes
// that derive from one of these and from its toolkit's control.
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

    // Called when the user asks for this control's context menu: a right click on it, or from the
    // keyboard (the Menu key, Shift+F10) while it has the focus, unless KeyboardPopupTarget says
    // otherwise. Its PopupMenu then opens where the interaction layer says (forms/interaction.h,
    // CurrentMenuPlace): at the pointer, or under the control whose menu it is.
    TNotifyEvent OnContextPopup;

    // Where a request for a context menu from the keyboard (the Menu key, Shift+F10) goes while
    // this control has the focus: to that control's OnContextPopup, its menu shown under that
    // control, so a control the focus never reaches has a keyboard way to its menu. Null: to this
    // control's own. A pointer's request never goes to the target: a right click on a control
    // asks for that control's own menu.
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
    // Shows a window text; the same text again repaints nothing. A label the model says
    // announces (a result box) tells assistive technology: set by a command, once the command
    // has succeeded, even with the text it had (the user asked, and hears the answer); set
    // otherwise, when the text is a new one. Decided by the interaction layer.
    void SetCaption(std::string_view text);

    // The tooltip (window text); empty for none.
    virtual void SetHint(std::string_view text) = 0;

protected:
    // The backend's part of SetCaption: draw text, which differs from the caption shown.
    virtual void ShowCaption(std::string_view text) = 0;

public:
    // The backend's part of an announcement: tell assistive technology the label's name and its
    // caption as it stands now, whether or not it changed.
    virtual void Announce() = 0;
};

class TBitBtn : public TControl {
public:
    static constexpr const char* kClassName = "TBitBtn";

    // Called on every press, by pointer, key, accelerator or a click with no pointer; the
    // interaction layer decides which input presses (forms/interaction.h). The form binds it to
    // the handler its description names, already wrapped in the application's dispatch.
    TNotifyEvent OnClick;
};

} // namespace forms
