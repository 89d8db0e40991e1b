// SPDX-License-Identifier: MIT
// Reading a form description: what it sets, what it binds, and every way it can be damaged.
#include "forms/tform.h"

#include "calc/errors.h"
#include "forms/ereaderror.h"
#include "forms/tapplication.h"
#include "testform.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestTForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::Application->Initialize(); }

    void WindowProperties();
    void StoredPositionIsNotUsed();
    void DesignPointsBecomePixels_data();
    void DesignPointsBecomePixels();
    void MembersAreBoundByName();
    void OnClickIsBoundByName();
    void TabOrderFromTheDescription();
    void AltF4ClosesTheWindow();
    void NoDesignerPluginIsLoaded();

    void DamagedDescriptionFails_data();
    void DamagedDescriptionFails();
};

void TestTForm::WindowProperties()
{
    TTestForm form(nullptr);
    QCOMPARE(form.objectName(), QStringLiteral("TestForm"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Test form"));
    QCOMPARE(form.size(), QSize(200, 150));
    QCOMPARE(form.Color(), forms::TForm::clBtnFace);
    QCOMPARE(form.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
}

void TestTForm::StoredPositionIsNotUsed()
{
    // The window system places the window; the description's left and top are only kept.
    TTestForm form(nullptr);
    QVERIFY(!form.testAttribute(Qt::WA_Moved));
    QVERIFY(form.pos() != QPoint(500, 400));
}

void TestTForm::DesignPointsBecomePixels_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("form, 8 points") << "TestForm" << 11 << false;
    QTest::newRow("Label1, own 10 points") << "Label1" << 13 << true;
    QTest::newRow("Edit1, the form's") << "Edit1" << 11 << false;
    QTest::newRow("BitBtn1, the form's") << "BitBtn1" << 11 << false;
}

void TestTForm::DesignPointsBecomePixels()
{
    QFETCH(QString, widget);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    TTestForm form(nullptr);
    QWidget* w = widget == form.objectName() ? &form : form.findChild<QWidget*>(widget);
    QVERIFY(w != nullptr);
    QCOMPARE(w->font().pixelSize(), pixels);
    QCOMPARE(w->font().bold(), bold);
    QCOMPARE(w->font().family(), QStringLiteral("MS Sans Serif"));
    // Whatever face stands in, it must have the Cyrillic captions' letters.
    const QFontInfo info(w->font());
    QVERIFY2(info.family() == QStringLiteral("MS Sans Serif") || info.family() == QStringLiteral("Liberation Sans"),
             qPrintable(info.family()));
    QVERIFY(QFontMetrics(w->font()).inFont(QChar(0x0414)));
}

void TestTForm::MembersAreBoundByName()
{
    TTestForm form(nullptr);
    QVERIFY(form.Label1 != nullptr);
    QVERIFY(form.Edit1 != nullptr);
    QVERIFY(form.BitBtn1 != nullptr);
    QVERIFY(form.BitBtn2 != nullptr);
    QCOMPARE(form.Label1->objectName(), QStringLiteral("Label1"));
    QCOMPARE(form.Edit1->objectName(), QStringLiteral("Edit1"));
    QCOMPARE(form.BitBtn1->objectName(), QStringLiteral("BitBtn1"));
    QCOMPARE(form.BitBtn2->objectName(), QStringLiteral("BitBtn2"));
    QCOMPARE(form.Edit1->parentWidget(), &form);
    QCOMPARE(form.Edit1->geometry(), QRect(10, 10, 80, 21));
}

void TestTForm::OnClickIsBoundByName()
{
    TTestForm form(nullptr);
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    QCOMPARE(form.clicks, 1);
    QCOMPARE(form.last_sender.data(), form.BitBtn1);
    QVERIFY(!form.BitBtn2->OnClick);
}

void TestTForm::TabOrderFromTheDescription()
{
    TTestForm form(nullptr);
    QCOMPARE(form.Edit1->nextInFocusChain(), form.BitBtn1);
    QCOMPARE(form.BitBtn1->nextInFocusChain(), form.BitBtn2);
}

void TestTForm::AltF4ClosesTheWindow()
{
    TTestForm form(nullptr);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(form.windowHandle(), Qt::Key_F4, Qt::AltModifier);
    // Not the main form: it is simply hidden.
    QVERIFY(!form.isVisible());
}

void TestTForm::NoDesignerPluginIsLoaded()
{
    TTestForm form(nullptr);
    const QString maps = ReadAll(QStringLiteral("/proc/self/maps"));
    QVERIFY(!maps.isEmpty());
    QVERIFY2(!maps.contains(QStringLiteral("/designer/")), "a Designer plugin was loaded");
    QVERIFY(!maps.contains(QStringLiteral("libQt6Quick")));
}

void TestTForm::DamagedDescriptionFails_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("says");
    QTest::newRow("cut short") << "</ui>" << "" << "Error reading TFORM.ui";
    QTest::newRow("not XML") << "<?xml" << "garbage<?xml" << "Error reading TFORM.ui";
    QTest::newRow("empty") << "*" << "" << "Error reading TFORM.ui";
    QTest::newRow("of another form class") << "class=\"TTestForm\"" << "class=\"TOtherForm\""
                                           << "the description is of TOtherForm, not of TTestForm";
    QTest::newRow("unknown control class") << "class=\"TEdit\"" << "class=\"QLineEdit\""
                                           << "class QLineEdit of Edit1 is not a control of this program";
    QTest::newRow("control missing") << "name=\"Edit1\"" << "name=\"Edit9\""
                                     << "the description has no control Edit1";
    QTest::newRow("control of the wrong class") << "class=\"TLabel\" name=\"Label1\""
                                                << "class=\"TEdit\" name=\"Label1\""
                                                << "Label1 is a forms::TEdit, not a forms::TLabel";
    QTest::newRow("misspelt handler") << "<string>BitBtn1Click</string>" << "<string>BitBtn1Clik</string>"
                                      << "Error reading BitBtn1.OnClick: TTestForm has no method BitBtn1Clik";
}

void TestTForm::DamagedDescriptionFails()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, says);
    const QString good = ReadAll(QStringLiteral(":/TTESTFORM.ui"));
    QVERIFY(good.contains(from) || from == QStringLiteral("*"));
    const QString damaged = from == QStringLiteral("*") ? QString() : QString(good).replace(from, to);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TFORM.ui"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged.toUtf8());
    file.close();

    const QString saved = TTestForm::description;
    TTestForm::description = path;
    QString message;
    try {
        TTestForm form(nullptr);
    } catch (const forms::EReadError& error) {
        message = QString::fromStdString(error.Message());
    }
    TTestForm::description = saved;
    QVERIFY2(message.contains(says), qPrintable(message));
}

QTEST_MAIN(TestTForm)
#include "tst_tform.moc"
