// SPDX-License-Identifier: MIT
// The image button: a caption and a glyph side by side on the classic button face, with stock
// kinds that bring their own caption, picture and action.
#pragma once

#include "forms/formmodel.h"
#include "forms/qt/qtcontrol.h"
#include "forms/tcontrols.h"

#include <QAbstractButton>
#include <QPixmap>

#include <string>
#include <vector>

namespace forms {

class QtBitBtn : public QtControl<QAbstractButton, TBitBtn> {
    Q_OBJECT

public:
    enum TBitBtnKind { bkCustom, bkClose };
    enum TButtonLayout { blGlyphLeft, blGlyphRight };

    explicit QtBitBtn(QWidget* parent = nullptr);

    // The caption as the model parsed it: the shown text, the character drawn underlined and
    // the accelerator keys that character gives.
    void SetCaption(const model::Caption& caption);

    TBitBtnKind Kind() const { return kind_; }
    // bkClose makes a click close the window the button is on, after any bound handler.
    void SetKind(TBitBtnKind kind) { kind_ = kind; }

    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout layout);

    // The face shows through the picture's transparent colour.
    QPixmap Glyph() const { return glyph_; }
    void SetGlyph(const model::Picture& glyph);

    // How many cells of equal width the glyph holds: cell 0 normal, cell 1 disabled; 1 to 4,
    // as the model allows.
    int NumGlyphs() const { return num_glyphs_; }
    void SetNumGlyphs(int count);

    // Where the caption and the glyph are drawn on an unpressed button, in widget coordinates.
    QRect CaptionRect() const;
    QRect GlyphRect() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Click();
    void GrabAccelerator(char32_t mnemonic);
    void UnderlineMarked(QPainter& painter, const QRect& caption, const QBrush& brush) const;
    QSize CaptionSize() const;
    QSize CellSize() const;
    model::ButtonFace Face(const QRect& client, bool pressed) const;

    TBitBtnKind kind_ = bkCustom;
    TButtonLayout layout_ = blGlyphLeft;
    QPixmap glyph_;
    int num_glyphs_ = 1;
    qsizetype marked_ = -1; // where the underlined character starts in text(); -1 if none
    int plain_key_id_ = 0;
    int shifted_key_id_ = 0;
};

} // namespace forms
