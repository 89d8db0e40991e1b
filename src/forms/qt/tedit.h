// SPDX-License-Identifier: MIT
// The single-line edit box of a form.
#pragma once

#include "forms/tcontrols.h"

#include <QLineEdit>

#include <string>

namespace forms {

class QtEdit : public QLineEdit, public TEdit {
    Q_OBJECT

public:
    explicit QtEdit(QWidget* parent = nullptr);

    std::string Name() const override;
    void PopupMenu(std::vector<TMenuItem> items) override;

    // UTF-8, exactly as typed.
    std::string Text() const override;
    void SetText(std::string_view text) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace forms
