// SPDX-License-Identifier: MIT
// A small form of the window layer's tests, read from TTESTFORM.ui or a damaged copy of it.
#pragma once

#include "forms/qt/qtwidgets.h"
#include "forms/tcontrols.h"
#include "forms/tform.h"

#include <functional>
#include <string>

class TTestForm : public forms::TForm {
public:
    static inline std::string description = ":/TTESTFORM.ui";

    explicit TTestForm(forms::TObject* Owner) : forms::TForm(Owner)
    {
        ReadDescription<TTestForm>(description, "TTestForm",
                                   {{"Label1", &TTestForm::Label1},
                                    {"Edit1", &TTestForm::Edit1},
                                    {"BitBtn1", &TTestForm::BitBtn1},
                                    {"BitBtn2", &TTestForm::BitBtn2}},
                                   {{"BitBtn1Click", &TTestForm::BitBtn1Click}});
    }

    forms::TLabel* Label1 = nullptr;
    forms::TEdit* Edit1 = nullptr;
    forms::TBitBtn* BitBtn1 = nullptr;
    forms::TBitBtn* BitBtn2 = nullptr;

    // The window and controls as Qt widgets, for driving and looking at them.
    forms::TFormWindow* widget() const { return forms::Widget(this); }
    forms::QtLabel* label() const { return forms::Widget(Label1); }
    forms::QtEdit* edit() const { return forms::Widget(Edit1); }
    forms::QtBitBtn* button() const { return forms::Widget(BitBtn1); }
    forms::QtBitBtn* close_button() const { return forms::Widget(BitBtn2); }

    int clicks = 0;
    forms::TObject* last_sender = nullptr;
    // What a click runs besides counting; may throw, as a command does.
    std::function<void()> on_click;

    void BitBtn1Click(forms::TObject* Sender)
    {
        ++clicks;
        last_sender = Sender;
        if (on_click)
            on_click();
    }
};
