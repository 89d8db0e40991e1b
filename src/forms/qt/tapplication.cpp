// SPDX-License-Identifier: MIT
// The application's hooks over Qt Widgets: the display connection with what reaches the program
// through it (locale and theme changes, the ends of a session), the event loop and the box.
#include "forms/tapplication.h"
#include "forms/backend.h"
#include "forms/qt/accessibility.h"
#include "forms/qt/classiclook.h"
#include "forms/qt/displaycheck.h"
#include "forms/qt/errorbox.h"
#include "forms/qt/picture.h"
#include "forms/qt/sessionend.h"
#include "forms/qt/text.h"
#include "forms/qt/tformwindow.h"
#include "rtl/localesep.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QStyle>

#include <filesystem>
#include <memory>
#include <system_error>

namespace forms {

namespace {

// What the application keeps of Qt while it runs.
class Display : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance())
            Application->LocaleChanged();
        // Sent to every window after Qt has taken the new theme's palettes.
        if (event->type() == QEvent::ThemeChange && watched->isWindowType())
            KeepTooltipsClassic();
        return false;
    }

    std::string argv0;
    char* argv[2] = {nullptr, nullptr};
    int argc = 1;
    std::unique_ptr<QApplication> own_app;
    std::unique_ptr<SessionEnd> session_end;
    // The application object the look and the icon were set up on.
    QPointer<QCoreApplication> set_up;
};

// Never destroyed: the application's own end, at the process's exit, still asks for it.
Display& TheDisplay()
{
    static Display* const display = new Display;
    return *display;
}

} // namespace

namespace backend {

std::string ExecutablePath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    // Where the system will not say, the program's own name stands in for its file.
    return error ? std::string(NODNOK_PROGRAM_NAME) : path.string();
}

std::string_view PathSeparators()
{
    return "/";
}

void CreateApplication(const std::string& /*title*/)
{
    // Nothing is there of the application before the display connection.
}

void Start(const std::string& title)
{
    Display& display = TheDisplay();
    if (QCoreApplication::instance() == nullptr) {
        // The program takes no arguments; Qt gets only the program's name.
        display.argv0 = ExecutablePath();
        display.argv[0] = display.argv0.data();
        display.own_app = OpenDisplay(display.argc, display.argv);
    }
    if (display.set_up == QCoreApplication::instance())
        return;
    display.set_up = QCoreApplication::instance();
    FollowAccessibilityStatus();
    QCoreApplication::instance()->installEventFilter(&display);
    display.session_end = std::make_unique<SessionEnd>([] { Application->Terminate(); });
    QCoreApplication::setApplicationName(FromWindowText(title));
    // The application display name stays unset: Qt would append it to every window title.
    QApplication::setQuitOnLastWindowClosed(false);
    // The app id of the window on Wayland; X11's WM_CLASS keeps coming from the executable.
    QGuiApplication::setDesktopFileName(QStringLiteral(NODNOK_APP_ID));
    ApplyClassicLook();
    const QPixmap picture = ReadPicture(QStringLiteral(":/MAINICON"));
    QApplication::setWindowIcon(picture.isNull() ? QApplication::style()->standardIcon(QStyle::SP_DesktopIcon)
                                                 : QIcon(picture));
}

char DecimalSeparator()
{
    return rtl::LocaleDecimalSeparator();
}

bool RunEventLoop(TFormWindow& main)
{
    main.show();
    QApplication::exec();
    return true;
}

void QuitEventLoop()
{
    // Posted, so the event being handled finishes first; QCoreApplication::quit would first ask
    // every window to close, and the main form answers a close by terminating.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void EndProgram()
{
    // The display connection goes only if it is the application's own (a test has its own).
    Display& display = TheDisplay();
    if (display.own_app == nullptr)
        return;
    QCoreApplication::instance()->removeEventFilter(&display);
    display.session_end.reset();
    display.own_app.reset();
}

bool ShowErrorBox(TFormWindow* owner, const std::string& caption, const ErrorBoxDisplay& text)
{
    ShowMessageBox(FromWindowText(caption), FromWindowText(Utf8DisplayText(text)), owner);
    return true;
}

TFormWindow* ActiveWindow()
{
    return qobject_cast<TFormWindow*>(QApplication::activeWindow());
}

TControl* FocusedControl()
{
    return dynamic_cast<TControl*>(QApplication::focusWidget());
}

void Reactivate(TFormWindow& window, TControl* focused)
{
    window.activateWindow();
    auto* widget = dynamic_cast<QWidget*>(focused);
    if (widget != nullptr && widget->window() == &window)
        widget->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace backend

} // namespace forms
