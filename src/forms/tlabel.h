// SPDX-License-Identifier: MIT
// A text label of a form: either sized to its caption (the prompt) or a fixed box that draws its
// text from the top-left corner and clips it (the result boxes). To assistive technology it is
// static text named by its accessible name (else its caption), with its caption as the value
// where the name is another text.
#pragma once

#include <QLabel>

#include <string_view>

namespace forms {

class TLabel : public QLabel {
    Q_OBJECT
    // After text and font in a description: the size follows them from then on.
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)

public:
    explicit TLabel(QWidget* parent = nullptr);

    bool AutoSize() const { return auto_size_; }
    void SetAutoSize(bool on);

    // Shows a UTF-8 text and announces it to assistive technology; the same text again leaves
    // the label untouched and announces nothing.
    void SetCaption(std::string_view utf8);

protected:
    void changeEvent(QEvent* event) override;

private:
    void AdjustBounds();

    bool auto_size_ = true;
};

} // namespace forms
