// SPDX-License-Identifier: MIT
// The single-line edit box of a form.
#pragma once

#include <QLineEdit>

#include <string>

namespace forms {

class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

    // The whole text as UTF-8 bytes, exactly as typed: the number conversions work on bytes, and
    // a character they do not know must reach them (and the error message) unchanged.
    std::string Text() const;
};

} // namespace forms
