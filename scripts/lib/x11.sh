# SPDX-License-Identifier: MIT
# What every script and test that drives the real window on an X server needs. Source it; it only
# defines the window's caption and functions.

# The main window's caption, as its description gives it.
nodnok_caption='Вычислиние НОД и НОК'

# The application title of the executable $1, which also names the window's class: its file name
# cut at the first point, every character after the first in lower case. "GCD.EXE" -> "Gcd".
nodnok_title() {
  local name
  name=$(basename "$1")
  name=${name%%.*}
  printf '%s%s\n' "${name:0:1}" "$(printf '%s' "${name:1}" | LC_ALL=C.UTF-8 tr '[:upper:]' '[:lower:]')"
}

# Repeats a check for up to twenty seconds, until it holds: a loaded CI machine is slow.
eventually() {
  local _
  for _ in $(seq 400); do "$@" && return 0; sleep 0.05; done
  return 1
}

# Repeats a command for as long, until it prints something (a window id), and prints that.
first_output() {
  local out _
  for _ in $(seq 400); do
    out=$("$@")
    [ -n "$out" ] && { echo "$out"; return 0; }
    sleep 0.05
  done
  return 1
}

# Keeps $DISPLAY if it is set, else starts a private Xvfb and exports its DISPLAY, with its pid in
# $xvfb for the caller to stop. No window manager; -noreset, because the server would otherwise
# reset when its last client leaves and the next client could land in the reset. Its number and
# log go to files in the directory $1; $2 is its screen (default 800x600x24), and any words after
# it the command the server runs under (taskset -c N, say). Fails, with the log on stderr, if it
# does not start.
x11_display() {
  local dir=$1 screen=${2:-800x600x24} _
  [ -n "${DISPLAY:-}" ] && return 0
  shift
  [ $# -eq 0 ] || shift
  "$@" Xvfb -displayfd 3 -noreset -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb=$!
  for _ in $(seq 400); do
    [ -s "$dir/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$dir/display" ] || { echo "Xvfb did not start:" >&2; cat "$dir/xvfb.log" >&2; return 1; }
  DISPLAY=":$(head -n1 "$dir/display")"
  export DISPLAY
}

# The visible window of process $1 titled exactly $2, if there is one. Matched here because
# xdotool's own name patterns do not handle every UTF-8 title, and xprop prints a title as UTF-8
# only in a UTF-8 locale, whatever the caller's.
window_titled() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" --name '' 2>/dev/null); do
    [ "$(LC_ALL=C.UTF-8 xprop -id "$w" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$2\"" ] \
      && { echo "$w"; return 0; }
  done
  return 0
}
