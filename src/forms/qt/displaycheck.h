// SPDX-License-Identifier: MIT
// The connection to the desktop: an X11 or a Wayland display, whichever Qt picks (Wayland where
// WAYLAND_DISPLAY is set), or the platform QT_QPA_PLATFORM names. Where none can be opened the
// program says so in one line on standard error and exits with code 1, instead of Qt's abort.
#pragma once

#include <QString>

#include <memory>

class QApplication;

namespace forms {

// The line written when no display can be opened, from the environment that chose it:
//     no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM
//         -> "calc: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set"
//     DISPLAY=:5 only -> "calc: cannot open a display: the X display :5 cannot be opened"
QString NoDisplayMessage(const QString& program);

// Makes the application object on the display; argv[0] is the executable, whose file name
// begins the line. Does not return if there is no display.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv);

} // namespace forms
