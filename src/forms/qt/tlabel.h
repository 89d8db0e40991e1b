// SPDX-License-Identifier: MIT
// A text label of a form: either sized to its caption (the prompt) or a fixed box that draws its
// text from the top-left corner and clips it (the result boxes). To assistive technology it is
// static text named by its accessible name (else its caption), with its caption as the value
// where the name is another text, and its shown text readable through the Text interface.
#pragma once

#include "forms/qt/qtcontrol.h"
#include "forms/tcontrols.h"

#include <QLabel>

#include <string>
#include <string_view>
#include <vector>

namespace forms {

class QtLabel : public QtControl<QLabel, TLabel> {
    Q_OBJECT

public:
    explicit QtLabel(QWidget* parent = nullptr);

    // After text and font in a description: the size follows them from then on.
    void SetAutoSize(bool on);

    std::string Caption() const override;
    void SetHint(std::string_view hint) override;
    void Announce() override;

protected:
    void ShowCaption(std::string_view utf8) override;
    void changeEvent(QEvent* event) override;

private:
    void AdjustBounds();

    bool auto_size_ = true;
    QString before_; // the caption the last one replaced, for the text's change event
};

} // namespace forms
