#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program under a real screen reader's interfaces, in a desktop of its own: a private
# HOME and XDG_RUNTIME_DIR, a private D-Bus session with its own accessibility bus, and a private
# display (Xvfb, or a headless weston with no Xwayland). atspi_test.py drives it over AT-SPI.
#     atspi_test.sh x11 NODNOK       also runs Orca 43 and checks what it speaks after each command
#     atspi_test.sh wayland NODNOK   also checks the toplevel's title and app id (WAYLAND_DEBUG)
# Every wait is bounded; exits 77 (skipped) when the tools are not installed.
set -u

platform=$1
nodnok=$2
here=$(cd "$(dirname "$0")" && pwd)
caption='Вычислиние НОД и НОК'
app_id='io.github.nodnok.Nodnok'

need() { command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed"; exit 77; }; }
need dbus-run-session
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: pyatspi is not installed"; exit 77; }

work=$(mktemp -d)
xvfb=""
weston=""
cleanup() {
  [ -n "$weston" ] && kill "$weston" 2>/dev/null && wait "$weston" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  # Orca's speech client starts a speech server of its own in this runtime directory.
  for pidfile in "$work"/run/speech-dispatcher/pid/*.pid; do
    [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../../scripts/lib/checks.sh
. "$here/../../scripts/lib/checks.sh"

# shellcheck source=../../scripts/lib/x11.sh
. "$here/../../scripts/lib/x11.sh"

mkdir -p "$work/run"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
export LC_ALL=C.UTF-8 LANG=C.UTF-8
# Nothing of the caller's desktop: its session bus, session manager or display.
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER QT_QPA_PLATFORM QT_ACCESSIBILITY \
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON XDG_SESSION_TYPE WAYLAND_DISPLAY DISPLAY

case $platform in
x11)
  need Xvfb
  need xdotool
  need orca
  need script
  x11_display "$work" || { echo "FAIL: no X server"; exit 1; }
  ;;
wayland)
  need weston
  [ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] \
    || ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 \
    || { echo "SKIP: qt6-wayland is not installed"; exit 77; }
  weston --backend=headless-backend.so --socket=wayland-nodnok --idle-time=0 --no-config \
    >"$work/weston.log" 2>&1 &
  weston=$!
  socket_ready() { [ -S "$XDG_RUNTIME_DIR/wayland-nodnok" ]; }
  eventually socket_ready || { echo "FAIL: weston did not start"; cat "$work/weston.log"; exit 1; }
  export WAYLAND_DISPLAY=wayland-nodnok
  # The client's side of the protocol, on the program's standard error.
  export WAYLAND_DEBUG=client
  ;;
*)
  echo "usage: $0 x11|wayland NODNOK" >&2
  exit 2
  ;;
esac

# One run of the driver in a session of its own, with a HOME of its own (the status a run leaves
# in the settings must not reach the next).
driver() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  HOME=$work/$name XDG_CONFIG_HOME=$work/$name/.config XDG_CACHE_HOME=$work/$name/.cache \
    XDG_DATA_HOME=$work/$name/.local/share \
    dbus-run-session -- /usr/bin/python3 "$here/atspi_test.py" "$nodnok" --stderr "$work/stderr" "$@" \
    2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
           -e 'SpiRegistry daemon' >&2) \
    || fail "the AT-SPI run ($name)"
}

if [ "$platform" = wayland ]; then
  driver full --late
else
  driver full
fi
driver late-bus --late-bus

if [ "$platform" = wayland ]; then
  # The first toplevel is the window; its title and app id as the compositor gets them.
  grep -a -q "xdg_toplevel@[0-9]*\.set_title(\"$caption\")" "$work/stderr" \
    && pass "the toplevel's title is the caption" || fail "no set_title(\"$caption\")"
  line=$(grep -a -m1 'xdg_toplevel@[0-9]*\.set_app_id(' "$work/stderr")
  echo "WAYLAND_DEBUG: $line"
  [[ "$line" == *"set_app_id(\"$app_id\")"* ]] && pass "the app id is $app_id" || fail "app id: $line"
fi

if [ "$platform" = x11 ]; then
  # Orca's own speech after each command, checked by the driver as it goes.
  driver orca --orca "$work/orca.log"
  echo "Orca spoke, from the window on:"
  tr -d '\r' <"$work/orca.log" | grep -a "SPEECH OUTPUT: '" | sed "s/^[0-9:.]* - //; s/'{.*$/'/" \
    | sed -n "/$caption frame/,\$p"
fi

if [ -s "$work/stderr" ] && [ "$failures" -gt 0 ]; then
  echo "stderr of the program:"; grep -a -v '^\[' "$work/stderr" | head -50
fi
checks_done
