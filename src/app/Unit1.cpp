// SPDX-License-Identifier: MIT
// The two commands read both edits afresh, hand their texts whole to the calculation core and
// show its text; an error leaves the result box as it was.
#include "app/Unit1.h"

#include "calc/commands.h"
#include "forms/tapplication.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* Owner, const QString& description) : forms::TForm(Owner)
{
    ReadDescription(description);
}

void TForm1::BitBtn1Click(QObject* /*Sender*/)
{
    const std::string text1 = Edit1->Text();
    const std::string text2 = Edit2->Text();
    Label1->SetCaption(calc::GcdCommand(text1, text2, Number1, Number2, Remainder).view());
}

void TForm1::BitBtn2Click(QObject* /*Sender*/)
{
    const std::string text1 = Edit1->Text();
    const std::string text2 = Edit2->Text();
    Label2->SetCaption(
        calc::LcmCommand(text1, text2, forms::Application->DecimalSeparator(), Number1, Number2, Remainder)
            .view());
}
