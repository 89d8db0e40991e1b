// SPDX-License-Identifier: MIT
// The image button: a caption and a glyph side by side on the classic button face, with stock
// kinds that bring their own caption, picture and action.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

#include <functional>

namespace forms {

// A bound click handler; its argument is the control that raised the event.
using TNotifyEvent = std::function<void(QObject* Sender)>;

class TBitBtn : public QAbstractButton {
    Q_OBJECT
    // Replaces QAbstractButton's text property so a caption from a description also gets the
    // button's accelerator keys.
    Q_PROPERTY(QString text READ text WRITE SetCaption)
    Q_PROPERTY(TBitBtnKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(TButtonLayout Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(QPixmap Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)

public:
    enum TBitBtnKind { bkCustom, bkClose };
    Q_ENUM(TBitBtnKind)
    enum TButtonLayout { blGlyphLeft, blGlyphRight };
    Q_ENUM(TButtonLayout)

    // Pixels between caption and glyph.
    static constexpr int kSpacing = 4;

    explicit TBitBtn(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);

    TBitBtnKind Kind() const { return kind_; }
    // bkClose sets the stock caption "&Close" and the door picture, and makes a click close the
    // window the button is on.
    void SetKind(TBitBtnKind kind);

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

    TNotifyEvent OnClick;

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
