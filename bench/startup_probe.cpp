// SPDX-License-Identifier: MIT
// Starts a window program on the X display and times it from exec to the moment its top-level
// window is mapped and to the first drawing into that window, then reads the program's resident
// memory at that moment and ends it. Prints one line: "map_us paint_us rss_kb".
//     nodnok-startup-probe PROGRAM [ARGS...]
//
// The server tells both moments itself: MapNotify on the root window for the map, and the
// Damage extension on the root window, which reports drawing into any window below it, for the
// paint. Nothing is polled, so the figures carry no polling interval. The program inherits this
// process's CPU affinity, so `taskset` on the probe pins the program too.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

long long NowMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

long ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "nodnok-startup-probe: %s\n", what);
    std::exit(1);
}

bool Inside(const XRectangle& area, int x, int y, unsigned width, unsigned height)
{
    return area.x < x + static_cast<int>(width) && x < area.x + area.width && area.y < y + static_cast<int>(height)
           && y < area.y + area.height;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: nodnok-startup-probe PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        Fail("cannot open the display");
    int damage_event = 0;
    int damage_error = 0;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error))
        Fail("the X server has no Damage extension");
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // Raw rectangles: every drawing is reported, not only the first after a clear.
    XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, False);

    // The program writes to standard error whatever it would print: standard output holds the
    // figures alone.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    const long long start = NowMicroseconds();
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, argv[1], &actions, nullptr, argv + 1, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned)
        Fail("cannot start the program");

    Window window = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    long long mapped = -1;
    long long painted = -1;
    long rss = -1;
    const long long deadline = start + 30 * 1000000LL;
    while (painted < 0) {
        if (XPending(display) == 0) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            const long long left = deadline - NowMicroseconds();
            if (left <= 0)
                Fail(mapped < 0 ? "no window mapped within 30 s" : "a window mapped, but not painted within 30 s");
            if (poll(&connection, 1, static_cast<int>(left / 1000) + 1) < 0 && errno != EINTR)
                Fail("poll failed");
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child)
                Fail("the program ended before it painted a window");
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const long long now = NowMicroseconds();
        if (event.type == MapNotify && mapped < 0 && !event.xmap.override_redirect) {
            window = event.xmap.window;
            mapped = now;
            Window ignored_root = 0;
            unsigned border = 0;
            unsigned depth = 0;
            XGetGeometry(display, window, &ignored_root, &x, &y, &width, &height, &border, &depth);
        } else if (event.type == damage_event + XDamageNotify && mapped >= 0) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (Inside(damage.area, x, y, width, height)) {
                painted = now;
                rss = ResidentKilobytes(child);
            }
        }
    }
    std::printf("%lld %lld %ld\n", mapped - start, painted - start, rss);
    std::fflush(stdout);

    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    return 0;
}
