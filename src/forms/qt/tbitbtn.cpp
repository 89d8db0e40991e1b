// SPDX-License-Identifier: MIT
// The classic image button. The style draws the bevel and the dotted focus rectangle; the button draws caption and
// glyph itself where the form model lays them out, because no style centres a caption and a glyph as one group with
// the glyph on either side.
#include "forms/qt/tbitbtn.h"

#include "forms/qt/text.h"

#include <QBitmap>
#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>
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
    connect(this, &QAbstractButton::clicked, this, &QtBitBtn::Click);
}

void QtBitBtn::SetCaption(const model::Caption& caption)
{
    // text() holds the shown text, which Qt reads as the accessible name when there is no
    // other; it has no marks left, so Qt's own reading of ampersands plays no part.
    marked_ = caption.marked == model::Caption::kUnmarked
                  ? -1
                  : FromWindowText(std::string_view(caption.shown).substr(0, caption.marked)).size();
    setText(FromWindowText(caption.shown));
    GrabAccelerator(caption.mnemonic);
    updateGeometry();
    update();
}

void QtBitBtn::GrabAccelerator(char32_t mnemonic)
{
    // Alt+letter is the button's shortcut, which assistive technology reports as its key; the
    // plain letter (with or without Shift) works too while a button has the focus. An edit with
    // the focus takes plain letters for typing first, through its shortcut override, so they
    // never reach the button there.
    if (plain_key_id_ != 0)
        releaseShortcut(plain_key_id_);
    if (shifted_key_id_ != 0)
        releaseShortcut(shifted_key_id_);
    plain_key_id_ = shifted_key_id_ = 0;
    // setText has set a shortcut of its own guessing; the model's takes its place.
    if (mnemonic == 0) {
        setShortcut(QKeySequence());
        return;
    }
    // Qt names a letter's key by its capital.
    const auto key = static_cast<Qt::Key>(QChar::toUpper(mnemonic));
    setShortcut(QKeySequence(Qt::ALT | key));
    plain_key_id_ = grabShortcut(QKeySequence(key), Qt::WindowShortcut);
    shifted_key_id_ = grabShortcut(QKeySequence(Qt::SHIFT | key), Qt::WindowShortcut);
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

void QtBitBtn::SetLayout(TButtonLayout layout)
{
    layout_ = layout;
    update();
}

void QtBitBtn::SetGlyph(const model::Picture& glyph)
{
    QImage image(glyph.width, glyph.height, QImage::Format_ARGB32);
    for (int y = 0; y < glyph.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < glyph.width; ++x) {
            const model::Rgb& rgb = glyph.pixels[static_cast<std::size_t>(y * glyph.width + x)];
            line[x] = rgb == glyph.transparent ? qRgba(0, 0, 0, 0) : qRgb(rgb.red, rgb.green, rgb.blue);
        }
    }
    glyph_ = QPixmap::fromImage(image);
    updateGeometry();
    update();
}

void QtBitBtn::SetNumGlyphs(int count)
{
    num_glyphs_ = count;
    updateGeometry();
    update();
}

QSize QtBitBtn::CaptionSize() const
{
    if (text().isEmpty())
        return {0, 0};
    return fontMetrics().size(Qt::TextSingleLine, text());
}

QSize QtBitBtn::CellSize() const
{
    if (glyph_.isNull())
        return {0, 0};
    return {glyph_.width() / num_glyphs_, glyph_.height()};
}

model::ButtonFace QtBitBtn::Face(const QRect& client, bool pressed) const
{
    const QSize caption = CaptionSize();
    const QSize cell = CellSize();
    return model::LayOutButtonFace(
        {client.x(), client.y(), client.width(), client.height()}, {cell.width(), cell.height()},
        {caption.width(), caption.height()},
        layout_ == blGlyphRight ? model::ButtonLayout::GlyphRight : model::ButtonLayout::GlyphLeft, pressed);
}

QRect QtBitBtn::CaptionRect() const
{
    return ToQRect(Face(rect(), false).caption);
}

QRect QtBitBtn::GlyphRect() const
{
    return ToQRect(Face(rect(), false).glyph);
}

QSize QtBitBtn::sizeHint() const
{
    // The group laid out on no width at all has its own size.
    const model::ButtonFace face = Face(QRect(), false);
    const QSize group = (ToQRect(face.caption) | ToQRect(face.glyph)).size();
    return group + QSize(2 * (kFocusRectInset + 2), 2 * (kFocusRectInset + 2));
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

    const model::ButtonFace laid_out = Face(rect(), pressed);
    if (!glyph_.isNull()) {
        const QSize cell = CellSize();
        const int index = !isEnabled() && num_glyphs_ > 1 ? 1 : 0;
        painter.drawPixmap(ToQRect(laid_out.glyph).topLeft(), glyph_,
                           QRect(index * cell.width(), 0, cell.width(), cell.height()));
    }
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
