// SPDX-License-Identifier: MIT
#include "forms/qt/sessionend.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace forms {

namespace {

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

} // namespace

SessionEnd::SessionEnd(std::function<void()> end) : end_(std::move(end))
{
#if QT_CONFIG(sessionmanager)
    QObject::connect(
        qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { end_(); }, Qt::DirectConnection);
#endif
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    read_fd_ = fds[0];
    terminate_request_fd = fds[1];
    auto* notifier = new QSocketNotifier(read_fd_, QSocketNotifier::Read, this);
    QObject::connect(notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(read_fd_, bytes, sizeof bytes) > 0) {}
        end_();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &previous_);
}

SessionEnd::~SessionEnd()
{
    if (read_fd_ < 0)
        return;
    ::sigaction(SIGTERM, &previous_, nullptr);
    ::close(terminate_request_fd);
    terminate_request_fd = -1;
    ::close(read_fd_);
}

} // namespace forms
