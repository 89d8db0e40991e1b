// SPDX-License-Identifier: MIT
// The window of a form: the QWidget its model fills, with the form's own properties.
#pragma once

#include "forms/formmodel.h"
#include "forms/tcontrols.h"

#include <QWidget>

#include <vector>

namespace forms {

class TForm;

class InputTranslator;

// The model's sizes are design pixels, which Qt's high-DPI scaling scales with the whole window;
// the window system places it (the model's Left and Top are not used).
class TFormWindow : public QWidget {
    Q_OBJECT

public:
    explicit TFormWindow(TForm& form);

    // Sets the window's look and makes its controls, in the model's order; the controls are
    // returned in the same order. The tab order is the interaction layer's.
    std::vector<TControl*> Build(const model::Form& form);

protected:
    // Every close request is the form's to decide.
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyColor();

    TForm& form_;
    model::FormColor color_ = model::FormColor::BtnFace;
    InputTranslator* input_ = nullptr;
};

} // namespace forms
