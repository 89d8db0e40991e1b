// SPDX-License-Identifier: MIT
// Qt ends a program whose display plugin cannot start with qFatal, an abort (exit code 134)
// after several lines about plugins that send a user looking in the wrong place. Its messages
// are held while the application object is made: on success they go out as they came, on the
// fatal one the program writes its own line instead and exits with code 1.
#include "forms/qt/displaycheck.h"
#include "forms/messages.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace forms {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previous_handler = nullptr;
// Qt's display plugins may write from threads of their own while they start.
std::mutex holding;
std::vector<HeldMessage>* held = nullptr;
QString failure_line;

QString Environment(const char* name)
{
    return qEnvironmentVariable(name);
}

[[noreturn]] void Fail(const QString& line)
{
    const QByteArray bytes = line.toLocal8Bit();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
    // Nothing was made that needs its destructor, and Qt's half-made platform may not survive one.
    std::_Exit(kNoDisplayExitCode);
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        Fail(failure_line);
    const std::lock_guard<std::mutex> lock(holding);
    if (held != nullptr)
        held->push_back({type, QByteArray(context.category), text});
    else if (previous_handler != nullptr)
        previous_handler(type, context, text);
}

} // namespace

QString NoDisplayMessage(const QString& program)
{
    return QString::fromStdString(
        forms::NoDisplayMessage(program.toStdString(), Environment("QT_QPA_PLATFORM").toStdString(),
                                Environment("DISPLAY").toStdString(), Environment("WAYLAND_DISPLAY").toStdString()));
}

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv)
{
    const QString path = QFile::decodeName(argv[0]);
    failure_line = NoDisplayMessage(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    // Without either variable there is nothing to try.
    if (Environment("QT_QPA_PLATFORM").isEmpty() && Environment("DISPLAY").isEmpty()
        && Environment("WAYLAND_DISPLAY").isEmpty())
        Fail(failure_line);

    std::vector<HeldMessage> messages;
    held = &messages;
    previous_handler = qInstallMessageHandler(Hold);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous_handler);
    {
        const std::lock_guard<std::mutex> lock(holding);
        held = nullptr;
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        if (previous_handler != nullptr)
            previous_handler(message.type, context, message.text);
        else
            std::fprintf(stderr, "%s\n",
                         qFormatLogMessage(message.type, context, message.text).toLocal8Bit().constData());
    }
    return app;
}

} // namespace forms
