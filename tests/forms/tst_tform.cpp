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

#include <functional>
#include <memory>

namespace {

QString ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// TTESTFORM.ui with one text replaced ("*": the whole document), as TFORM.ui in dir; empty if
// the text is not there to replace.
QString WriteVariant(const QTemporaryDir& dir, const QString& from, const QString& to)
{
    const QString good = ReadAll(QStringLiteral(":/TTESTFORM.ui"));
    if (!good.contains(from) && from != QStringLiteral("*"))
        return {};
    const QString variant = from == QStringLiteral("*") ? to : QString(good).replace(from, to);
    const QString path = dir.filePath(QStringLiteral("TFORM.ui"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(variant.toUtf8());
    return path;
}

// Constructs the test form from another description; the message of the EReadError it fails
// with, empty if it loads.
QString FailureReading(const QString& path, const std::function<void(TTestForm&)>& check = {})
{
    const QString saved = TTestForm::description;
    TTestForm::description = path;
    QString message;
    try {
        TTestForm form(nullptr);
        if (check)
            check(form);
    } catch (const forms::EReadError& error) {
        message = QString::fromStdString(error.Message());
    }
    TTestForm::description = saved;
    return message;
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
    void PointsFollowTheDesignResolution();
    void EnumsSetsAndConnectionsAreRead();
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
    // The description's family, or where it is not installed the stand-in it is read as.
    const QString family = w->font().family();
    QVERIFY2(family == QStringLiteral("MS Sans Serif") || family == QStringLiteral("Liberation Sans"), qPrintable(family));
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
    QTest::newRow("a layout") << "<widget class=\"TEdit\"" << "<layout class=\"QVBoxLayout\"/><widget class=\"TEdit\""
                              << "TestForm has a layout, which this program does not read";
    QTest::newRow("misspelt property") << "\"windowTitle\"" << "\"windowTitel\""
                                       << "windowTitel is not a property of TTestForm";
    QTest::newRow("unreadable value") << "<bool>false</bool>" << "<bool>no</bool>"
                                      << "Label1.AutoSize: the bool value cannot be read";
    QTest::newRow("value of an unknown kind") << "<string notr=\"true\">Test form</string>" << "<url>x</url>"
                                              << "TestForm.windowTitle has a value of kind url";
    QTest::newRow("no such enumerator") << "bkClose" << "bkShut"
                                        << "BitBtn2.Kind: the string value cannot be read";
    QTest::newRow("wrong type for the property") << "<rect><x>10</x><y>10</y><width>80</width><height>21</height></rect>"
                                                 << "<bool>true</bool>" << "Edit1.geometry cannot be set from a bool value";
    QTest::newRow("missing picture") << "<string>BitBtn1Click</string>\n   </property>"
                                     << "<string>BitBtn1Click</string>\n   </property>\n   <property name=\"Glyph\" "
                                        "stdset=\"0\"><pixmap>:/no/such/picture</pixmap></property>"
                                     << "BitBtn1.Glyph: picture :/no/such/picture not found";
    QTest::newRow("tab stop naming no control") << "<tabstop>BitBtn2</tabstop>" << "<tabstop>BitBtn7</tabstop>"
                                                << "tab stop BitBtn7 is not a control";
    QTest::newRow("connection to no slot")
        << "</tabstops>"
        << "</tabstops><connections><connection><sender>BitBtn1</sender><signal>clicked()</signal>"
           "<receiver>Edit1</receiver><slot>wipe()</slot></connection></connections>"
        << "cannot connect BitBtn1.clicked() to Edit1.wipe()";
    QTest::newRow("misspelt handler") << "<string>BitBtn1Click</string>" << "<string>BitBtn1Clik</string>"
                                      << "Error reading BitBtn1.OnClick: TTestForm has no method BitBtn1Clik";
}

void TestTForm::DamagedDescriptionFails()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString path = WriteVariant(dir, from, to);
    QVERIFY(!path.isEmpty());
    const QString message = FailureReading(path);
    QVERIFY2(!message.isEmpty() && message.contains(says), qPrintable(message));
}

void TestTForm::PointsFollowTheDesignResolution()
{
    // Designed at 120 pixels per inch, wherever the property stands: 8 points are 13 pixels there
    // and 10 points 17, before and after the property in the description alike.
    QTemporaryDir dir;
    const QString path = WriteVariant(
        dir, QStringLiteral("<property name=\"Color\" stdset=\"0\">"),
        QStringLiteral("<property name=\"PixelsPerInch\" stdset=\"0\"><number>120</number></property>\n"
                       "  <property name=\"Color\" stdset=\"0\">"));
    QVERIFY(!path.isEmpty());
    const QString message = FailureReading(path, [](TTestForm& form) {
        QCOMPARE(form.PixelsPerInch(), 120);
        QCOMPARE(form.font().pixelSize(), 13);
        QCOMPARE(form.Label1->font().pixelSize(), 17);
        QCOMPARE(form.Edit1->font().pixelSize(), 13);
    });
    QVERIFY2(message.isEmpty(), qPrintable(message));
}

void TestTForm::EnumsSetsAndConnectionsAreRead()
{
    QTemporaryDir dir;
    const QString path = WriteVariant(
        dir, QStringLiteral("</tabstops>"),
        QStringLiteral("</tabstops>\n <connections>\n  <connection>\n   <sender>BitBtn1</sender>\n"
                       "   <signal>clicked()</signal>\n   <receiver>Edit1</receiver>\n   <slot>clear()</slot>\n"
                       "  </connection>\n </connections>"));
    QVERIFY(!path.isEmpty());
    QTemporaryDir dir2;
    const QString message = FailureReading(path, [](TTestForm& form) {
        form.Edit1->setText(QStringLiteral("12"));
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        QCOMPARE(form.Edit1->text(), QString());
        QCOMPARE(form.clicks, 1);
    });
    QVERIFY2(message.isEmpty(), qPrintable(message));

    const QString aligned = WriteVariant(
        dir2, QStringLiteral("<property name=\"AutoSize\" stdset=\"0\">"),
        QStringLiteral("<property name=\"alignment\"><set>Qt::AlignRight|Qt::AlignBottom</set></property>\n"
                       "   <property name=\"textFormat\"><enum>Qt::RichText</enum></property>\n"
                       "   <property name=\"AutoSize\" stdset=\"0\">"));
    QVERIFY(!aligned.isEmpty());
    const QString failure = FailureReading(aligned, [](TTestForm& form) {
        QCOMPARE(form.Label1->alignment(), Qt::AlignRight | Qt::AlignBottom);
        QCOMPARE(form.Label1->textFormat(), Qt::RichText);
    });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_MAIN(TestTForm)
#include "tst_tform.moc"
