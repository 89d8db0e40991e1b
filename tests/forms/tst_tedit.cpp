// SPDX-License-Identifier: MIT
// The edit box: its text reaches the commands whole, and entering it by keyboard selects it.
#include "forms/qt/tedit.h"

#include "forms/qt/tbitbtn.h"
#include "forms/qt/tlabel.h"
#include "forms/tapplication.h"
#include "testform.h"

#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>

class TestTEdit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::Application->Initialize(); }

    void TextIsTheWholeTextInUtf8_data();
    void TextIsTheWholeTextInUtf8();
    void TypedTextArrivesAsTyped();
    void KeyboardEntrySelectsAll_data();
    void KeyboardEntrySelectsAll();
    void ScreenReaderReadsTheWholeText_data();
    void ScreenReaderReadsTheWholeText();
    void ScreenReaderFindsThePieceAtAnyOffset_data();
    void ScreenReaderFindsThePieceAtAnyOffset();
};

void TestTEdit::TextIsTheWholeTextInUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("blanks kept") << "  12 " << QByteArray("  12 ");
    QTest::newRow("tab") << "\t12" << QByteArray("\t12");
    // The expected bytes are split into two literals because a hex escape takes in every hex digit
    // that follows: written in one piece, the 12 would become part of the escape.
    QTest::newRow("no-break space") << QStringLiteral("\u00a012")
                                    << QByteArray("\xc2\xa0"
                                                  "12");
    QTest::newRow("Cyrillic") << QStringLiteral("12я") << QByteArray("12\xd1\x8f");
    // Longer than the 32767 characters a QLineEdit accepts by default, so the row fails if the
    // text is cut at that limit.
    QTest::newRow("long") << QString(40000, QLatin1Char('7')) << QByteArray(40000, '7');
}

void TestTEdit::TextIsTheWholeTextInUtf8()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    forms::QtEdit edit;
    edit.setText(text);
    // Compared as bytes, so trimmed blanks, a replaced no-break space or another encoding would
    // each show up as a difference.
    QCOMPARE(QByteArray::fromStdString(edit.Text()), bytes);
}

void TestTEdit::TypedTextArrivesAsTyped()
{
    forms::QtEdit edit;
    edit.show();
    edit.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    // A leading blank, a sign, a dollar and a letter: the edit must take characters that do not
    // belong to a plain number and pass them on unchanged, leaving any judgement to the command
    // that reads them.
    QTest::keyClicks(&edit, QStringLiteral(" -$1F"));
    QCOMPARE(edit.Text(), std::string(" -$1F"));
}

void TestTEdit::KeyboardEntrySelectsAll_data()
{
    QTest::addColumn<int>("from"); // 1: the command button, 2: the Close button
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("selected");
    QTest::newRow("Tab round from the last") << 2 << int(Qt::Key_Tab) << 0 << false << true;
    QTest::newRow("Shift+Tab") << 1 << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false << true;
    QTest::newRow("Left arrow on a button") << 1 << int(Qt::Key_Left) << 0 << false << true;
    QTest::newRow("Up arrow on a button") << 1 << int(Qt::Key_Up) << 0 << false << true;
    QTest::newRow("Down arrow round from the last") << 2 << int(Qt::Key_Down) << 0 << false << true;
    // The key and modifiers are unused in this row. It is the counterpart to the others: entering
    // by mouse must leave the text unselected.
    QTest::newRow("mouse click") << 1 << 0 << 0 << true << false;
}

void TestTEdit::KeyboardEntrySelectsAll()
{
    // On a form, whose keys and clicks Qt hands to the interaction layer.
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, click);
    QFETCH(bool, selected);
    TTestForm form(nullptr);
    forms::QtEdit* edit = form.edit();
    edit->setText(QStringLiteral("12345"));
    form.widget()->show();
    form.widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.widget()));
    QWidget* button = from == 1 ? static_cast<QWidget*>(form.button()) : form.close_button();
    button->setFocus();
    // The edit must not have the focus yet, or the key or click below would not be an entry into
    // it.
    QVERIFY(button->hasFocus());
    // Clears any selection left from opening the form, so one found at the end was made by the
    // entry itself.
    edit->deselect();
    if (click)
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    else
        QTest::keyClick(form.widget()->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText() == edit->text(), selected);
    // The line above only tells a full selection from anything else. This one also rules out a
    // partial selection after the mouse click, where nothing at all may be selected.
    QCOMPARE(edit->hasSelectedText(), selected);
}

void TestTEdit::ScreenReaderReadsTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("two digits") << "12";
    QTest::newRow("ten digits") << "2147483646";
    QTest::newRow("one digit") << "7";
    QTest::newRow("empty") << "";
    QTest::newRow("Cyrillic and blanks") << QStringLiteral(" 12я ");
}

// As Orca 43 reads an edit it enters: the line at the caret, cut into the runs of attributes it
// is given from offset 0 on, and the selection that entering by keyboard made.
void TestTEdit::ScreenReaderReadsTheWholeText()
{
    QFETCH(QString, text);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Made before the edit, which puts it first in Qt's tab order, so a single Tab leads from it
    // into the edit. That entry also makes the selection and caret position checked further down.
    auto* button = new forms::QtBitBtn(&window);
    auto* edit = new forms::QtEdit(&window);
    layout->addWidget(button);
    layout->addWidget(edit);
    edit->setText(text);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    QVERIFY(edit->hasFocus());

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QAccessibleTextInterface* reader = iface->textInterface();
    QVERIFY(reader != nullptr);
    const int count = reader->characterCount();
    // Offsets count UTF-16 units, not UTF-8 bytes: the Cyrillic row has 5 characters, although its
    // letter takes two bytes in what Text() returns.
    QCOMPARE(count, int(text.size()));
    QCOMPARE(iface->text(QAccessible::Value), text);

    QString read;
    // Walks the text run by run, each run starting where the last one ended. For an empty text the
    // loop does not execute and `read` stays empty, as expected.
    for (int offset = 0; offset < count;) {
        int start = -1, end = -1;
        reader->attributes(offset, &start, &end);
        // The run must contain the offset and end beyond it. An end equal to the offset would keep
        // the loop from advancing, so the test stops here instead of hanging.
        QVERIFY2(start <= offset && end > offset,
                 qPrintable(QStringLiteral("run %1-%2 at %3").arg(start).arg(end).arg(offset)));
        read += reader->text(offset, end);
        offset = end;
    }
    QCOMPARE(read, text);

    // The first character, the last one and the caret position behind it must all give the whole
    // line. With an empty text the list is 0, -1, 0, and the -1 is skipped.
    for (const int offset : {0, count - 1, count}) {
        if (offset < 0)
            continue;
        int start = -1, end = -1;
        QCOMPARE(reader->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), text);
        QCOMPARE(start, 0);
        QCOMPARE(end, count);
    }

    QCOMPARE(reader->selectionCount(), count > 0 ? 1 : 0);
    int start = -1, end = -1;
    // Asked even when the text is empty and there is no selection; the range returned must then
    // yield an empty string.
    reader->selection(0, &start, &end);
    QCOMPARE(reader->text(start, end), text);
    QCOMPARE(reader->cursorPosition(), count);
    if (count > 0) {
        const QRect first = reader->characterRect(0);
        const QRect last = reader->characterRect(count - 1);
        QVERIFY(!first.isEmpty() && !last.isEmpty());
        // Character rectangles are in screen coordinates, so the edit's own rectangle is mapped to
        // the screen before the two are compared.
        QVERIFY(QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(first.center()));
        // With a single character, first and last are the same rectangle and the order cannot
        // hold, hence the exception.
        QVERIFY(last.left() >= first.right() || count == 1);
        QCOMPARE(reader->offsetAtPoint(first.center()), 0);
    }

    // A screen reader's typing goes through the editable text as it would through the keyboard.
    QAccessibleEditableTextInterface* writer = iface->editableTextInterface();
    QVERIFY(writer != nullptr);
    // Replaces the range from 0 to count, which is empty in the empty row, so that one becomes a
    // plain insertion. From "-5", inserting "0" at offset 2 gives "-50", and deleting the range
    // from 0 up to but not including 1 takes off the sign and leaves "50".
    writer->replaceText(0, count, QStringLiteral("-5"));
    QCOMPARE(edit->text(), QStringLiteral("-5"));
    writer->insertText(2, QStringLiteral("0"));
    QCOMPARE(edit->text(), QStringLiteral("-50"));
    writer->deleteText(0, 1);
    QCOMPARE(edit->text(), QStringLiteral("50"));
}

void TestTEdit::ScreenReaderFindsThePieceAtAnyOffset_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("start");
    // The end is exclusive: "34" in "12 34" runs from 3 to 5. An empty piece with -1 and -1 means
    // there is nothing at that offset.
    QTest::addColumn<int>("end");
    const int word = QAccessible::WordBoundary, sentence = QAccessible::SentenceBoundary;
    const int line = QAccessible::LineBoundary, character = QAccessible::CharBoundary;
    const QString message = QStringLiteral("'12a' is not a valid integer value.");
    // Where Qt's own search never returned: at the end, and before the first word.
    QTest::newRow("word at the end") << "2147483646" << 10 << word << "2147483646" << 0 << 10;
    QTest::newRow("word at the end, after a blank") << "12 34" << 5 << word << "34" << 3 << 5;
    QTest::newRow("minus sign") << "-5" << 0 << word << "-" << 0 << 1;
    QTest::newRow("leading blank") << " 12" << 0 << word << " " << 0 << 1;
    QTest::newRow("sentence at the end") << message << int(message.size()) << sentence << message << 0
                                         << int(message.size());
    QTest::newRow("sentence, leading quote") << message << 0 << sentence << message << 0 << int(message.size());
    QTest::newRow("word inside") << "2147483646" << 5 << word << "2147483646" << 0 << 10;
    QTest::newRow("blank between words") << "12 34" << 2 << word << " " << 2 << 3;
    QTest::newRow("line at the end") << "12" << 2 << line << "12" << 0 << 2;
    QTest::newRow("line at the start") << "-2" << 0 << line << "-2" << 0 << 2;
    QTest::newRow("character") << "12" << 1 << character << "2" << 1 << 2;
    // At the very end a word, sentence or line falls back to the last one, but a character does
    // not, since none starts there.
    QTest::newRow("no character at the end") << "12" << 2 << character << "" << -1 << -1;
    QTest::newRow("empty text") << "" << 0 << word << "" << -1 << -1;
    QTest::newRow("past the end") << "12" << 3 << word << "" << -1 << -1;
}

// Both controls with a text, the edit and the label, as a screen reader asks for the character,
// word, sentence or line at an offset.
void TestTEdit::ScreenReaderFindsThePieceAtAnyOffset()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, boundary);
    QFETCH(QString, piece);
    QFETCH(int, start);
    QFETCH(int, end);
    forms::QtEdit edit;
    edit.setText(text);
    forms::QtLabel label;
    label.setText(text);
    // The same table has to hold for both controls. Neither is shown, as the answers depend on the
    // text alone and not on a window.
    for (QWidget* control : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&label)}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        QVERIFY(iface != nullptr && iface->textInterface() != nullptr);
        // Preset to a value that no row expects, not even the -1 for nothing found, so an answer
        // that leaves the two untouched fails.
        int found_start = -5, found_end = -5;
        const QString found = iface->textInterface()->textAtOffset(offset, QAccessible::TextBoundaryType(boundary),
                                                                   &found_start, &found_end);
        // Tells in a failure message which of the two controls gave the wrong piece.
        const QString what = QString::fromLatin1(control->metaObject()->className());
        QVERIFY2(found == piece, qPrintable(what + QStringLiteral(": ") + found));
        QVERIFY2(found_start == start && found_end == end,
                 qPrintable(what + QStringLiteral(": %1-%2").arg(found_start).arg(found_end)));
    }
}

QTEST_MAIN(TestTEdit)
#include "tst_tedit.moc"
