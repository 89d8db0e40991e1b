// SPDX-License-Identifier: MIT
// The application object and the program's end.
#include "forms/tapplication.h"

#include "forms/dispatch.h"
#include "forms/qt/accessibility.h"
#include "forms/qt/apptitle.h"
#include "forms/qt/classiclook.h"
#include "forms/qt/displaycheck.h"
#include "forms/qt/picture.h"
#include "forms/qt/sessionend.h"
#include "forms/qt/text.h"
#include "forms/qt/tformwindow.h"
#include "forms/tform.h"
#include "rtl/localesep.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QStyle>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace forms {

namespace {

TApplication the_application;

// The full path of the running executable; empty if the system will not say.
std::string ExecutablePath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

// A message the user dismisses with OK; plain text, so an edit's "<b>" stays as typed.
void ShowBox(const QString& caption, const QString& text, QWidget* owner)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ToErrorBox(const std::exception& error)
{
    Application->ShowException(error);
}

} // namespace

TApplication* const Application = &the_application;

// The display connection and what reaches the application through it: locale and theme changes,
// the main form's close, and the ends of a session.
struct TApplication::Platform : QObject {
    explicit Platform(TApplication& owner) : owner_(owner), argv0_(ExecutablePath())
    {
        if (argv0_.empty())
            argv0_ = "nodnok";
    }

    void Start()
    {
        if (QCoreApplication::instance() == nullptr) {
            // The program takes no arguments; Qt gets only the program's name.
            argv_[0] = argv0_.data();
            own_app_ = OpenDisplay(argc_, argv_);
        }
        FollowAccessibilityStatus();
        QCoreApplication::instance()->installEventFilter(this);
        session_end_ = std::make_unique<SessionEnd>([this] { owner_.Terminate(); });
        started_ = true;
    }

    void ReadDecimalSeparator() { owner_.decimal_separator_ = rtl::LocaleDecimalSeparator(); }

    // Hides and destroys the forms, then the display connection if it is the application's own.
    void EndProgram()
    {
        for (const auto& form : owner_.forms_)
            form->Window().hide();
        while (!owner_.forms_.empty())
            owner_.forms_.pop_back();
        owner_.main_form_ = nullptr;
        owner_.terminated_ = false;
        owner_.exit_code_ = 0;
        if (own_app_ != nullptr) {
            QCoreApplication::instance()->removeEventFilter(this);
            session_end_.reset();
            own_app_.reset();
            started_ = false;
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::LocaleChange:
            if (watched == QCoreApplication::instance())
                ReadDecimalSeparator();
            break;
        case QEvent::ThemeChange:
            // Sent to every window after Qt has taken the new theme's palettes.
            if (watched->isWindowType())
                KeepTooltipsClassic();
            break;
        case QEvent::Close:
            // The main form is not hidden: it stays until the program ends, which its closing
            // starts.
            if (owner_.main_form_ != nullptr && watched == &owner_.main_form_->Window()) {
                event->ignore();
                owner_.Terminate();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

    TApplication& owner_;
    std::string argv0_;
    char* argv_[2] = {nullptr, nullptr};
    int argc_ = 1;
    std::unique_ptr<QApplication> own_app_;
    std::unique_ptr<SessionEnd> session_end_;
    bool started_ = false;
};

TApplication::TApplication() : platform_(std::make_unique<Platform>(*this))
{
    title_ = TitleFromPath(platform_->argv0_);
}

TApplication::~TApplication()
{
    // Forms still here (a test that never ran the loop) go with the display connection, while
    // that is still there to take them.
    if (QCoreApplication::instance() != nullptr)
        platform_->EndProgram();
}

void TApplication::Initialize()
{
    if (platform_->started_)
        return;
    platform_->Start();
    QCoreApplication::setApplicationName(FromWindowText(title_));
    // The application display name stays unset: Qt would append it to every window title.
    QApplication::setQuitOnLastWindowClosed(false);
    ApplyClassicLook();
    const QPixmap picture = ReadPicture(QStringLiteral(":/MAINICON"));
    QApplication::setWindowIcon(picture.isNull() ? QApplication::style()->standardIcon(QStyle::SP_DesktopIcon)
                                                 : QIcon(picture));
    SetErrorSink(ToErrorBox);
    platform_->ReadDecimalSeparator();
}

void TApplication::ShowStartupBox(const std::string& text)
{
    ShowBox(QStringLiteral("Application Error"), FromWindowText(text), nullptr);
}

int TApplication::Run()
{
    if (!terminated_ && main_form_ != nullptr) {
        main_form_->Window().show();
        QApplication::exec();
    }
    const int code = exit_code_;
    platform_->EndProgram();
    return code;
}

void TApplication::Terminate()
{
    terminated_ = true;
    // Posted, so the event being handled finishes first; QCoreApplication::quit would first ask
    // every window to close, and the main form answers a close by terminating.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TApplication::ShowException(const std::exception& error)
{
    QWidget* owner = QApplication::activeWindow();
    if (owner == nullptr && main_form_ != nullptr)
        owner = &main_form_->Window();
    const QPointer<QWidget> window(owner);
    const QPointer<QWidget> focused(QApplication::focusWidget());
    ShowBox(FromWindowText(title_), FromWindowText(ErrorBoxText(error)), owner);
    // Not every window system gives the activation back to the owner when a box goes (X11
    // without a window manager does not), so the window and its focus are restored here.
    if (window != nullptr && window->isVisible()) {
        window->activateWindow();
        if (focused != nullptr && focused->window() == window)
            focused->setFocus(Qt::ActiveWindowFocusReason);
    }
}

} // namespace forms
