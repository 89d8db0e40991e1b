// SPDX-License-Identifier: MIT
// The label: sized to its caption or a fixed opaque box that clips; the same text again
// changes nothing.
#include "forms/qt/tlabel.h"

#include "../support/pixels.h"
#include "forms/tapplication.h"

#include <QImage>
#include <QTest>

namespace {

// MakeBox paints this colour and the tests pass it to InkBounds as the background, so both must
// use the same value.
const QColor kCyan(128, 255, 255);

// A fixed result box as the main window has them.
void MakeBox(forms::QtLabel& label)
{
    // The tests set captions after this and still expect 145 by 25, so the box must not follow its
    // text.
    label.SetAutoSize(false);
    label.setGeometry(10, 20, 145, 25);
    // Has Qt fill the label with its palette's Window colour, which is set to cyan below.
    label.setAutoFillBackground(true);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, kCyan);
    label.setPalette(palette);
}

// Counts the paint events of the object it is installed on as an event filter.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event travel on, so the watched label still paints normally.
        return false;
    }
};

} // namespace

class TestTLabel : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test function.
    void initTestCase() { forms::Application->Initialize(); }

    void AutoSizeFollowsCaptionAndFont();
    void EmptyBoxIsOpaque();
    void LongTextIsClippedNotWrapped_data();
    void LongTextIsClippedNotWrapped();
    void TextStartsAtTheTopLeft();
    void SameTextChangesNothing();
};

void TestTLabel::AutoSizeFollowsCaptionAndFont()
{
    QWidget parent;
    forms::QtLabel label(&parent);
    label.move(32, 16);
    label.SetCaption("Введите 2 целых числа:");
    // Auto-size is not switched on here, so the test also relies on it being the default. No event
    // loop runs either: the new size must be in place when the setter returns.
    const QSize small = label.size();
    QCOMPARE(small, label.sizeHint());
    QFont bigger = label.font();
    bigger.setPixelSize(26);
    label.setFont(bigger);
    QVERIFY(label.width() > small.width());
    QVERIFY(label.height() > small.height());
    QCOMPARE(label.pos(), QPoint(32, 16));
    QCOMPARE(label.text(), QStringLiteral("Введите 2 целых числа:"));
}

void TestTLabel::EmptyBoxIsOpaque()
{
    QWidget parent;
    forms::QtLabel label(&parent);
    MakeBox(label);
    parent.resize(200, 100);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // grab renders in device pixels, so the size check below expects a device pixel ratio of 1.
    const QImage image = label.grab().toImage();
    QCOMPARE(image.size(), QSize(145, 25));
    QCOMPARE(InkBounds(image, kCyan), QRect());
}

// Qt Test runs the test once per row: first a text without spaces, then one with spaces where
// wrapping could break it.
void TestTLabel::LongTextIsClippedNotWrapped_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("long negative number") << QByteArray("-2147483648-2147483648-2147483648-2147483648");
    QTest::newRow("words that could wrap") << QByteArray("4.61168601198494E18 4.61168601198494E18 4.6E18");
}

void TestTLabel::LongTextIsClippedNotWrapped()
{
    QFETCH(QByteArray, text);
    QWidget parent;
    forms::QtLabel label(&parent);
    MakeBox(label);
    QFont large = label.font();
    large.setPixelSize(13);
    label.setFont(large);
    label.SetCaption(text.toStdString());
    parent.resize(200, 100);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(label.geometry(), QRect(10, 20, 145, 25));
    const QImage image = label.grab().toImage();
    const QRect ink = InkBounds(image, kCyan);
    // One line, reaching the right edge: cut there, not wrapped onto a second line.
    QVERIFY(ink.right() >= image.width() - 3);
    // A second line, even one cut off by the box, would make the ink taller than one line of this
    // font.
    QVERIFY(ink.height() <= QFontMetrics(large).height());
}

void TestTLabel::TextStartsAtTheTopLeft()
{
    QWidget parent;
    forms::QtLabel label(&parent);
    MakeBox(label);
    label.SetCaption("6");
    parent.resize(200, 100);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const QRect ink = InkBounds(label.grab().toImage(), kCyan);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.left() <= 2 && ink.top() <= 4,
             qPrintable(QStringLiteral("ink at %1,%2").arg(ink.left()).arg(ink.top())));
    QVERIFY(ink.bottom() < 16);
}

void TestTLabel::SameTextChangesNothing()
{
    QWidget parent;
    forms::QtLabel label(&parent);
    MakeBox(label);
    label.SetCaption("36");
    parent.resize(200, 100);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Lets the paints caused by showing the window finish before counting starts.
    QTest::qWait(20);
    PaintCounter counter;
    label.installEventFilter(&counter);
    label.SetCaption("36");
    // Qt delivers update requests through the event loop, so a count read at once could miss a
    // repaint.
    QTest::qWait(50);
    QCOMPARE(counter.paints, 0);
    // The counter must react to a different text, or the zero above would prove nothing.
    label.SetCaption("6");
    QTRY_VERIFY(counter.paints > 0);
}

QTEST_MAIN(TestTLabel)
#include "tst_tlabel.moc"
