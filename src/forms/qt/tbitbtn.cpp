// SPDX-License-Identifier: MIT
// The classic image button. The style draws the bevel and the dotted focus rectangle; the button draws caption and
// glyph itself where the form model lays them out, because no style centres a caption and a glyph as one group with
// the glyph on either side.
#include "forms/qt/tbitbtn.h"

#include "forms/interaction.h"
#include "forms/qt/text.h"

#include <QBitmap>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include <cmath>
#include <string_view>

namespace forms {

namespace {

constexpr int kFocusRectInset = 4;

QRect ToQRect(const model::Rect& r)
{
    return {r.x, r.y, r.width, r.height};
}

} // namespace

QtBitBtn::QtBitBtn(QWidget* parent) : QtControl(parent)
{
    // A click with no pointer behind it: a screen reader's press action, QAbstractButton::click().
    // The pointer's and the keys' presses never reach QAbstractButton.
    connect(this, &QAbstractButton::clicked, this, [this] { input::Invoke(*this); });
}

void QtBitBtn::SetCaption(const model::Caption& caption)
{
    // text() holds the shown text, which Qt reads as the accessible name when there is no
    // other; it has no marks left, so Qt's own reading of ampersands plays no part.
    marked_ = caption.marked == model::Caption::kUnmarked
                  ? -1
                  : FromWindowText(std::string_view(caption.shown).substr(0, caption.marked)).size();
    setText(FromWindowText(caption.shown));
    // Reported to assistive technology as the button's key; the window's translation takes every
    // shortcut override, so Qt never presses the button on it itself.
    setShortcut(caption.mnemonic == 0 ? QKeySequence()
                                      : QKeySequence(Qt::ALT | static_cast<Qt::Key>(QChar::toUpper(caption.mnemonic))));
    updateGeometry();
    update();
}

void QtBitBtn::UnderlineMarked(QPainter& painter, const QRect& caption, const QBrush& brush) const
{
    if (marked_ < 0)
        return;
    // Placed, rounded and as thick as Qt draws an underlined run of this font, so the caption
    // looks as a mnemonic drawn by Qt does.
    const QFontMetricsF metrics(font());
    const QString shown = text();
    const qsizetype length = shown.at(marked_).isHighSurrogate() ? 2 : 1;
    const qreal left = caption.x() + metrics.horizontalAdvance(shown.left(marked_));
    const qreal right = left + metrics.horizontalAdvance(shown.mid(marked_, length));
    // Below the rounded-up underline position, but within the descent.
    qreal offset = std::ceil(metrics.underlinePos()) + 0.5;
    if (metrics.underlinePos() <= metrics.descent())
        offset = qMin(offset, metrics.descent() - 0.5);
    const qreal y = caption.y() + metrics.ascent() + offset;
    QPen pen(brush, metrics.lineWidth());
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(QLineF(std::floor(left), y, std::floor(right), y));
}

void QtBitBtn::SetLayout(model::ButtonLayout layout)
{
    layout_ = layout;
    update();
}

namespace {

QPixmap PixmapOf(const model::RgbaImage& cell)
{
    if (cell.width <= 0 || cell.height <= 0)
        return {};
    const QImage image(cell.rgba.data(), cell.width, cell.height, cell.width * 4, QImage::Format_RGBA8888);
    return QPixmap::fromImage(image.copy());
}

} // namespace

void QtBitBtn::SetGlyph(const model::Picture& glyph, int num_glyphs)
{
    normal_ = PixmapOf(model::GlyphCell(glyph, num_glyphs, 0));
    disabled_ = num_glyphs > 1 ? PixmapOf(model::GlyphCell(glyph, num_glyphs, 1)) : QPixmap();
    updateGeometry();
    update();
}

QSize QtBitBtn::CaptionSize() const
{
    if (text().isEmpty())
        return {0, 0};
    return fontMetrics().size(Qt::TextSingleLine, text());
}

model::ButtonFace QtBitBtn::FaceIn(const QRect& client, bool pressed) const
{
    const QSize caption = CaptionSize();
    return model::LayOutButtonFace({client.x(), client.y(), client.width(), client.height()},
                                   {normal_.width(), normal_.height()}, {caption.width(), caption.height()}, layout_,
                                   pressed);
}

model::ButtonFace QtBitBtn::Face(bool pressed) const
{
    return FaceIn(rect(), pressed);
}

QSize QtBitBtn::sizeHint() const
{
    // The group laid out on no width at all has its own size.
    const model::ButtonFace face = FaceIn(QRect(), false);
    const QSize group = (ToQRect(face.caption) | ToQRect(face.glyph)).size();
    return group + QSize(2 * (kFocusRectInset + 2), 2 * (kFocusRectInset + 2));
}

void QtBitBtn::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

void QtBitBtn::keyReleaseEvent(QKeyEvent* event)
{
    event->ignore();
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

    const model::ButtonFace laid_out = Face(pressed);
    if (!normal_.isNull())
        painter.drawPixmap(ToQRect(laid_out.glyph).topLeft(),
                           !isEnabled() && !disabled_.isNull() ? disabled_ : normal_);
    if (!text().isEmpty()) {
        const QRect caption = ToQRect(laid_out.caption);
        // The style etches a disabled caption with a light copy one pixel down and right; the
        // underline is etched with it.
        if (!isEnabled() && style()->styleHint(QStyle::SH_EtchDisabledText))
            UnderlineMarked(painter, caption.translated(1, 1), palette().light());
        style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, palette(),
                              isEnabled(), text(), QPalette::ButtonText);
        UnderlineMarked(painter, caption, palette().brush(QPalette::ButtonText));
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
