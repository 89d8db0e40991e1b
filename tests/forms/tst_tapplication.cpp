// SPDX-License-Identifier: MIT
// The application object: its title, its error boxes, a failed start-up, and every way the
// program ends.
#include "forms/tapplication.h"

#include "../support/boxwatcher.h"
#include "calc/errors.h"
#include "forms/dispatch.h"
#include "forms/ereaderror.h"
#include "forms/title.h"
#include "testform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStyle>
#include <QTest>
#include <QWindow>

#include <csignal>
#include <functional>
#include <stdexcept>

using forms::Application;
using forms::TApplication;

namespace {

// A form whose construction can be watched: it records what its global held meanwhile.
class TProbeForm;
TProbeForm* ProbeForm1 = nullptr;
const void* seen_while_loading = nullptr;

class TProbeForm : public TTestForm {
public:
    explicit TProbeForm(forms::TObject* Owner) : TTestForm(Owner) { seen_while_loading = ProbeForm1; }
};

} // namespace

class TestTApplication : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize(); }

    void TitleFromFileName_data();
    void TitleFromFileName();
    void TitleOfThisProgram();
    void NamesFollowTheTitle();
    void ClassicLook();

    void ErrorBox_data();
    void ErrorBox();
    void ErrorBoxOfOtherErrors();
    void ErrorBoxIsOwnedByTheActiveWindow();

    void FormReferenceIsSetBeforeConstruction();
    void FailedStartupShowsApplicationErrorAndExitsWithOne();

    void EveryWayOfClosingEndsWithZero_data();
    void EveryWayOfClosingEndsWithZero();
    void ClosingASecondFormOnlyHidesIt();
};

void TestTApplication::TitleFromFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("/usr/bin/nodnok") << "/usr/bin/nodnok"
                                     << "nodnok";
    QTest::newRow("/usr/bin/Nodnok") << "/usr/bin/Nodnok"
                                     << "Nodnok";
    QTest::newRow("GCD.EXE") << "/x/GCD.EXE"
                             << "Gcd";
    QTest::newRow("my.calc.exe") << "/home/u/my.calc.exe"
                                 << "my";
    QTest::newRow("no directory") << "NodNOK"
                                  << "Nodnok";
    QTest::newRow("point in the directory") << "/opt/v1.2/CALC"
                                            << "Calc";
    QTest::newRow("backslash is a character") << "/tmp/A\\B.x"
                                              << "A\\b";
    QTest::newRow("leading point") << "/tmp/.hidden"
                                   << "";
    QTest::newRow("trailing slash") << "/tmp/"
                                    << "";
    QTest::newRow("Cyrillic") << "/bin/НОДНОК"
                              << "Ноднок";
    QTest::newRow("first letter small") << "/bin/nODNOK"
                                        << "nodnok";
    QTest::newRow("first outside the BMP") << "/bin/\U0001D400BC"
                                           << "\U0001D400bc";
    QTest::newRow("digits") << "/bin/7ZIP"
                            << "7zip";
}

void TestTApplication::TitleFromFileName()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(QString::fromStdString(forms::TitleFromPath(path.toStdString())), title);
}

void TestTApplication::TitleOfThisProgram()
{
    QCOMPARE(Application->Title(), "tst_tapplication");
}

void TestTApplication::NamesFollowTheTitle()
{
    const QString title = QString::fromStdString(Application->Title());
    QCOMPARE(QCoreApplication::applicationName(), title);
    // Qt would append a display name to window titles.
    QVERIFY(QGuiApplication::applicationDisplayName() == title || QGuiApplication::applicationDisplayName().isEmpty());
    TTestForm form(nullptr);
    form.widget()->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.widget()));
    QCOMPARE(form.widget()->windowHandle()->title(), QStringLiteral("Test form"));
    QVERIFY(!QApplication::windowIcon().isNull());
}

void TestTApplication::ClassicLook()
{
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("windows"));
    const QPalette standard = QApplication::style()->standardPalette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        if (role == QPalette::NoRole)
            continue;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(QApplication::palette().color(group, QPalette::ColorRole(role)),
                     standard.color(group, QPalette::ColorRole(role)));
        }
    }
}

void TestTApplication::ErrorBox_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("conversion") << QByteArray("'12a' is not a valid integer value")
                                << "'12a' is not a valid integer value.";
    QTest::newRow("Division by zero") << QByteArray("Division by zero") << "Division by zero.";
    QTest::newRow("ends in a point") << QByteArray("Done.") << "Done.";
    QTest::newRow("ends in a parenthesis") << QByteArray("(x)") << "(x)";
    QTest::newRow("ends in a colon") << QByteArray("x:") << "x:.";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("Cyrillic text") << QByteArray("'12я' is not a valid integer value")
                                   << "'12я' is not a valid integer value.";
    QTest::newRow("markup stays text") << QByteArray("'<b>1</b>' is not a valid integer value")
                                       << "'<b>1</b>' is not a valid integer value.";
}

void TestTApplication::ErrorBox()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, shown);
    BoxWatcher watcher;
    forms::RunHandler([&] { throw calc::EConvertError(message.toStdString()); });
    QCOMPARE(watcher.boxes.size(), std::size_t{1});
    const ShownBox& box = watcher.boxes.front();
    QCOMPARE(box.text, shown);
    QCOMPARE(box.format, Qt::PlainText);
    QCOMPARE(box.title, QString::fromStdString(Application->Title()));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(box.modal);
}

void TestTApplication::ErrorBoxOfOtherErrors()
{
    BoxWatcher watcher;
    forms::RunHandler([] { throw std::runtime_error("Out of something"); });
    forms::RunHandler([] { throw 42; });
    QCOMPARE(watcher.boxes.size(), std::size_t{2});
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("Out of something."));
    QVERIFY(!watcher.boxes[1].text.isEmpty());
    QCOMPARE(watcher.boxes[1].title, QString::fromStdString(Application->Title()));
}

void TestTApplication::ErrorBoxIsOwnedByTheActiveWindow()
{
    TTestForm form(nullptr);
    form.widget()->show();
    form.widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.widget()));
    BoxWatcher watcher;
    forms::RunHandler([] { throw calc::EDivByZero("Division by zero"); });
    QCOMPARE(watcher.boxes.size(), std::size_t{1});
    QCOMPARE(watcher.boxes.front().owner.data(), form.widget());
}

void TestTApplication::FormReferenceIsSetBeforeConstruction()
{
    seen_while_loading = nullptr;
    Application->CreateForm(ProbeForm1);
    QVERIFY(ProbeForm1 != nullptr);
    QCOMPARE(seen_while_loading, static_cast<const void*>(ProbeForm1));
    QCOMPARE(Application->MainForm(), ProbeForm1);
    TTestForm* second = nullptr;
    Application->CreateForm(second);
    QCOMPARE(Application->MainForm(), ProbeForm1); // the first form stays the main form
    TProbeForm* form = ProbeForm1;
    QTimer::singleShot(0, form->widget(), [form] { form->Close(); });
    QCOMPARE(Application->Run(), 0);
    QCOMPARE(Application->MainForm(), nullptr);
}

void TestTApplication::FailedStartupShowsApplicationErrorAndExitsWithOne()
{
    const std::string saved = TTestForm::description;
    TTestForm::description = ":/no/such/TFORM";
    BoxWatcher watcher;
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    TTestForm::description = saved;
    QCOMPARE(form, nullptr);
    QCOMPARE(watcher.boxes.size(), std::size_t{1});
    QCOMPARE(watcher.boxes.front().title, QStringLiteral("Application Error"));
    QCOMPARE(watcher.boxes.front().text, QStringLiteral("Resource TFORM not found."));
    QCOMPARE(watcher.boxes.front().icon, QMessageBox::Critical);
    QCOMPARE(watcher.boxes.front().buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(Application->Terminated());
    // The loop is not run and the program ends with 1; the next start is a normal one again.
    QCOMPARE(Application->Run(), 1);
    QVERIFY(!Application->Terminated());
}

void TestTApplication::EveryWayOfClosingEndsWithZero_data()
{
    using Action = std::function<void(TTestForm&)>;
    QTest::addColumn<Action>("action");
    QTest::newRow("Close button clicked")
        << Action([](TTestForm& f) { QTest::mouseClick(f.close_button(), Qt::LeftButton); });
    QTest::newRow("Alt+C in the edit") << Action([](TTestForm& f) {
        f.edit()->setFocus();
        QTest::keyClick(f.widget()->windowHandle(), Qt::Key_C, Qt::AltModifier);
    });
    QTest::newRow("Space on the Close button") << Action([](TTestForm& f) {
        f.close_button()->setFocus();
        QTest::keyClick(f.widget()->windowHandle(), Qt::Key_Space);
    });
    QTest::newRow("Enter on the Close button") << Action([](TTestForm& f) {
        f.close_button()->setFocus();
        QTest::keyClick(f.widget()->windowHandle(), Qt::Key_Return);
    });
    QTest::newRow("Alt+F4") << Action(
        [](TTestForm& f) { QTest::keyClick(f.widget()->windowHandle(), Qt::Key_F4, Qt::AltModifier); });
    QTest::newRow("SIGTERM at the session's end") << Action([](TTestForm&) { std::raise(SIGTERM); });
    QTest::newRow("title bar close box") << Action([](TTestForm& f) {
        // What the window system delivers for WM_DELETE_WINDOW.
        QCloseEvent close;
        QCoreApplication::sendEvent(f.widget()->windowHandle(), &close);
    });
}

void TestTApplication::EveryWayOfClosingEndsWithZero()
{
    using Action = std::function<void(TTestForm&)>;
    QFETCH(Action, action);
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    QPointer<QWidget> alive(form->widget());
    bool visible_after_request = false;
    bool active = false;
    QTimer::singleShot(0, form->widget(), [&] {
        form->widget()->activateWindow();
        active = QTest::qWaitForWindowActive(form->widget());
        action(*form);
        // Asked to close, the window stays until the loop has ended.
        visible_after_request = alive && alive->isVisible();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    const int code = Application->Run();
    QVERIFY(active);
    QCOMPARE(code, 0);
    QVERIFY(visible_after_request);
    QVERIFY(alive.isNull()); // destroyed at the program's end
}

void TestTApplication::ClosingASecondFormOnlyHidesIt()
{
    TTestForm* main_form = nullptr;
    TTestForm* second = nullptr;
    Application->CreateForm(main_form);
    Application->CreateForm(second);
    second->widget()->show();
    QVERIFY(QTest::qWaitForWindowExposed(second->widget()));
    second->Close();
    QVERIFY(!second->widget()->isVisible());
    QVERIFY(!Application->Terminated());
    QTimer::singleShot(0, main_form->widget(), [main_form] { main_form->Close(); });
    QCOMPARE(Application->Run(), 0);
}

QTEST_MAIN(TestTApplication)
#include "tst_tapplication.moc"
