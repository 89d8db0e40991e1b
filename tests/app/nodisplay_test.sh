#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program with no display it can open: one line on standard error saying so, exit code
# 1, never an abort; and an explicit QT_QPA_PLATFORM (offscreen here) is respected.
#     nodisplay_test.sh NODNOK
set -u

nodnok=$1
name=$(basename "$nodnok")
work=$(mktemp -d)
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../../scripts/lib/checks.sh
. "$(dirname "$0")/../../scripts/lib/checks.sh"

mkdir -p "$work/run"
chmod 700 "$work/run"
# A display number with no server, and a Wayland socket that is not there.
x=130
while [ -e "/tmp/.X11-unix/X$x" ] || [ -e "/tmp/.X$x-lock" ]; do x=$((x + 1)); done
nox=":$x"
nowayland='nodnok-nowhere'

# The environment (as env arguments), then the one line expected.
while IFS='|' read -r settings expected; do
  # shellcheck disable=SC2086 # the settings are words for env
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/run" $settings \
    "$nodnok" >"$work/out" 2>"$work/err" </dev/null
  code=$?
  expected=${expected//NAME/$name}
  what=${settings:-"no display variables"}
  [ "$code" -eq 1 ] && pass "$what: exit code 1" || fail "$what: exit code $code"
  [ "$(wc -l <"$work/err")" -eq 1 ] && [ "$(cat "$work/err")" = "$expected" ] && pass "$what: '$expected'" \
    || { fail "$what: standard error is not the one line '$expected':"; cat "$work/err"; }
  [ -s "$work/out" ] && fail "$what: wrote to standard output"
done <<EOF
|NAME: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set
DISPLAY=$nox|NAME: cannot open a display: the X display $nox cannot be opened
WAYLAND_DISPLAY=$nowayland|NAME: cannot open a display: the Wayland display $nowayland cannot be opened
DISPLAY=$nox WAYLAND_DISPLAY=$nowayland|NAME: cannot open a display: neither the Wayland display $nowayland nor the X display $nox can be opened
QT_QPA_PLATFORM=xcb|NAME: cannot open a display: the platform xcb (QT_QPA_PLATFORM) cannot be started
EOF

# An explicit platform is Qt's to use, display or not: the program runs, and ends as a session's
# end asks it to, with exit code 0.
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen "$nodnok" \
  >/dev/null 2>"$work/err" </dev/null &
app=$!
# shellcheck source=../../scripts/lib/x11.sh
. "$(dirname "$0")/../../scripts/lib/x11.sh"
running() { kill -0 "$app" 2>/dev/null && [ -d "/proc/$app" ] && grep -q 'State:.*[SR]' "/proc/$app/status"; }
sleep 1
if running; then
  pass "QT_QPA_PLATFORM=offscreen runs without a display"
  kill -TERM "$app"
  ended() { ! kill -0 "$app" 2>/dev/null; }
  eventually ended
  wait "$app"
  code=$?
  [ "$code" -eq 0 ] && pass "offscreen: SIGTERM ends it with exit code 0" || fail "offscreen: exit code $code"
else
  wait "$app"
  fail "QT_QPA_PLATFORM=offscreen did not run (exit code $?):"; cat "$work/err"
fi
app=""

checks_done
