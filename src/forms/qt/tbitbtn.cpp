// SPDX-License-Identifier: MIT
// The classic image button. The style draws the bevel and the dotted focus rectangle; the button lays out caption and
// glyph itself, because no style centres a caption and a glyph as one group with the glyph on either side.
#include "forms/qt/tbitbtn.h"

#include <QBitmap>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

namespace forms {

namespace {

constexpr int kFocusRectInset = 4;

} // namespace

QtBitBtn::QtBitBtn(QWidget* parent) : QtControl(parent)
{
    connect(this, &QAbstractButton::clicked, this, &QtBitBtn::Click);
}

void QtBitBtn::SetCaption(const QString& caption)
{
    setText(caption);
    GrabAccelerator();
    updateGeometry();
    update();
}

void QtBitBtn::GrabAccelerator()
{
    // Alt+letter comes with the caption from QAbstractButton; the plain letter (with or without
    // Shift) works too while a button has the focus. An edit with the focus takes plain letters
    // for typing first, through its shortcut override, so they never reach the button there.
    if (plain_key_id_ != 0)
        releaseShortcut(plain_key_id_);
    if (shifted_key_id_ != 0)
        releaseShortcut(shifted_key_id_);
    plain_key_id_ = shifted_key_id_ = 0;
    const QKeySequence alt = QKeySequence::mnemonic(text());
    if (alt.isEmpty())
        return;
    const QKeyCombination key = alt[0];
    plain_key_id_ = grabShortcut(QKeySequence(key.key()), Qt::WindowShortcut);
    shifted_key_id_ = grabShortcut(QKeySequence(Qt::SHIFT | key.key()), Qt::WindowShortcut);
}

void QtBitBtn::SetLayout(TButtonLayout layout)
{
    layout_ = layout;
    update();
}

void QtBitBtn::SetGlyph(const QPixmap& glyph)
{
    if (glyph.isNull()) {
        glyph_ = QPixmap();
    } else {
        QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
        const QRgb transparent = image.pixel(0, image.height() - 1);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (line[x] == transparent)
                    line[x] = qRgba(0, 0, 0, 0);
            }
        }
        glyph_ = QPixmap::fromImage(image);
    }
    updateGeometry();
    update();
}

void QtBitBtn::SetNumGlyphs(int count)
{
    num_glyphs_ = count < 1 ? 1 : count;
    updateGeometry();
    update();
}

QSize QtBitBtn::CaptionSize() const
{
    if (text().isEmpty())
        return {0, 0};
    return fontMetrics().size(Qt::TextShowMnemonic | Qt::TextSingleLine, text());
}

QSize QtBitBtn::CellSize() const
{
    if (glyph_.isNull())
        return {0, 0};
    return {glyph_.width() / num_glyphs_, glyph_.height()};
}

int QtBitBtn::GroupLeft() const
{
    const int caption = CaptionSize().width();
    const int cell = CellSize().width();
    const int group = caption + cell + (caption > 0 && cell > 0 ? kSpacing : 0);
    // Integer halving leaves an odd spare pixel on the right.
    return (width() - group) / 2;
}

QRect QtBitBtn::CaptionRect() const
{
    const QSize caption = CaptionSize();
    const QSize cell = CellSize();
    int left = GroupLeft();
    if (layout_ == blGlyphLeft && cell.width() > 0)
        left += cell.width() + (caption.width() > 0 ? kSpacing : 0);
    return {left, (height() - caption.height()) / 2, caption.width(), caption.height()};
}

QRect QtBitBtn::GlyphRect() const
{
    const QSize caption = CaptionSize();
    const QSize cell = CellSize();
    int left = GroupLeft();
    if (layout_ == blGlyphRight && caption.width() > 0)
        left += caption.width() + (cell.width() > 0 ? kSpacing : 0);
    return {left, (height() - cell.height()) / 2, cell.width(), cell.height()};
}

QSize QtBitBtn::sizeHint() const
{
    const QSize caption = CaptionSize();
    const QSize cell = CellSize();
    const int spacing = caption.width() > 0 && cell.width() > 0 ? kSpacing : 0;
    return {caption.width() + spacing + cell.width() + 2 * (kFocusRectInset + 2),
            qMax(caption.height(), cell.height()) + 2 * (kFocusRectInset + 2)};
}

bool QtBitBtn::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        // An accelerator presses the button at once, wherever the focus is, and leaves the
        // focus where it was.
        if (isEnabled())
            click();
        return true;
    }
    return QAbstractButton::event(event);
}

void QtBitBtn::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused button; no button is a default button that takes Enter from
    // elsewhere. Space and the arrow keys are QAbstractButton's own.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QtControl::keyPressEvent(event);
}

void QtBitBtn::Click()
{
    // The form wraps a bound handler in the application's dispatch.
    if (OnClick)
        OnClick(this);
    if (kind_ == bkClose)
        window()->close();
}

void QtBitBtn::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const bool pressed = isDown();
    const bool focused = hasFocus();

    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    QRect face = rect();
    if (focused) {
        // The focused button's one-pixel frame in the window-frame colour; the Windows style
        // has no default-button frame of its own to draw.
        painter.setPen(palette().color(QPalette::Shadow));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(face.adjusted(0, 0, -1, -1));
        face.adjust(1, 1, -1, -1);
    }
    // With the default-button feature the Windows style draws a pressed face flat inside a
    // shadow-coloured border instead of a sunken bevel.
    QStyleOptionButton face_option = option;
    face_option.rect = face;
    if (pressed)
        face_option.features |= QStyleOptionButton::DefaultButton;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &face_option, &painter, this);

    const QPoint shift = pressed ? QPoint(1, 1) : QPoint(0, 0);
    if (!glyph_.isNull()) {
        const QSize cell = CellSize();
        const int index = !isEnabled() && num_glyphs_ > 1 ? 1 : 0;
        painter.drawPixmap(GlyphRect().topLeft() + shift, glyph_,
                           QRect(index * cell.width(), 0, cell.width(), cell.height()));
    }
    if (!text().isEmpty()) {
        style()->drawItemText(&painter, CaptionRect().translated(shift),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine, palette(),
                              isEnabled(), text(), QPalette::ButtonText);
    }
    if (focused) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.rect = rect().adjusted(kFocusRectInset, kFocusRectInset, -kFocusRectInset, -kFocusRectInset);
        focus.backgroundColor = palette().color(QPalette::Button);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

} // namespace forms
