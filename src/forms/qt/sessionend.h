// SPDX-License-Identifier: MIT
// The ends of a session, brought into the event loop: the session manager's log-off, and
// SIGTERM, which is how a Linux session's end or a system shutdown asks a program to go.
#pragma once

#include <QObject>

#include <csignal>
#include <functional>

namespace forms {

class SessionEnd : public QObject {
public:
    // `end` runs in the event loop, once for each request; the program ends at once, the same
    // end as after a close but without asking.
    explicit SessionEnd(std::function<void()> end);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    std::function<void()> end_;
    int read_fd_ = -1;
    struct sigaction previous_ {};
};

} // namespace forms
