// SPDX-License-Identifier: MIT
// The application object and the program's end.
#include "forms/tapplication.h"

#include "calc/convert.h"
#include "calc/errors.h"
#include "forms/locale/localesep.h"
#include "forms/tform.h"
#include "forms/tformloader.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace forms {

namespace {

TApplication the_application;

// The write end of the pipe that carries a termination request from the signal handler into the
// event loop.
int terminate_request_fd = -1;

void OnTerminateSignal(int /*signal*/)
{
    const char byte = 0;
    // Only async-signal-safe calls here. A full pipe holds a request already.
    if (::write(terminate_request_fd, &byte, 1) < 0)
        return;
}

// The full path of the running executable; empty if the system will not say.
std::string ExecutablePath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string MessageOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const calc::Exception*>(&error))
        return own->Message();
    return error.what();
}

QString BoxText(const std::exception& error)
{
    const std::string text = calc::ErrorBoxText(MessageOf(error));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The palette with every colour marked as set: Qt fills roles left unmarked from the desktop's
// palette, and the style's own palette leaves some, such as the highlight, unmarked.
QPalette EveryRoleOf(const QPalette& palette)
{
    QPalette all;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        if (role == QPalette::NoRole)
            continue;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            all.setBrush(group, QPalette::ColorRole(role), palette.brush(group, QPalette::ColorRole(role)));
    }
    return all;
}

// Tooltips keep a palette apart from the application's, and Qt fills it from the desktop's theme
// at start and again whenever the theme changes: a dark theme would make them dark.
void KeepTooltipsClassic()
{
    QToolTip::setPalette(EveryRoleOf(QApplication::style()->standardPalette()));
}

// A message the user dismisses with OK; plain text, so an edit's "<b>" stays as typed.
void ShowBox(const QString& caption, const QString& text, QWidget* owner)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

TApplication* const Application = &the_application;

// Locale changes and the ends of a session reach the application object through this: the
// session manager's log-off, and SIGTERM, which is how a Linux session's end or a system
// shutdown asks a program to go.
class TApplication::Watcher : public QObject {
public:
    explicit Watcher(TApplication& owner) : owner_(owner)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        read_fd_ = fds[0];
        terminate_request_fd = fds[1];
        auto* notifier = new QSocketNotifier(read_fd_, QSocketNotifier::Read, this);
        QObject::connect(notifier, &QSocketNotifier::activated, this, [this] {
            char bytes[16];
            while (::read(read_fd_, bytes, sizeof bytes) > 0) {
            }
            owner_.Terminate();
        });
        struct sigaction action {};
        action.sa_handler = OnTerminateSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, &previous_);
    }

    ~Watcher() override
    {
        if (read_fd_ < 0)
            return;
        ::sigaction(SIGTERM, &previous_, nullptr);
        ::close(terminate_request_fd);
        terminate_request_fd = -1;
        ::close(read_fd_);
    }

    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
            owner_.ReadDecimalSeparator();
        // Sent to every window after Qt has taken the new theme's palettes.
        if (event->type() == QEvent::ThemeChange && watched->isWindowType())
            KeepTooltipsClassic();
        return false;
    }

private:
    TApplication& owner_;
    int read_fd_ = -1;
    struct sigaction previous_ {};
};

TApplication::TApplication() : argv0_(ExecutablePath())
{
    title_ = TitleFromFileName(QFile::decodeName(QByteArray::fromStdString(argv0_)));
    if (argv0_.empty())
        argv0_ = "nodnok";
}

TApplication::~TApplication()
{
    // Forms still here (a test that never ran the loop) go with the display connection, while
    // that is still there to take them.
    if (QCoreApplication::instance() != nullptr)
        EndProgram();
}

QString TApplication::TitleFromFileName(const QString& path)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype point = name.indexOf(QLatin1Char('.'));
    if (point >= 0)
        name.truncate(point);
    if (name.isEmpty())
        return name;
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(first) + name.mid(first).toLower();
}

void TApplication::Initialize()
{
    if (watcher_ != nullptr)
        return;
    if (QCoreApplication::instance() == nullptr) {
        // The program takes no arguments; Qt gets only the program's name.
        argv_[0] = argv0_.data();
        own_app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    QCoreApplication::setApplicationName(title_);
    // The application display name stays unset: Qt would append it to every window title.
    QApplication::setQuitOnLastWindowClosed(false);

    // The classic look whatever the desktop's theme: the built-in Windows style with its own
    // palette, which gives the button face that forms use as their background.
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(classic);
    QApplication::setPalette(EveryRoleOf(QApplication::style()->standardPalette()));
    KeepTooltipsClassic();
    // Where there is no MS Sans Serif: Liberation Sans has the Cyrillic letters of the captions;
    // the others are last resorts. Substitutes count only where the family itself is missing, so
    // the font database is not asked first: asking costs a fontconfig alias lookup at every start.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans")});

    const QPixmap picture = ReadPicture(QStringLiteral(":/MAINICON"));
    icon_ = picture.isNull() ? QApplication::style()->standardIcon(QStyle::SP_DesktopIcon) : QIcon(picture);
    QApplication::setWindowIcon(icon_);

    watcher_ = std::make_unique<Watcher>(*this);
    QCoreApplication::instance()->installEventFilter(watcher_.get());
#if QT_CONFIG(sessionmanager)
    // A log-off ends the program at once, the same end as after a close but without asking.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, watcher_.get(),
                     [this](QSessionManager&) { Terminate(); }, Qt::DirectConnection);
#endif
    ReadDecimalSeparator();
}

void TApplication::ReadDecimalSeparator()
{
    decimal_separator_ = LocaleDecimalSeparator();
}

void TApplication::AddForm(TForm* form)
{
    forms_.emplace_back(form);
    if (main_form_ == nullptr)
        main_form_ = form;
}

void TApplication::StartupFailed(std::exception_ptr error) noexcept
{
    exit_code_ = 1;
    terminated_ = true;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        ShowBox(QStringLiteral("Application Error"), BoxText(failure), nullptr);
    } catch (...) {
        ShowBox(QStringLiteral("Application Error"), QStringLiteral("The main window could not be created."),
                nullptr);
    }
}

int TApplication::Run()
{
    if (!terminated_ && main_form_ != nullptr) {
        main_form_->show();
        QApplication::exec();
    }
    const int code = exit_code_;
    EndProgram();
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

void TApplication::EndProgram()
{
    for (const auto& form : forms_)
        form->hide();
    while (!forms_.empty())
        forms_.pop_back();
    main_form_ = nullptr;
    terminated_ = false;
    exit_code_ = 0;
    if (own_app_ != nullptr) {
        icon_ = QIcon();
        watcher_.reset();
        own_app_.reset();
    }
}

void TApplication::ShowException(const std::exception& error)
{
    QWidget* owner = QApplication::activeWindow();
    if (owner == nullptr)
        owner = main_form_;
    const QPointer<QWidget> window(owner);
    const QPointer<QWidget> focused(QApplication::focusWidget());
    ShowBox(title_, BoxText(error), owner);
    // Not every window system gives the activation back to the owner when a box goes (X11
    // without a window manager does not), so the window and its focus are restored here.
    if (window != nullptr && window->isVisible()) {
        window->activateWindow();
        if (focused != nullptr && focused->window() == window)
            focused->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void TApplication::Dispatch(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    } catch (...) {
        Application->ShowException(std::runtime_error("Unknown exception"));
    }
}

} // namespace forms
