// SPDX-License-Identifier: MIT
// Reading a form description: what it sets, what it binds, and every way it can be damaged.
#include "forms/tform.h"

#include "../support/boxwatcher.h"
#include "calc/errors.h"
#include "forms/ereaderror.h"
#include "forms/tapplication.h"
#include "testform.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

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
    const std::string saved = TTestForm::description;
    TTestForm::description = path.toStdString();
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

// A translation that knows every text: nothing a description gives may pass through it.
class EverythingTranslated : public QTranslator {
public:
    QString translate(const char*, const char*, const char*, int) const override { return QStringLiteral("X"); }
    bool isEmpty() const override { return false; }
};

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
    void HandlerErrorGoesToTheErrorBox();
    void TranslationLeavesNamesAndTextsAlone();
    void TabOrderFromTheDescription();
    void AltF4ClosesTheWindow();
    void NoDesignerPluginIsLoaded();

    void DamagedDescriptionFails_data();
    void DamagedDescriptionFails();
    void PointsFollowTheDesignResolution();
};

void TestTForm::WindowProperties()
{
    TTestForm form(nullptr);
    QCOMPARE(form.widget()->objectName(), QStringLiteral("TestForm"));
    QCOMPARE(form.widget()->windowTitle(), QStringLiteral("Test form"));
    QCOMPARE(form.widget()->size(), QSize(200, 150));
    // clBtnFace: the application palette's button colour.
    QCOMPARE(form.widget()->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    // The description gives no resolution: the usual one, where 8 points are 11 pixels.
    QCOMPARE(form.widget()->font().pixelSize(), 11);
}

void TestTForm::StoredPositionIsNotUsed()
{
    // The window system places the window; the description's left and top are only kept.
    TTestForm form(nullptr);
    QVERIFY(!form.widget()->testAttribute(Qt::WA_Moved));
    QVERIFY(form.widget()->pos() != QPoint(500, 400));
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
    QWidget* w = widget == form.widget()->objectName() ? form.widget() : form.widget()->findChild<QWidget*>(widget);
    QVERIFY(w != nullptr);
    QCOMPARE(w->font().pixelSize(), pixels);
    QCOMPARE(w->font().bold(), bold);
    // The description's family, or where it is not installed the stand-in it is read as.
    const QString family = w->font().family();
    QVERIFY2(family == QStringLiteral("MS Sans Serif") || family == QStringLiteral("Liberation Sans"),
             qPrintable(family));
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
    QCOMPARE(form.Label1->Name(), "Label1");
    QCOMPARE(form.Edit1->Name(), "Edit1");
    QCOMPARE(form.BitBtn1->Name(), "BitBtn1");
    QCOMPARE(form.BitBtn2->Name(), "BitBtn2");
    QCOMPARE(form.edit()->parentWidget(), form.widget());
    QCOMPARE(form.edit()->geometry(), QRect(10, 10, 80, 21));
}

void TestTForm::OnClickIsBoundByName()
{
    TTestForm form(nullptr);
    QTest::mouseClick(form.button(), Qt::LeftButton);
    QCOMPARE(form.clicks, 1);
    QCOMPARE(form.last_sender, form.BitBtn1);
    QVERIFY(!form.BitBtn2->OnClick);
}

void TestTForm::HandlerErrorGoesToTheErrorBox()
{
    // A bound handler runs inside the application's dispatch: its error is shown, once for each
    // click and one box at a time, and the window goes on.
    TTestForm form(nullptr);
    form.on_click = [] { throw calc::EDivByZero("Division by zero"); };
    form.widget()->show();
    form.widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.widget()));
    BoxWatcher watcher;
    QTest::mouseClick(form.button(), Qt::LeftButton);
    QTest::mouseClick(form.button(), Qt::LeftButton);
    QCOMPARE(form.clicks, 2);
    QCOMPARE(watcher.boxes.size(), std::size_t{2});
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("Division by zero."));
    QCOMPARE(watcher.boxes[1].open_boxes, 1);
    QVERIFY(form.widget()->isVisible());
}

void TestTForm::TranslationLeavesNamesAndTextsAlone()
{
    // A handler's name is a name, and captions are the description's own: an installed
    // translation must change neither, or a click would bind to nothing.
    EverythingTranslated translation;
    QVERIFY(QCoreApplication::installTranslator(&translation));
    QCOMPARE(QCoreApplication::translate("TTestForm", "BitBtn1Click"), QStringLiteral("X"));
    QString message = FailureReading(QStringLiteral(":/TTESTFORM.ui"), [](TTestForm& form) {
        QCOMPARE(form.widget()->windowTitle(), QStringLiteral("Test form"));
        QCOMPARE(form.button()->text(), QStringLiteral("Go"));
        QTest::mouseClick(form.button(), Qt::LeftButton);
        QCOMPARE(form.clicks, 1);
    });
    QCoreApplication::removeTranslator(&translation);
    QVERIFY2(message.isEmpty(), qPrintable(message));
}

void TestTForm::TabOrderFromTheDescription()
{
    TTestForm form(nullptr);
    QCOMPARE(form.edit()->nextInFocusChain(), form.button());
    QCOMPARE(form.button()->nextInFocusChain(), form.close_button());
}

void TestTForm::AltF4ClosesTheWindow()
{
    TTestForm form(nullptr);
    form.widget()->show();
    form.widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.widget()));
    QTest::keyClick(form.widget()->windowHandle(), Qt::Key_F4, Qt::AltModifier);
    // Not the main form: it is simply hidden.
    QVERIFY(!form.widget()->isVisible());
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
    // Every way a description can be damaged is the form model's table (formmodel_test.cpp),
    // the same on every platform; here only that this backend finds the description, that the
    // model's sentence reaches the form's error, and the binding of the members and handlers.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << "*"
                             << "\x01"
                             << "Resource TFORM.ui not found";
    QTest::newRow("cut short") << "</ui>"
                               << ""
                               << "Error reading TFORM.ui: line 85: the document ends inside <ui>";
    QTest::newRow("control missing") << "Edit1"
                                     << "Edit9"
                                     << "Error reading TTestForm: the description has no control Edit1";
    QTest::newRow("control of the wrong class") << "class=\"TEdit\" name=\"Edit1\""
                                                << "class=\"TBitBtn\" name=\"Edit1\""
                                                << "Error reading TTestForm: Edit1 is a TBitBtn, not a TEdit";
    QTest::newRow("misspelt handler")
        << "<string>BitBtn1Click</string>"
        << "<string>BitBtn1Clik</string>"
        << "Error reading BitBtn1.OnClick: TTestForm has no method BitBtn1Clik(TObject* Sender)";
}

void TestTForm::DamagedDescriptionFails()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, says);
    QTemporaryDir dir;
    // "\x01": no file at all.
    const QString path =
        to == QStringLiteral("\x01") ? dir.filePath(QStringLiteral("TFORM.ui")) : WriteVariant(dir, from, to);
    QVERIFY(!path.isEmpty());
    const QString message = FailureReading(path);
    QVERIFY2(!message.isEmpty() && message.contains(says), qPrintable(message));
}

void TestTForm::PointsFollowTheDesignResolution()
{
    // Designed at 120 pixels per inch, wherever the property stands: 8 points are 13 pixels there
    // and 10 points 17, before and after the property in the description alike.
    QTemporaryDir dir;
    const QString path =
        WriteVariant(dir, QStringLiteral("<property name=\"Color\" stdset=\"0\">"),
                     QStringLiteral("<property name=\"PixelsPerInch\" stdset=\"0\"><number>120</number></property>\n"
                                    "  <property name=\"Color\" stdset=\"0\">"));
    QVERIFY(!path.isEmpty());
    const QString message = FailureReading(path, [](TTestForm& form) {
        QCOMPARE(form.widget()->font().pixelSize(), 13);
        QCOMPARE(form.label()->font().pixelSize(), 17);
        QCOMPARE(form.edit()->font().pixelSize(), 13);
    });
    QVERIFY2(message.isEmpty(), qPrintable(message));
}

QTEST_MAIN(TestTForm)
#include "tst_tform.moc"
