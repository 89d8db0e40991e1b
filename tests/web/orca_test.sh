#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orca_test.py in a desktop of its own: Xvfb, openbox, a private HOME, runtime directory and D-Bus
# session. Orca is never started with --replace, which kills every other Orca of the user; while
# another runs, it waits. As with the window's AT-SPI tests, whoever runs the suite on a shared
# machine wraps it in `flock /tmp/nodnok-orca.lock`.
#     orca_test.sh SITE
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=../../scripts/lib/x11.sh
. "$root/scripts/lib/x11.sh"
# shellcheck source=../../scripts/lib/desktop.sh
. "$root/scripts/lib/desktop.sh"
desktop_need Xvfb openbox orca script dbus-run-session
wm=""
stop_wm() { [ -z "$wm" ] || kill "$wm" 2>/dev/null; }
desktop_work stop_wm
desktop_private
unset DISPLAY
x11_display "$work" || exit 1
openbox >/dev/null 2>&1 &
wm=$!
desktop_session home /usr/bin/python3 "$here/orca_test.py" "$1" "$work/orca.log"
