// SPDX-License-Identifier: MIT
// The image button: a caption and a glyph side by side on the classic button face, with stock
// kinds that bring their own caption, picture and action.
#pragma once

#include "forms/formmodel.h"
#include "forms/qt/qtcontrol.h"
#include "forms/tcontrols.h"

#include <QAbstractButton>
#include <QPixmap>

namespace forms {

class QtBitBtn : public QtControl<QAbstractButton, TBitBtn> {
    Q_OBJECT

public:
    explicit QtBitBtn(QWidget* parent = nullptr);

    // The caption as the model parsed it: the shown text, the character drawn underlined, and
    // Alt with it as the key assistive technology reports (the layer presses the button on it).
    void SetCaption(const model::Caption& caption);

    void SetLayout(model::ButtonLayout layout);
    // The glyph of the model and the number of its cells (cell 0 normal, cell 1 disabled): each
    // drawn from the model's cells, the face showing through their transparent colour.
    void SetGlyph(const model::Picture& glyph, int num_glyphs);

    // The caption and the glyph as the model lays them out on this button, in widget coordinates.
    model::ButtonFace Face(bool pressed) const;

    QSize sizeHint() const override;

protected:
    // The keys are the layer's: none presses or moves anything here.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UnderlineMarked(QPainter& painter, const QRect& caption, const QBrush& brush) const;
    QSize CaptionSize() const;
    model::ButtonFace FaceIn(const QRect& client, bool pressed) const;

    model::ButtonLayout layout_ = model::ButtonLayout::GlyphLeft;
    QPixmap normal_;        // cell 0
    QPixmap disabled_;      // cell 1, where there is one
    qsizetype marked_ = -1; // where the underlined character starts in text(); -1 if none
};

} // namespace forms
