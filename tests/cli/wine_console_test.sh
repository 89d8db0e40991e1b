#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# nodnok-cli.exe --batch typed into Wine's console window, in a Russian locale (console code page
# 866, ANSI 1251): each line is answered as soon as Enter is pressed, and Ctrl+Z then Enter ends
# the input with exit code 0. The answers go to a file, which the test reads between the lines.
# (Wine's console on a terminal swallows Ctrl+Z, so the window is where the key can be tried.)
#     wine_console_test.sh PREFIX CLI
# PREFIX is the test's alone: what it leaves running there is ended with it. Runs on an Xvfb of its
# own. Every wait is bounded.
set -u
prefix=$1 cli=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/lib/x11.sh
. "$root/scripts/lib/x11.sh"
# shellcheck source=../../scripts/lib/desktop.sh
. "$root/scripts/lib/desktop.sh"
# shellcheck source=../../scripts/lib/wine.sh
. "$root/scripts/lib/wine.sh"
# shellcheck source=../../scripts/lib/checks.sh
. "$root/scripts/lib/checks.sh"

console=""
desktop_work wine_stop
# A display of its own, where no other test's window can take the focus from the console.
unset DISPLAY
x11_display "$work" || exit 1
wine_start "$prefix" 30 || { echo "FAIL: no Wine prefix"; exit 1; }
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8

check() { # check WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

# The console windows on the display, so that the new one is told from any other.
consoles() {
  local w
  for w in $(xdotool search --onlyvisible --name 'cmd' 2>/dev/null); do
    LC_ALL=C.UTF-8 xprop -id "$w" _NET_WM_NAME 2>/dev/null | grep -q 'cmd\.exe"$' && echo "$w"
  done
}
new_console() { consoles | grep -vxF -f "$work/before" | head -n1; }

out=$work/out.txt
: >"$out"
consoles >"$work/before"
# cmd.exe ends with the tool's exit code, and wineconsole with cmd's.
wineconsole cmd /c "$(windows_path "$cli") --batch > $(windows_path "$out")" </dev/null >/dev/null 2>&1 &
console=$!
win=$(first_output new_console)
if [ -z "$win" ]; then
  fail "no console window"
  checks_done cli_console
fi
xdotool windowfocus --sync "$win" 2>/dev/null

answered() { [ "$(cat "$out")" = "$1" ]; }
type_line() { xdotool type --window "$win" "$1"; xdotool key --window "$win" Return; }

type_line $'gcd\t12\t18'
check "the first line is answered before the next is typed" eventually answered 6
type_line $'lcm\t2147483647\t2147483646'
check "the second line is answered in the console's locale" eventually answered $'6\n4,61168601198494E18'
# A last line ended by Ctrl+Z counts, and nothing after the Ctrl+Z does.
xdotool type --window "$win" $'gcd\t9\t6'
xdotool key --window "$win" ctrl+z
xdotool type --window "$win" $'gcd\t1\t1'
xdotool key --window "$win" Return 2>/dev/null # the window may be gone before the key is up
check "Ctrl+Z then Enter ends the input" eventually bash -c "! kill -0 $console 2>/dev/null"
status=255
kill -0 "$console" 2>/dev/null || { wait "$console"; status=$?; }
console=""
check "the tool ends with exit code 0 (got $status)" [ "$status" = 0 ]
check "the line before Ctrl+Z is answered, nothing after it" answered $'6\n4,61168601198494E18\n3'
checks_done cli_console
