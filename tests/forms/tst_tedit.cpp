// SPDX-License-Identifier: MIT
// The edit box: its text reaches the commands whole, and entering it by keyboard selects it.
#include "forms/qt/tedit.h"

#include "forms/qt/tbitbtn.h"
#include "forms/tapplication.h"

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
};

void TestTEdit::TextIsTheWholeTextInUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("blanks kept") << "  12 " << QByteArray("  12 ");
    QTest::newRow("tab") << "\t12" << QByteArray("\t12");
    QTest::newRow("no-break space") << QStringLiteral("\u00a012")
                                    << QByteArray("\xc2\xa0"
                                                  "12");
    QTest::newRow("Cyrillic") << QStringLiteral("12я") << QByteArray("12\xd1\x8f");
    QTest::newRow("long") << QString(40000, QLatin1Char('7')) << QByteArray(40000, '7');
}

void TestTEdit::TextIsTheWholeTextInUtf8()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    forms::QtEdit edit;
    edit.setText(text);
    QCOMPARE(QByteArray::fromStdString(edit.Text()), bytes);
}

void TestTEdit::TypedTextArrivesAsTyped()
{
    forms::QtEdit edit;
    edit.show();
    edit.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    QTest::keyClicks(&edit, QStringLiteral(" -$1F"));
    QCOMPARE(edit.Text(), std::string(" -$1F"));
}

void TestTEdit::KeyboardEntrySelectsAll_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("selected");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << false << true;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false << true;
    QTest::newRow("Right arrow on a button") << int(Qt::Key_Right) << 0 << false << true;
    QTest::newRow("Up arrow on a button") << int(Qt::Key_Up) << 0 << false << true;
    QTest::newRow("mouse click") << 0 << 0 << true << false;
}

void TestTEdit::KeyboardEntrySelectsAll()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, click);
    QFETCH(bool, selected);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new forms::QtEdit(&window);
    auto* button = new forms::QtBitBtn(&window);
    button->SetCaption(forms::model::ParseCaption("Go"));
    layout->addWidget(edit);
    layout->addWidget(button);
    edit->setText(QStringLiteral("12345"));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QVERIFY(button->hasFocus());
    QVERIFY(!edit->hasSelectedText());
    if (click)
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    else
        QTest::keyClick(window.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText() == edit->text(), selected);
    QCOMPARE(edit->hasSelectedText(), selected);
}

QTEST_MAIN(TestTEdit)
#include "tst_tedit.moc"
