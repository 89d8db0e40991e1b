// SPDX-License-Identifier: MIT
// The main window: two numbers in, their greatest common divisor and least common multiple out.
#pragma once

#include "forms/tbitbtn.h"
#include "forms/tedit.h"
#include "forms/tform.h"
#include "forms/tlabel.h"

#include <QString>

#include <cstdint>

class QPoint;

class TForm1 : public forms::TForm {
    Q_OBJECT
    // Filled by name from the form description.
    Q_PROPERTY(forms::TEdit* Edit1 MEMBER Edit1)
    Q_PROPERTY(forms::TEdit* Edit2 MEMBER Edit2)
    Q_PROPERTY(forms::TBitBtn* BitBtn1 MEMBER BitBtn1)
    Q_PROPERTY(forms::TBitBtn* BitBtn2 MEMBER BitBtn2)
    Q_PROPERTY(forms::TLabel* Label1 MEMBER Label1)
    Q_PROPERTY(forms::TLabel* Label2 MEMBER Label2)
    Q_PROPERTY(forms::TLabel* Label3 MEMBER Label3)
    Q_PROPERTY(forms::TBitBtn* BitBtn3 MEMBER BitBtn3)

public:
    // The form's own description, a resource of the program.
    static inline const QString kDescription = QStringLiteral(":/TFORM1");

    explicit TForm1(QWidget* Owner, const QString& description = kDescription);

    forms::TEdit* Edit1 = nullptr;
    forms::TEdit* Edit2 = nullptr;
    forms::TBitBtn* BitBtn1 = nullptr;
    forms::TBitBtn* BitBtn2 = nullptr;
    forms::TLabel* Label1 = nullptr;
    forms::TLabel* Label2 = nullptr;
    forms::TLabel* Label3 = nullptr;
    forms::TBitBtn* BitBtn3 = nullptr;

public slots:
    // The commands, bound to the buttons' OnClick by the description. Both let their errors go
    // to the application's error box.
    void BitBtn1Click(QObject* Sender);
    void BitBtn2Click(QObject* Sender);

public:
    // The working numbers of the Euclid loop, kept between commands.
    std::int32_t Number1 = 0;
    std::int32_t Number2 = 0;
    std::int32_t Remainder = 0;

private:
    // A right click on a result box: "Копировать" takes the text shown; on the LCM box, while it
    // shows a rounded form, "Копировать точное значение" takes the whole multiple.
    void ShowResultMenu(forms::TLabel* box, const QPoint& at);

    // The whole multiple behind Label2's rounded form, also its tooltip; empty while Label2
    // shows plain digits, which are exact already.
    QString exact_lcm_;
};

extern TForm1* Form1;
