// SPDX-License-Identifier: MIT
// The single-line edit box of a form.
#pragma once

#include "forms/qt/qtcontrol.h"
#include "forms/tcontrols.h"

#include <QLineEdit>

#include <string>

namespace forms {

class QtEdit : public QtControl<QLineEdit, TEdit> {
    Q_OBJECT

public:
    explicit QtEdit(QWidget* parent = nullptr);

    // UTF-8, exactly as typed.
    std::string Text() const override;
};

} // namespace forms
