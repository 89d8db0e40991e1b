// SPDX-License-Identifier: MIT
// The image button: a caption and a glyph side by side on the classic button face, with stock
// kinds that bring their own caption, picture and action.
#pragma once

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

    // Pixels between caption and glyph.
    static constexpr int kSpacing = 4;

    explicit QtBitBtn(QWidget* parent = nullptr);

    // The caption, with the accelerator keys its ampersand gives.
    void SetCaption(const QString& caption);

    TBitBtnKind Kind() const { return kind_; }
    // bkClose makes a click close the window the button is on, after any bound handler.
    void SetKind(TBitBtnKind kind) { kind_ = kind; }

    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout layout);

    // The bitmap's bottom-left pixel is its transparent colour: the face shows through it.
    QPixmap Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap& glyph);

    // How many cells of equal width the glyph holds: cell 0 normal, cell 1 disabled.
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
    void GrabAccelerator();
    QSize CaptionSize() const;
    QSize CellSize() const;
    int GroupLeft() const;

    TBitBtnKind kind_ = bkCustom;
    TButtonLayout layout_ = blGlyphLeft;
    QPixmap glyph_;
    int num_glyphs_ = 1;
    int plain_key_id_ = 0;
    int shifted_key_id_ = 0;
};

} // namespace forms
