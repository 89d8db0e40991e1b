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
for tool in Xvfb openbox orca script dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  for pidfile in "$work"/run/speech-dispatcher/pid/*.pid; do
    [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../../scripts/lib/x11.sh
. "$root/scripts/lib/x11.sh"
unset DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY
mkdir -p "$work/run" "$work/home"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run HOME=$work/home LC_ALL=C.UTF-8 LANG=C.UTF-8
x11_display "$work" || exit 1
openbox >/dev/null 2>&1 &
wm=$!
dbus-run-session -- /usr/bin/python3 "$here/orca_test.py" "$1" "$work/orca.log" \
  2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
         -e 'SpiRegistry daemon' >&2)
