// SPDX-License-Identifier: MIT
// A small form of the window layer's tests, read from TTESTFORM.ui or a damaged copy of it.
#pragma once

#include "forms/tbitbtn.h"
#include "forms/tedit.h"
#include "forms/tform.h"
#include "forms/tlabel.h"

#include <QPointer>

class TTestForm : public forms::TForm {
    Q_OBJECT
    Q_PROPERTY(forms::TLabel* Label1 MEMBER Label1)
    Q_PROPERTY(forms::TEdit* Edit1 MEMBER Edit1)
    Q_PROPERTY(forms::TBitBtn* BitBtn1 MEMBER BitBtn1)
    Q_PROPERTY(forms::TBitBtn* BitBtn2 MEMBER BitBtn2)

public:
    static inline QString description = QStringLiteral(":/TTESTFORM.ui");

    explicit TTestForm(QWidget* Owner) : forms::TForm(Owner) { ReadDescription(description); }

    forms::TLabel* Label1 = nullptr;
    forms::TEdit* Edit1 = nullptr;
    forms::TBitBtn* BitBtn1 = nullptr;
    forms::TBitBtn* BitBtn2 = nullptr;

    int clicks = 0;
    QPointer<QObject> last_sender;

public slots:
    void BitBtn1Click(QObject* Sender)
    {
        ++clicks;
        last_sender = Sender;
    }
};
