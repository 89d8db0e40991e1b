// SPDX-License-Identifier: MIT
// The image button: how caption and glyph are laid out and painted; and, on a form, that Qt's
// keys and clicks reach the interaction layer as the layer's events, with Qt's own button
// behaviour (its keys, shortcuts, arrow moves, click on release) playing no part.
#include "forms/qt/tbitbtn.h"

#include "../support/pixels.h"
#include "forms/qt/tedit.h"
#include "forms/tapplication.h"
#include "testform.h"

#include <QFile>
#include <QTemporaryDir>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QtMath>

#include <vector>

using TBitBtn = forms::QtBitBtn;

namespace {

// Captions cross into the model as UTF-8 bytes, which is how the Cyrillic ones survive;
// GroupIsCentred turns the `shown` text back with fromStdString, which also reads UTF-8. Tests
// hand the button this parsed form, never the raw string with its ampersands.
forms::model::Caption Parsed(const QString& text)
{
    return forms::model::ParseCaption(text.toStdString());
}

// Pixels between caption and glyph.
constexpr int kGap = 4;

// Where the button draws its caption and its glyph, unpressed.
QRect CaptionRect(const TBitBtn& button)
{
    // Face(false) gives the layout of the raised button, computed on demand, so it can be asked of
    // a button that was never shown. QRect keeps the same size but its right() and bottom() are
    // the last pixel inside, one less than x + width; the margin sums in the tests subtract 1 for
    // that reason.
    const forms::model::Rect r = button.Face(false).caption;
    return {r.x, r.y, r.width, r.height};
}

QRect GlyphRect(const TBitBtn& button)
{
    const forms::model::Rect r = button.Face(false).glyph;
    return {r.x, r.y, r.width, r.height};
}

// The tests search the grabbed pictures for these exact colours, so each must differ from the
// others and from whatever the palette paints on the face, edges and text.
const QColor kOlive(128, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kGrey(127, 127, 127);

// Two 10 x 8 cells: a red block inside an olive margin, then the same block in grey; olive is
// the picture's transparent colour.
forms::model::Picture TwoCellGlyph()
{
    auto rgb = [](const QColor& c) {
        return forms::model::Rgb{std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
    };
    // Pixels are stored row by row, 20 to a row, and both cells share the rows. The whole picture
    // starts olive, and the loops then fill a block 6 wide and 4 high, 2 pixels in from each side
    // of its cell. For x = 2, y = 2 the red pixel goes to index 42 and its grey twin, 10 columns
    // on, to index 52.
    forms::model::Picture picture{20, 8, std::vector(20 * 8, rgb(kOlive)), rgb(kOlive)};
    for (int y = 2; y < 6; ++y) {
        for (int x = 2; x < 8; ++x) {
            picture.pixels[std::size_t(y * 20 + x)] = rgb(kRed);
            picture.pixels[std::size_t(y * 20 + x + 10)] = rgb(kGrey);
        }
    }
    return picture;
}

// A window with an edit and two buttons, for the looks.
struct Window {
    // Must stay the first member: the three controls below take its address as their parent while
    // they are being initialised. The parent also deletes them, so the struct holds plain pointers
    // and needs no destructor.
    QWidget widget;
    forms::QtEdit* edit = new forms::QtEdit(&widget);
    TBitBtn* first = new TBitBtn(&widget);
    TBitBtn* close = new TBitBtn(&widget);

    Window()
    {
        widget.resize(200, 200);
        edit->setGeometry(10, 10, 100, 21);
        // With this size the button's last column is 88 and its last row 24; the pixel positions
        // in the painting tests are written out for exactly these numbers and have to change with
        // them.
        first->setGeometry(10, 50, 89, 25);
        close->setGeometry(10, 130, 89, 25);
        first->SetCaption(Parsed(QStringLiteral("НОД")));
        close->SetCaption(Parsed(QStringLiteral("&Close")));
    }

    bool Show()
    {
        widget.show();
        widget.activateWindow();
        // False if the window has not become active in time. Callers must check it, because a
        // widget gets real keyboard focus only in the active window, and the tests then call
        // setFocus().
        return QTest::qWaitForWindowActive(&widget);
    }
};

// The test form (an edit, the command button "Go", a Close button), its window shown: what the
// interaction layer gets from Qt on a real form. caption: the command button's text.
struct Form {
    // Declared before the form so that it is destroyed after it: the folder with the edited
    // description outlasts the form built from it.
    QTemporaryDir dir;
    std::unique_ptr<TTestForm> form;
    // Borrowed pointers, valid as long as the form is. Index 0 is the edit, 1 the command button
    // and 2 the Close button; the data tables use these numbers. The list stays empty if the
    // constructor gave up early.
    std::vector<QWidget*> chain; // in tab order

    // A constructor cannot return a failure, so each early return leaves `form` null and Show()
    // reports it. A test therefore has to verify Show() before it uses the chain, the handle or
    // the click counter.
    explicit Form(const QString& caption = QStringLiteral("Go"))
    {
        QFile original(QStringLiteral(":/TTESTFORM.ui"));
        if (!original.open(QIODevice::ReadOnly))
            return;
        QByteArray text = original.readAll();
        // The caption is escaped because it goes into XML: "&Go" is written as "&amp;Go" and read
        // back as "&Go". Put in as it stands, the ampersand would make the description malformed.
        text.replace("<string notr=\"true\">Go</string>",
                     "<string notr=\"true\">" + caption.toHtmlEscaped().toUtf8() + "</string>");
        const QString path = dir.filePath(QStringLiteral("TTESTFORM.ui"));
        QFile copy(path);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(text) != text.size())
            return;
        // Closing flushes the buffered text to disk; the form opens the file by its path just
        // below and would otherwise risk finding it incomplete.
        copy.close();
        // The path is static, shared by all test forms, so it is changed only while this one is
        // being built and put back at once. Left changed, it would point the next form at a
        // temporary folder that is deleted together with this object.
        const std::string saved = TTestForm::description;
        TTestForm::description = path.toStdString();
        form = std::make_unique<TTestForm>(nullptr);
        TTestForm::description = saved;
        chain = {form->edit(), form->button(), form->close_button()};
    }

    bool Show()
    {
        if (form == nullptr)
            return false;
        form->widget()->show();
        form->widget()->activateWindow();
        return QTest::qWaitForWindowActive(form->widget());
    }
    // Input sent to the QWindow takes the route of real window-system events, through Qt's own
    // focus and shortcut handling, instead of going straight to one widget. The native window
    // exists only once the form has been shown, so call this after Show().
    QWindow* Handle() const { return form->widget()->windowHandle(); }
    // Means closed only after a successful Show(); a form that was never shown is not visible
    // either.
    bool Closed() const { return !form->widget()->isVisible(); }
};

} // namespace

class TestTBitBtn : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, when QTEST_MAIN has already made the
    // QApplication, so the application object is initialised before any button or form exists.
    // Each slot ending in _data fills the table for the test of the same name, which then runs
    // once per row.
    void initTestCase() { forms::Application->Initialize(); }

    void GroupIsCentred_data();
    void GroupIsCentred();
    void GlyphIsPaintedWithItsFaceShowingThrough();
    void PressedContentMovesOnePixel();
    void PressedFaceIsFlatInAShadowBorder_data();
    void PressedFaceIsFlatInAShadowBorder();
    void FocusedButtonHasFrameAndFocusRectangle();
    void DisabledButtonShowsTheSecondCell();
    void MarkedCharacterIsUnderlined_data();
    void MarkedCharacterIsUnderlined();

    void KeysThatPress_data();
    void KeysThatPress();
    void ArrowKeysMoveTheFocus_data();
    void ArrowKeysMoveTheFocus();
    void AcceleratorFromAnywhere();
    void AcceleratorLeavesTheFocus();
    void AcceleratorIsTheMarkedCharacter_data();
    void AcceleratorIsTheMarkedCharacter();
    void PlainLetterOnlyOnAButton_data();
    void PlainLetterOnlyOnAButton();
    void DoubleClickIsTwoClicks();
    void ClickOnRelease();

    void CloseKind();
};

void TestTBitBtn::GroupIsCentred_data()
{
    // The value streamed into a row must have exactly the type of its column, hence the casts of
    // the layout to int here and back to ButtonLayout in the test. Plain string literals are the
    // exception: Qt Test turns them into QString from UTF-8.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("glyph");
    QTest::addColumn<int>("layout");
    QTest::newRow("НОД, glyph right") << 89 << 25 << "НОД" << true << int(forms::model::ButtonLayout::GlyphRight);
    QTest::newRow("НОК, glyph right, even width")
        << 90 << 25 << "НОК" << true << int(forms::model::ButtonLayout::GlyphRight);
    QTest::newRow("glyph left") << 89 << 25 << "НОД" << true << int(forms::model::ButtonLayout::GlyphLeft);
    QTest::newRow("&Close, glyph right") << 89 << 26 << "&Close" << true << int(forms::model::ButtonLayout::GlyphRight);
    QTest::newRow("caption only") << 89 << 25 << "НОД" << false << int(forms::model::ButtonLayout::GlyphRight);
    QTest::newRow("narrow button") << 30 << 25 << "НОД" << true << int(forms::model::ButtonLayout::GlyphRight);
}

void TestTBitBtn::GroupIsCentred()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, caption);
    QFETCH(bool, glyph);
    QFETCH(int, layout);
    TBitBtn button;
    button.resize(width, height);
    button.SetCaption(Parsed(caption));
    if (glyph) {
        // The 2 is the number of cells in the picture, which is why the glyph's box is expected to
        // be 10 pixels wide and not the picture's full 20.
        button.SetGlyph(TwoCellGlyph(), 2);
    }
    button.SetLayout(forms::model::ButtonLayout(layout));
    const QRect text = CaptionRect(button);
    const QRect picture = GlyphRect(button);
    // The caption's box is as wide as the caption: its advance in whole pixels, widened at most
    // to the ink of a last letter that overhangs it (Д does on some faces).
    const QString shown = QString::fromStdString(Parsed(caption).shown);
    const QFontMetricsF metrics(button.font());
    const qreal advance = metrics.horizontalAdvance(shown);
    const int widest = qCeil(qMax(advance, metrics.boundingRect(shown).right()));
    // The lower bound is rounded down and the upper one up, so either way of rounding the advance
    // passes. With an advance of 24.4 and ink reaching 25.2, widths from 24 to 26 are accepted.
    QVERIFY2(
        text.width() >= qFloor(advance) && text.width() <= widest,
        qPrintable(
            QStringLiteral("caption box %1 px, advance %2, ink to %3").arg(text.width()).arg(advance).arg(widest)));
    QRect group = text;
    if (glyph) {
        QCOMPARE(picture.size(), QSize(10, 8));
        // The 1 is there because right() is the last pixel inside the box. A caption at 10 with
        // width 26 ends at pixel 35; a glyph starting at 40 then leaves 40 - 35 - 1 = 4 free
        // pixels.
        if (layout == int(forms::model::ButtonLayout::GlyphRight))
            QCOMPARE(picture.left() - text.right() - 1, kGap);
        else
            QCOMPARE(text.left() - picture.right() - 1, kGap);
        group |= picture;
    }
    const int left_margin = group.left();
    // For a 24 pixel caption the group is 24 + 4 + 10 = 38 wide. In a button of 89 that leaves 51
    // spare pixels: 25 on the left and, with the group ending at pixel 62, 89 - 1 - 62 = 26 on the
    // right. A group of 41 in the narrow button gives margins that add up to -11, where -5 and -6
    // are accepted in either order.
    const int right_margin = width - 1 - group.right();
    // An odd spare pixel goes to the right margin; a group wider than its button overflows both
    // sides alike, to within that pixel.
    const bool centred = left_margin + right_margin >= 0
                             ? right_margin == left_margin || right_margin == left_margin + 1
                             : qAbs(right_margin - left_margin) <= 1;
    QVERIFY2(centred, qPrintable(QStringLiteral("margins %1 and %2").arg(left_margin).arg(right_margin)));
    // Each centred on its own: an odd spare pixel goes below.
    const int text_below = height - 1 - text.bottom();
    QVERIFY(text_below == text.top() || text_below == text.top() + 1);
    if (glyph) {
        // An 8 pixel glyph in a height of 25 leaves 17 spare pixels: the top is at 8, the last row
        // at 15, and 25 - 1 - 15 = 9 remain below.
        const int glyph_below = height - 1 - picture.bottom();
        QVERIFY(glyph_below == picture.top() || glyph_below == picture.top() + 1);
    }
}

void TestTBitBtn::GlyphIsPaintedWithItsFaceShowingThrough()
{
    QWidget window;
    TBitBtn button(&window);
    button.setGeometry(0, 0, 89, 25);
    button.SetCaption(Parsed(QStringLiteral("НОД")));
    button.SetGlyph(TwoCellGlyph(), 2);
    button.SetLayout(forms::model::ButtonLayout::GlyphRight);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = button.grab().toImage();
    const QRect red = Bounds(image, kRed);
    // The red block starts 2 pixels inside its cell, so its position also fixes where the cell was
    // drawn, and its size of 6 by 4 shows that the glyph was not scaled.
    QCOMPARE(red, QRect(GlyphRect(button).topLeft() + QPoint(2, 2), QSize(6, 4)));
    QVERIFY(!Contains(image, kOlive));
    // Grey occurs only in the second cell, so none of it may show while the button is enabled.
    QVERIFY(!Contains(image, kGrey));
    // The corner of the cell lies in the olive margin; the face colour found there shows that
    // transparent pixels leave the background alone.
    QCOMPARE(image.pixelColor(GlyphRect(button).topLeft()), button.palette().color(QPalette::Button));
}

void TestTBitBtn::PressedContentMovesOnePixel()
{
    QWidget window;
    // Takes the focus away from the button. A focus frame and dotted rectangle would add dark
    // pixels to both grabs and could be mistaken for caption ink.
    forms::QtEdit focus_holder(&window);
    focus_holder.setGeometry(0, 30, 50, 20);
    TBitBtn button(&window);
    button.setGeometry(0, 0, 89, 25);
    button.SetCaption(Parsed(QStringLiteral("НОД")));
    button.SetGlyph(TwoCellGlyph(), 2);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    focus_holder.setFocus();
    const QColor text = button.palette().color(QPalette::ButtonText);
    // The caption's ink only: the bevel's dark edges are outside the focus-rectangle inset.
    const QRect inside = button.rect().adjusted(5, 5, -5, -5);
    const QImage up = button.grab().toImage();
    // Sets the pressed look directly, with no mouse or key involved, so only painting is being
    // tested.
    button.setDown(true);
    const QImage down = button.grab().toImage();
    // Checked first, so that the comparison below cannot pass merely because no red was found in
    // either picture.
    QVERIFY(!Bounds(up, kRed).isEmpty());
    QCOMPARE(Bounds(down, kRed), Bounds(up, kRed).translated(1, 1));
    const QRect text_up = Bounds(up.copy(inside), text);
    QVERIFY(!text_up.isEmpty());
    // Both pictures are cropped with the same rectangle, so the shift of one pixel stays the same
    // in the cropped coordinates.
    QCOMPARE(Bounds(down.copy(inside), text), text_up.translated(1, 1));
}

void TestTBitBtn::PressedFaceIsFlatInAShadowBorder_data()
{
    QTest::addColumn<bool>("focused");
    QTest::newRow("focused") << true;
    QTest::newRow("not focused") << false;
}

void TestTBitBtn::PressedFaceIsFlatInAShadowBorder()
{
    QFETCH(bool, focused);
    Window w;
    QVERIFY(w.Show());
    (focused ? static_cast<QWidget*>(w.first) : w.edit)->setFocus();
    const QPalette palette = w.first->palette();
    const QImage up = w.first->grab().toImage();
    // Raised: the top-left edge lighter than the bottom-right one.
    QVERIFY(up.pixelColor(1, 1).lightness() > up.pixelColor(87, 23).lightness());
    w.first->setDown(true);
    const QImage down = w.first->grab().toImage();
    // Inside the focus frame, if any, one shadow-coloured pixel line, then the flat face.
    const int in = focused ? 1 : 0;
    const int right = 88 - in;
    const int bottom = 24 - in;
    for (const QPoint& p : {QPoint(in, in), QPoint(right, in), QPoint(in, bottom), QPoint(right, bottom),
                            QPoint(40, in), QPoint(40, bottom), QPoint(in, 12), QPoint(right, 12)})
        QCOMPARE(down.pixelColor(p), palette.color(QPalette::Dark));
    // One pixel further in the face colour must already be there, so the border is a single line
    // and no raised bevel is left inside it.
    for (const QPoint& p : {QPoint(in + 1, in + 1), QPoint(right - 1, bottom - 1), QPoint(in + 1, 12)})
        QCOMPARE(down.pixelColor(p), palette.color(QPalette::Button));
}

void TestTBitBtn::FocusedButtonHasFrameAndFocusRectangle()
{
    Window w;
    QVERIFY(w.Show());
    // The focus is put on the edit explicitly, so the first picture surely shows the button
    // without it, whichever control Qt focused when the window opened.
    w.edit->setFocus();
    const QImage unfocused = w.first->grab().toImage();
    w.first->setFocus();
    QVERIFY(w.first->hasFocus());
    const QImage focused = w.first->grab().toImage();
    const QColor frame = w.first->palette().color(QPalette::Shadow);
    for (const QPoint& p : {QPoint(0, 0), QPoint(88, 0), QPoint(0, 24), QPoint(88, 24), QPoint(44, 0)})
        QCOMPARE(focused.pixelColor(p), frame);
    QVERIFY(unfocused.pixelColor(0, 0) != frame);
    // The dotted rectangle on the 4th pixel line in from each edge, and nowhere before it.
    auto dots_on_row = [](const QImage& image, int y, QColor face) {
        int dots = 0;
        // The four columns at either end are skipped, where the side edges have lines of their
        // own. On a button of 89 that leaves columns 4 to 84, 81 pixels; a dotted line colours
        // only some of them, so the caller asks for more than 20 and not for an exact count.
        for (int x = 4; x < image.width() - 4; ++x)
            dots += image.pixelColor(x, y) != face;
        return dots;
    };
    const QColor face = w.first->palette().color(QPalette::Button);
    QVERIFY(dots_on_row(focused, 4, face) > 20);
    // Also shows that the caption's ink does not reach this row, so the dots counted on the
    // focused button come from the focus rectangle.
    QCOMPARE(dots_on_row(unfocused, 4, face), 0);
    QCOMPARE(dots_on_row(focused, 3, face), 0);
}

void TestTBitBtn::DisabledButtonShowsTheSecondCell()
{
    QWidget window;
    TBitBtn button(&window);
    button.setGeometry(0, 0, 89, 25);
    button.SetGlyph(TwoCellGlyph(), 2);
    button.setEnabled(false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = button.grab().toImage();
    // The grey block sits at the same place in its cell as the red one, so the same offset and
    // size are expected: a disabled button changes the picture without moving it.
    QCOMPARE(Bounds(image, kGrey), QRect(GlyphRect(button).topLeft() + QPoint(2, 2), QSize(6, 4)));
    QVERIFY(!Contains(image, kRed));
}

void TestTBitBtn::MarkedCharacterIsUnderlined_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("bold");
    QTest::newRow("&Close") << "&Close" << true << false;
    QTest::newRow("&Close, bold") << "&Close" << true << true;
    QTest::newRow("&Close, disabled") << "&Close" << false << false;
    QTest::newRow("inside") << "Sh&ut" << true << false;
    QTest::newRow("descender") << "Jo&y" << true << true;
    // The first two ampersands stand for one visible ampersand and the third marks the B, so the
    // shown text is "A&B" with the B underlined.
    QTest::newRow("after an ampersand") << "A&&&B" << true << false;
    QTest::newRow("ampersand only") << "A&&B" << true << false;
    QTest::newRow("Cyrillic") << "НО&К" << true << true;
    QTest::newRow("none") << "НОД" << true << false;
}

void TestTBitBtn::MarkedCharacterIsUnderlined()
{
    // The button draws the model's shown text and underlines the marked character itself; the
    // picture is the one Qt draws from the ampersands as a mnemonic.
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(bool, bold);
    QWidget window;
    QFont font = window.font();
    font.setBold(bold);
    // Set before the buttons are made, so both inherit the font; the blank one and the captioned
    // one must differ in nothing but the caption.
    window.setFont(font);
    TBitBtn blank(&window);
    TBitBtn button(&window);
    // The two lie on top of each other in the window. That does no harm, since grab() renders one
    // widget by itself and not what is visible on the screen.
    for (TBitBtn* b : {&blank, &button}) {
        b->setGeometry(0, 0, 89, 25);
        b->setEnabled(enabled);
        b->setFocusPolicy(Qt::NoFocus); // the focus frame would tell the two apart
    }
    button.SetCaption(Parsed(caption));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QImage expected = blank.grab().toImage();
    {
        // The inner scope ends the painter before the image is used; a picture should not be read
        // while a painter is still active on it.
        QPainter painter(&expected);
        painter.setFont(button.font());
        // Qt gets the raw caption and underlines by its own mnemonic rules, while the button got
        // the parsed one. The text is aligned to the top left because the rectangle passed is
        // already the caption's own centred box.
        button.style()->drawItemText(&painter, CaptionRect(button),
                                     Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine,
                                     button.palette(), enabled, caption, QPalette::ButtonText);
    }
    const QImage drawn = button.grab().toImage();
    // Both are brought to one pixel format, so the comparison is about colours and not about how
    // each image happens to be stored.
    QCOMPARE(drawn.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

void TestTBitBtn::KeysThatPress_data()
{
    QTest::addColumn<int>("focus"); // index in the form's tab order
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter on the button") << 1 << int(Qt::Key_Return) << 0 << 1 << false;
    QTest::newRow("keypad Enter on the button") << 1 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << false;
    QTest::newRow("Space on the button") << 1 << int(Qt::Key_Space) << 0 << 1 << false;
    QTest::newRow("Shift+Space on the button") << 1 << int(Qt::Key_Space) << int(Qt::ShiftModifier) << 0 << false;
    QTest::newRow("Esc on the button") << 1 << int(Qt::Key_Escape) << 0 << 0 << false;
    QTest::newRow("Esc on the Close button") << 2 << int(Qt::Key_Escape) << 0 << 0 << false;
    QTest::newRow("G on Go: no accelerator") << 1 << int(Qt::Key_G) << 0 << 0 << false;
    QTest::newRow("Enter in the edit") << 0 << int(Qt::Key_Return) << 0 << 0 << false;
    QTest::newRow("keypad Enter in the edit") << 0 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 0 << false;
    QTest::newRow("Esc in the edit") << 0 << int(Qt::Key_Escape) << 0 << 0 << false;
    // The counter belongs to the command button alone, so closing the form through its Close
    // button leaves it at 0.
    QTest::newRow("Enter on the Close button") << 2 << int(Qt::Key_Return) << 0 << 0 << true;
    QTest::newRow("Alt+F4 in the edit") << 0 << int(Qt::Key_F4) << int(Qt::AltModifier) << 0 << true;
}

void TestTBitBtn::KeysThatPress()
{
    QFETCH(int, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, clicks);
    QFETCH(bool, closes);
    Form f;
    QVERIFY(f.Show());
    f.chain[std::size_t(focus)]->setFocus();
    QTest::keyClick(f.Handle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Reading the counter after the form has closed is fine: closing hides the window, while the
    // form object lives on in `f`.
    QCOMPARE(f.form->clicks, clicks);
    QCOMPARE(f.Closed(), closes);
}

void TestTBitBtn::ArrowKeysMoveTheFocus_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("Right on the command button") << 1 << int(Qt::Key_Right) << 2;
    QTest::newRow("Down on the command button") << 1 << int(Qt::Key_Down) << 2;
    QTest::newRow("Left on the command button") << 1 << int(Qt::Key_Left) << 0;
    QTest::newRow("Up on the command button") << 1 << int(Qt::Key_Up) << 0;
    QTest::newRow("Up on the Close button") << 2 << int(Qt::Key_Up) << 1;
    QTest::newRow("Down on the last wraps round") << 2 << int(Qt::Key_Down) << 0;
    QTest::newRow("Right in the edit moves the caret") << 0 << int(Qt::Key_Right) << 0;
    QTest::newRow("Tab from the edit") << 0 << int(Qt::Key_Tab) << 1;
    QTest::newRow("Tab from the last wraps round") << 2 << int(Qt::Key_Tab) << 0;
    QTest::newRow("Shift+Tab from the first wraps round") << 0 << int(Qt::Key_Backtab) << 2;
}

void TestTBitBtn::ArrowKeysMoveTheFocus()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    Form f;
    QVERIFY(f.Show());
    f.chain[std::size_t(from)]->setFocus();
    // A real keyboard delivers Shift+Tab as Backtab with Shift still held, so that row gets the
    // modifier; the other keys are sent without one.
    QTest::keyClick(f.Handle(), Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), f.chain[std::size_t(to)]);
}

void TestTBitBtn::AcceleratorFromAnywhere()
{
    for (std::size_t focus = 0; focus < 3; ++focus) {
        // The accelerator closes the form, so every starting focus needs a fresh one.
        Form f;
        QVERIFY(f.Show());
        f.chain[focus]->setFocus();
        QTest::keyClick(f.Handle(), Qt::Key_C, Qt::AltModifier);
        QVERIFY(f.Closed()); // at once, not after an animation
        QCOMPARE(f.form->clicks, 0);
    }
}

void TestTBitBtn::AcceleratorLeavesTheFocus()
{
    Form f(QStringLiteral("&Go"));
    QVERIFY(f.Show());
    f.form->edit()->setFocus();
    QTest::keyClick(f.Handle(), Qt::Key_G, Qt::AltModifier);
    QCOMPARE(f.form->clicks, 1);
    QCOMPARE(QApplication::focusWidget(), f.form->edit());
    // Without the ampersand the button has no accelerator at all.
    Form plain;
    QVERIFY(plain.Show());
    // On a button a plain letter acts as an accelerator too, which PlainLetterOnlyOnAButton shows.
    // With the focus here, both Alt+G and a bare G would reach the command button if its caption
    // had a marked character.
    plain.form->close_button()->setFocus();
    QTest::keyClick(plain.Handle(), Qt::Key_G, Qt::AltModifier);
    QTest::keyClick(plain.Handle(), Qt::Key_G);
    QCOMPARE(plain.form->clicks, 0);
}

void TestTBitBtn::AcceleratorIsTheMarkedCharacter_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("key"); // 0: none
    QTest::newRow("first") << "&Close" << int(Qt::Key_C);
    QTest::newRow("inside") << "Sh&ut" << int(Qt::Key_U);
    QTest::newRow("ampersand only") << "A&&B" << 0;
    QTest::newRow("after an ampersand") << "A&&&B" << int(Qt::Key_B);
    // A letter outside Qt's named keys has as its key code the Unicode value of its capital, so
    // the code is taken from the character itself.
    QTest::newRow("Cyrillic") << "Н&ОК" << int(QChar(u'О').unicode());
    QTest::newRow("none") << "НОД" << 0;
}

void TestTBitBtn::AcceleratorIsTheMarkedCharacter()
{
    QFETCH(QString, caption);
    QFETCH(int, key);
    TBitBtn button;
    button.SetCaption(Parsed(caption));
    // The shortcut is what assistive technology reports as the button's key.
    QCOMPARE(button.shortcut(), key == 0 ? QKeySequence() : QKeySequence(Qt::ALT | Qt::Key(key)));
    // Qt's text may hold an ampersand only where the caption has a doubled one, so a mark like the
    // one in "&Close" must not be left in it.
    QVERIFY(!button.text().contains(QLatin1Char('&')) || caption.contains(QStringLiteral("&&")));
}

void TestTBitBtn::PlainLetterOnlyOnAButton_data()
{
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("c in the edit") << 0 << 0 << false;
    QTest::newRow("C in the edit") << 0 << int(Qt::ShiftModifier) << false;
    QTest::newRow("c on the command button") << 1 << 0 << true;
    QTest::newRow("C on the command button") << 1 << int(Qt::ShiftModifier) << true;
    QTest::newRow("c on the Close button") << 2 << 0 << true;
}

void TestTBitBtn::PlainLetterOnlyOnAButton()
{
    QFETCH(int, focus);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    Form f;
    QVERIFY(f.Show());
    f.chain[std::size_t(focus)]->setFocus();
    QTest::keyClick(f.Handle(), Qt::Key_C, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.Closed(), closes);
    // In the edit the letter must be typed and not merely fail to close the form. Lower-casing
    // lets one check serve both the plain and the Shift row.
    if (focus == 0)
        QCOMPARE(f.form->edit()->text().toLower(), QStringLiteral("c"));
    QCOMPARE(f.form->clicks, 0);
}

namespace {
class DoubleClickSeen : public QObject {
public:
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Once set, the flag stays set, because release and paint events follow the double click.
        // Returning false passes each event on, so the button still receives what is being
        // watched.
        seen = seen || event->type() == QEvent::MouseButtonDblClick;
        return false;
    }
};
} // namespace

void TestTBitBtn::DoubleClickIsTwoClicks()
{
    Form f;
    QVERIFY(f.Show());
    f.form->edit()->setFocus();
    DoubleClickSeen filter;
    f.form->button()->installEventFilter(&filter);
    // Through the window, as the window system delivers it: Qt makes the second press a
    // double click, which the layer takes as a second press.
    const QPoint centre = f.form->button()->geometry().center();
    QTest::mouseDClick(f.Handle(), Qt::LeftButton, {}, centre);
    QVERIFY(filter.seen);
    QCOMPARE(f.form->clicks, 2);
    // The focus began in the edit, so it was the mouse press that moved it.
    QVERIFY(f.form->button()->hasFocus());
}

void TestTBitBtn::ClickOnRelease()
{
    // Pressed while the pointer holds it, run when it is let go over it; let go elsewhere, not.
    Form f;
    QVERIFY(f.Show());
    QWidget* button = f.form->button();
    const QPoint centre = button->geometry().center();
    QTest::mousePress(f.Handle(), Qt::LeftButton, {}, centre);
    QVERIFY(f.form->button()->isDown());
    QCOMPARE(f.form->clicks, 0);
    QTest::mouseRelease(f.Handle(), Qt::LeftButton, {}, centre);
    QVERIFY(!f.form->button()->isDown());
    QCOMPARE(f.form->clicks, 1);
    // The second press starts on the button but is let go over the edit. The counter must stay at
    // the 1 left by the first click, and the button must come up again although the release
    // happened outside it.
    QTest::mousePress(f.Handle(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(f.Handle(), Qt::LeftButton, {}, f.form->edit()->geometry().center());
    QCOMPARE(f.form->clicks, 1);
    QVERIFY(!f.form->button()->isDown());
}

void TestTBitBtn::CloseKind()
{
    // The stock caption and picture are the form model's; its close, the layer's: a click closes
    // the form it is on, after a handler it has none of.
    Form f;
    // Verified before the click, so the close seen below cannot be the work of a handler.
    QVERIFY(!f.form->BitBtn2->OnClick);
    QVERIFY(f.Show());
    // Sent to the widget itself, with no position given, which Qt Test takes as the widget's
    // centre.
    QTest::mouseClick(f.form->close_button(), Qt::LeftButton);
    QVERIFY(f.Closed());
    QCOMPARE(f.form->clicks, 0);
}

QTEST_MAIN(TestTBitBtn)
#include "tst_tbitbtn.moc"
