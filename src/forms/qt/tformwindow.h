// SPDX-License-Identifier: MIT
// The window of a form: the QWidget its model fills, with the form's own properties.
#pragma once

#include "forms/formmodel.h"
#include "forms/tcontrols.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace forms {

class TForm;

class TFormWindow : public QWidget {
    Q_OBJECT

public:
    // The window's background: one of the system's colours, taken from the application palette.
    enum TColor { clBtnFace, clWindow };

    explicit TFormWindow(TForm& form);

    // Sets the window's look and makes its controls, in the model's order, with the model's tab
    // order; the controls are returned in the same order.
    std::vector<TControl*> Build(const model::Form& form);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // The resolution the description was designed at: its font sizes are points at this many
    // pixels per inch. Qt's high-DPI scaling then scales the window as a whole.
    int PixelsPerInch() const { return pixels_per_inch_; }

    // The height of "0" in the form's font at design time, kept with the description; none
    // where it gives none.
    std::optional<int> TextHeight() const { return text_height_; }

    // The stored position, only kept: the window system places the window.
    int Left() const { return left_; }
    int Top() const { return top_; }

protected:
    bool event(QEvent* event) override;
    // Every close request is the form's to decide.
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyColor();

    TForm& form_;
    TColor color_ = clBtnFace;
    int pixels_per_inch_ = model::kDesignPixelsPerInch;
    std::optional<int> text_height_;
    int left_ = 0;
    int top_ = 0;
    int close_key_id_ = 0;
};

} // namespace forms
