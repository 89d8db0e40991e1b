// SPDX-License-Identifier: MIT
#include "forms/qt/errorbox.h"
#include "forms/messages.h"
#include "forms/qt/classiclook.h"
#include "forms/qt/waylanddialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace forms {

namespace {

// The part of the screen the box has to stay inside: the owner's screen, else the primary one.
QRect AvailableArea(const QWidget* owner)
{
    QScreen* screen = owner != nullptr ? owner->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

// Beyond this many characters a text is never one the label could hold on the screen, and
// measuring it would cost what the view saves.
constexpr qsizetype kLongestLabelText = 4000;

// Whether the label can hold the text within the box's own limits: QMessageBox wraps at about half
// the area's width (at most 500 pixels, less its icon), and a word wider than that makes the box
// as wide as the screen; a text taller than half the area would push its button off.
bool FitsTheLabel(const QString& text, const QFont& font, const QRect& area)
{
    if (text.size() > kLongestLabelText)
        return false;
    const int width = std::min(area.width() / 2, 500) - 100;
    const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
    return needed.width() <= width && needed.height() <= area.height() / 2;
}

// The text in the lines the core breaks it into, each character measured in the box's font.
QStringList BreakLines(const QString& text, const QFontMetricsF& metrics, qreal width)
{
    const auto advance = [&](char32_t c) {
        return c < 0x10000 ? metrics.horizontalAdvance(QChar(static_cast<char16_t>(c)))
                           : metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
    };
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<std::size_t>(text.size()));
    QStringList lines;
    for (const LineSpan& line : forms::BreakLines(units, advance, width))
        lines << text.mid(static_cast<qsizetype>(line.start), static_cast<qsizetype>(line.length));
    return lines;
}

// The view that takes the label's place: read-only, selectable, on the box's own background, one
// block a line, each left to right as the label's paragraph is (a line of right-to-left letters
// alone would otherwise stand at the right). Only the lines in sight are ever laid out.
QPlainTextEdit* LongTextView(const QString& text, QWidget& box, const QRect& area)
{
    auto* view = new QPlainTextEdit(&box);
    view->setObjectName(QStringLiteral("nodnok_msgbox_text"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->viewport()->setAutoFillBackground(false);
    view->setFont(box.font());

    auto* document = new QTextDocument(view);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setDefaultFont(box.font());
    // Each line left to right, as the label's paragraph is: a line of right-to-left letters alone
    // would otherwise stand at the right, and the one that ends the typed text would put the rest
    // of the sentence before it. A block's own layout direction does not reach a plain text view.
    QTextOption left_to_right_lines = document->defaultTextOption();
    left_to_right_lines.setTextDirection(Qt::LeftToRight);
    document->setDefaultTextOption(left_to_right_lines);
    const qreal margin = document->documentMargin();
    const int scroll_bar = box.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    const int width = std::min(area.width() * 3 / 5, 700);
    const QFontMetricsF metrics(box.font());
    const QStringList lines = BreakLines(text, metrics, width - scroll_bar - 2 * margin - 4);
    document->setPlainText(lines.join(QLatin1Char('\n')));
    view->setDocument(document);

    const int tallest = std::min(area.height() - 200, area.height() * 3 / 5);
    const int needed =
        static_cast<int>(std::ceil(static_cast<qreal>(lines.size()) * metrics.lineSpacing() + 2 * margin)) + 2;
    view->setFixedSize(width, std::max(static_cast<int>(metrics.lineSpacing()), std::min(needed, tallest)));
    return view;
}

// A message box that lays itself out anew, with its label, whenever its icon is set, and sets it
// again on every change of style or of the desktop's theme: the view takes the label's place
// again each time.
class ErrorBox : public QMessageBox {
public:
    ErrorBox(const QString& caption, QWidget* owner)
        : QMessageBox(QMessageBox::Critical, caption, QString(), QMessageBox::Ok, owner)
    {
    }

    QLabel* Label() const { return findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

    void ShowInsteadOfTheLabel(QWidget* view)
    {
        view_ = view;
        PutTheViewInPlace();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QMessageBox::changeEvent(event);
        PutTheViewInPlace();
    }

private:
    void PutTheViewInPlace()
    {
        QLabel* label = Label();
        if (view_ == nullptr || label == nullptr || layout() == nullptr || layout()->indexOf(label) < 0)
            return;
        delete layout()->replaceWidget(label, view_);
        label->hide();
        // Shown, the box fits its size to its parts again: setting the text format has it measure
        // them anew without a new layout.
        if (isVisible())
            setTextFormat(textFormat());
    }

    QWidget* view_ = nullptr;
};

} // namespace

void ShowMessageBox(const QString& caption, const QString& text, QWidget* owner)
{
    ErrorBox box(caption, owner);
    // Plain text, so an edit's "<b>" stays as typed.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QString::fromUtf8(kOkButton));
    KeepClassicStopIcon(box);
    const QRect area = AvailableArea(owner);
    if (FitsTheLabel(text, box.font(), area) || box.Label() == nullptr || box.layout() == nullptr) {
        box.setText(text);
    } else {
        box.ShowInsteadOfTheLabel(LongTextView(text, box, area));
        // The button keeps the focus a message box gives it; Tab reaches the view to scroll it.
        box.button(QMessageBox::Ok)->setFocus();
    }
    MarkModalForTheCompositor(box);
    box.exec();
}

} // namespace forms
