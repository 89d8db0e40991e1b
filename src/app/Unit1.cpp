// SPDX-License-Identifier: MIT
// The two commands read both edits afresh, hand their texts whole to the calculation core and
// show its text; an error leaves the result box as it was, with its tooltip and menu.
#include "app/Unit1.h"

#include "calc/commands.h"
#include "forms/clipboard.h"
#include "forms/tapplication.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(forms::TObject* Owner, std::string_view description) : forms::TForm(Owner)
{
    ReadDescription<TForm1>(description, "TForm1",
                            {{"Edit1", &TForm1::Edit1},
                             {"Edit2", &TForm1::Edit2},
                             {"BitBtn1", &TForm1::BitBtn1},
                             {"BitBtn2", &TForm1::BitBtn2},
                             {"Label1", &TForm1::Label1},
                             {"Label2", &TForm1::Label2},
                             {"Label3", &TForm1::Label3},
                             {"BitBtn3", &TForm1::BitBtn3}},
                            {{"BitBtn1Click", &TForm1::BitBtn1Click}, {"BitBtn2Click", &TForm1::BitBtn2Click}});
    for (forms::TLabel* box : {Label1, Label2})
        box->OnContextPopup = [this, box](forms::TObject*) { ShowResultMenu(*box); };
    // The boxes never take the focus: from the keyboard, each button opens the menu of the box it
    // fills.
    BitBtn1->KeyboardPopupTarget = Label1;
    BitBtn2->KeyboardPopupTarget = Label2;
}

void TForm1::ShowResultMenu(forms::TLabel& box)
{
    auto copying = [](std::string text) { return [text] { forms::SetClipboardText(text); }; };
    const std::string shown = box.Caption();
    std::vector<forms::TMenuItem> items{{"Копировать", !shown.empty(), copying(shown)}};
    if (&box == Label2 && !exact_lcm_.empty())
        items.push_back({"Копировать точное значение", true, copying(exact_lcm_)});
    box.PopupMenu(std::move(items));
}

void TForm1::BitBtn1Click(forms::TObject* /*Sender*/)
{
    const std::string text1 = Edit1->Text();
    const std::string text2 = Edit2->Text();
    Label1->SetCaption(calc::GcdCommand(text1, text2, Number1, Number2, Remainder).view());
}

void TForm1::BitBtn2Click(forms::TObject* /*Sender*/)
{
    const std::string text1 = Edit1->Text();
    const std::string text2 = Edit2->Text();
    const calc::LcmTexts lcm =
        calc::LcmCommandTexts(text1, text2, forms::Application->DecimalSeparator(), Number1, Number2, Remainder);
    Label2->SetCaption(lcm.shown.view());
    exact_lcm_ = lcm.exact == lcm.shown.view() ? std::string() : std::string(lcm.exact.view());
    Label2->SetHint(exact_lcm_);
}
