// SPDX-License-Identifier: MIT
// The two commands read both edits afresh, hand their texts whole to the calculation core and
// show its text; an error leaves the result box as it was, with its tooltip and menu.
#include "app/Unit1.h"

#include "calc/commands.h"
#include "forms/tapplication.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* Owner, const QString& description) : forms::TForm(Owner)
{
    ReadDescription(description);
    for (forms::TLabel* box : {Label1, Label2}) {
        // The menu comes by mouse only: the boxes never take the focus, so no key reaches them.
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, this,
                [this, box](const QPoint& at) { ShowResultMenu(box, at); });
    }
}

void TForm1::ShowResultMenu(forms::TLabel* box, const QPoint& at)
{
    auto copying = [](const QString& text) { return [text] { QGuiApplication::clipboard()->setText(text); }; };
    // Shown without blocking, and gone once it closes.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* shown = menu->addAction(QStringLiteral("Копировать"), menu, copying(box->text()));
    shown->setEnabled(!box->text().isEmpty());
    if (box == Label2 && !exact_lcm_.isEmpty())
        menu->addAction(QStringLiteral("Копировать точное значение"), menu, copying(exact_lcm_));
    menu->popup(box->mapToGlobal(at));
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
    const calc::ResultText shown =
        calc::LcmCommand(text1, text2, forms::Application->DecimalSeparator(), Number1, Number2, Remainder);
    // Asked only once the command has succeeded, so it cannot fail: the same texts, the same loop.
    const calc::ResultText exact = calc::LcmExactText(text1, text2);
    Label2->SetCaption(shown.view());
    exact_lcm_ = exact == shown.view()
        ? QString()
        : QString::fromLatin1(exact.view().data(), static_cast<qsizetype>(exact.view().size()));
    Label2->setToolTip(exact_lcm_);
}
