#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on a real X server, driven with xdotool: its title, size and icon as the
# window system sees them, each command changing its own result box's pixels, the error box's
# caption, every way of closing ending the process with exit code 0, and a start-up without
# the window's description ending with its box and exit code 1.
#     x11_test.sh NODNOK X11_CLOSE NODNOK_MISSING_FORM
# Uses $DISPLAY if set, else starts its own Xvfb (no window manager) and stops it afterwards; the
# program gets a runtime directory of its own and none of the caller's session buses.
# Every wait is bounded; exits 77 (skipped) when the X tools are not installed.
set -u

nodnok=$1
closer=$2
missing_form=$3

# shellcheck source=../../scripts/lib/x11.sh
. "$(dirname "$0")/../../scripts/lib/x11.sh"
# shellcheck source=../../scripts/lib/desktop.sh
. "$(dirname "$0")/../../scripts/lib/desktop.sh"
# shellcheck source=../../scripts/lib/checks.sh
. "$(dirname "$0")/../../scripts/lib/checks.sh"
desktop_need xdotool xprop xwininfo import convert
[ -n "${DISPLAY:-}" ] || desktop_need Xvfb

app=""
stop_app() { [ -z "$app" ] || kill "$app" 2>/dev/null; }
desktop_work stop_app
desktop_private
x11_display "$work" || { echo "FAIL: no X server"; exit 1; }
caption=$nodnok_caption
title=$(nodnok_title "$nodnok")
ended() { ! kill -0 "$app" 2>/dev/null; }

# Starts the program (with the environment settings given) and sets $app and $win once its
# window is visible.
start() {
  env "$@" "$nodnok" 2>>"$work/stderr" &
  app=$!
  win=$(first_output window_titled "$app" "$caption")
  [ -n "$win" ] || { fail "no window appeared"; return 1; }
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  sleep 0.2
}

# Waits (bounded) for the program to end and checks its exit code.
expect_exit() {
  local how=$1 code
  eventually ended
  if kill -0 "$app" 2>/dev/null; then
    fail "$how: still running"
    kill "$app"
    wait "$app" 2>/dev/null
  else
    wait "$app"
    code=$?
    [ "$code" -eq 0 ] && pass "$how ends with exit code 0" || fail "$how: exit code $code"
  fi
  app=""
}

# The number of distinct colours in a rectangle of the window, and its top-left pixel.
colours() { convert "$work/shot.png" -crop "$1" +repage -format '%k' info:; }
pixel() { convert "$work/shot.png" -crop "$1" +repage -format '%[pixel:p{0,0}]' info:; }
shoot() { import -window "$win" "$work/shot.png"; }

upper='145x25+128+144'
lower='145x25+128+200'

start || exit 1
name=$(LC_ALL=C.UTF-8 xprop -id "$win" _NET_WM_NAME)
[ "$name" = "_NET_WM_NAME(UTF8_STRING) = \"$caption\"" ] && pass "title is the caption" || fail "title: $name"
geometry=$(xwininfo -id "$win")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
[ "$width" = 307 ] && [ "$height" = 300 ] && pass "client area 307x300" || fail "client area ${width}x${height}"
xprop -id "$win" _NET_WM_ICON | grep -q 'Icon (32 x 32)' && pass "32x32 icon" || fail "no 32x32 icon"
# The class part of WM_CLASS is what task bars group and name the program by.
wmclass=$(xprop -id "$win" WM_CLASS)
[ "${wmclass##*, }" = "\"$title\"" ] && pass "WM_CLASS names $title" || fail "$wmclass"

# The width and height of what has the colour $2 in a rectangle $1 of the window: a glyph's red
# arrow, its yellow door.
extent() { convert "$work/shot.png" -crop "$1" +repage -fill black +opaque "$2" -trim -format '%w %h' info:; }
shoot
[ "$(colours $upper)" = 1 ] && [ "$(pixel $upper)" = 'srgb(128,255,255)' ] && pass "upper box plain cyan" \
  || fail "upper box at start: $(colours $upper) colours, $(pixel $upper)"
arrow=$(extent 89x25+32+144 'rgb(255,0,0)')
door=$(extent 89x25+32+256 'rgb(255,255,0)')
xdotool type --delay 20 12
xdotool key Tab
xdotool type --delay 20 18
xdotool mousemove --window "$win" 76 156 click 1
upper_has_text() { shoot; [ "$(colours $upper)" -gt 1 ] && [ "$(pixel $upper)" = 'srgb(128,255,255)' ]; }
eventually upper_has_text && pass "upper box shows text on cyan" \
  || fail "upper box after НОД: $(colours $upper) colours"
[ "$(colours $lower)" = 1 ] && pass "lower box untouched" || fail "lower box changed"
xdotool mousemove --window "$win" 76 212 click 1
lower_has_text() { shoot; [ "$(colours $lower)" -gt 1 ] && [ "$(pixel $lower)" = 'srgb(128,255,255)' ]; }
eventually lower_has_text && pass "lower box shows text on cyan after НОК" \
  || fail "lower box after НОК: $(colours $lower) colours"

# An invalid number: the error box, captioned with the application title.
xdotool mousemove --window "$win" 150 90 click 1
xdotool key ctrl+a BackSpace
xdotool type --delay 20 12a
xdotool mousemove --window "$win" 76 156 click 1
# The box: the program's other visible window with a title (Qt keeps a nameless helper too).
other_window() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$app" --name '' 2>/dev/null); do
    [ "$w" = "$win" ] && continue
    LC_ALL=C.UTF-8 xprop -id "$w" _NET_WM_NAME 2>/dev/null | grep -q '=' && { echo "$w"; return; }
  done
}
box=$(first_output other_window)
if [ -n "$box" ]; then
  boxname=$(LC_ALL=C.UTF-8 xprop -id "$box" _NET_WM_NAME)
  [ "$boxname" = "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ] && pass "error box captioned $title" \
    || fail "error box: $boxname"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  box_gone() { [ -z "$(other_window)" ]; }
  eventually box_gone && pass "error box dismissed with Enter" || fail "error box stays"
  main_focused() { [ "$(xdotool getwindowfocus)" = "$win" ]; }
  eventually main_focused && pass "main window has the focus again" || fail "focus not back"
else
  fail "no error box"
fi

# The keyboard's way to a result box's copy menu: the Menu key on НОД, which has the focus again,
# opens the upper box's menu under that box (the X platform turns the key into the request).
origin() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^[XY]=/ {printf "%s ", $2}'; }
# A window of the program's at x y of the main window's client area: a menu there.
menu_at() {
  local w
  read -r wx wy <<<"$(origin "$win")"
  for w in $(xdotool search --onlyvisible --pid "$app" --name '' 2>/dev/null); do
    [ "$w" = "$win" ] && continue
    [ "$(origin "$w")" = "$((wx + $1)) $((wy + $2)) " ] && return 0
  done
  return 1
}
sleep 0.2
xdotool key Menu
eventually menu_at 128 169 && pass "the Menu key on НОД opens a menu under the upper box" \
  || fail "no menu under the upper box after the Menu key on НОД"
xdotool key Escape
sleep 0.2
xdotool key alt+c
expect_exit "Alt+C"

# Real keys and clicks reach the program's rules: Shift+F10 on НОК opens the lower box's menu
# under that box; a right click on НОД opens nothing of the program's; a click on the form's
# background or on the prompt leaves the focus where it was, so that Alt+C still closes.
# The program's visible windows besides the main one (Qt keeps a nameless helper among them).
others() { xdotool search --onlyvisible --pid "$app" --name '' 2>/dev/null | grep -vx "$win" | sort; }
if start; then
  xdotool key Tab Tab Tab
  sleep 0.2
  xdotool key shift+F10
  eventually menu_at 128 225 && pass "Shift+F10 on НОК opens a menu under the lower box" \
    || fail "no menu under the lower box after Shift+F10 on НОК"
  xdotool key Escape
  sleep 0.2
  before=$(others)
  xdotool mousemove --window "$win" 76 156 click 3
  sleep 0.5
  [ "$(others)" = "$before" ] && pass "a right click on НОД opens no menu" || fail "a right click on НОД opened a window"
  xdotool key Escape
  xdotool mousemove --window "$win" 280 285 click 1
  xdotool mousemove --window "$win" 60 22 click 1
  sleep 0.2
  xdotool key alt+c
  expect_exit "Alt+C after clicks on the background and the prompt"
fi

start && { "$closer" "$win" || fail "could not send WM_DELETE_WINDOW"; expect_exit "WM_DELETE_WINDOW"; }
start && { xdotool key alt+F4; expect_exit "Alt+F4"; }
start && { xdotool mousemove --window "$win" 76 268 click 1; expect_exit "Close button"; }
start && { kill -TERM "$app"; expect_exit "SIGTERM (session end)"; }

# At a screen scale of 2 the window scales as a whole.
if start QT_SCALE_FACTOR=2; then
  geometry=$(xwininfo -id "$win")
  width=$(awk '/Width:/ {print $2}' <<<"$geometry")
  height=$(awk '/Height:/ {print $2}' <<<"$geometry")
  [ "$width" = 614 ] && [ "$height" = 600 ] && pass "scaled client area 614x600" || fail "scaled: ${width}x${height}"
  scaled_box() { shoot; [ "$(colours 290x50+256+288)" = 1 ] && [ "$(pixel 290x50+256+288)" = 'srgb(128,255,255)' ]; }
  eventually scaled_box && pass "scaled upper box where expected" || fail "scaled upper box"
  xdotool key alt+F4
  expect_exit "Alt+F4 at scale 2"
fi

# At a scale of 1.5 the glyphs scale with the window: the arrow on НОД and the door on Close are
# half as large again (to a pixel).
about() {
  local got want
  read -r -a got <<<"$1"
  read -r -a want <<<"$2"
  [ ${#got[@]} = 2 ] && [ ${#want[@]} = 2 ] || return 1
  for i in 0 1; do
    local scaled=$(((want[i] * 3 + 1) / 2))
    [ $((got[i] - scaled)) -le 1 ] && [ $((scaled - got[i])) -le 1 ] || return 1
  done
}
if start QT_SCALE_FACTOR=1.5; then
  scaled_glyphs() {
    shoot
    about "$(extent 134x38+48+216 'rgb(255,0,0)')" "$arrow" && about "$(extent 134x38+48+384 'rgb(255,255,0)')" "$door"
  }
  eventually scaled_glyphs && pass "at scale 1.5 the glyphs are half as large again ($arrow and $door at 1)" \
    || fail "glyphs at scale 1.5: arrow $(extent 134x38+48+216 'rgb(255,0,0)'), door $(extent 134x38+48+384 'rgb(255,255,0)'); at 1: $arrow, $door"
  xdotool key alt+F4
  expect_exit "Alt+F4 at scale 1.5"
fi

# No description: the "Application Error" box, no main window, and exit code 1 once dismissed.
"$missing_form" 2>>"$work/stderr" &
app=$!
box=$(first_output window_titled "$app" 'Application Error')
if [ -n "$box" ]; then
  pass "start-up failure shows Application Error"
  [ -n "$(window_titled "$app" "$caption")" ] && fail "a main window is shown"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  eventually ended
  if kill -0 "$app" 2>/dev/null; then
    fail "still running after the start-up box"
    kill "$app"
  else
    wait "$app"
    code=$?
    [ "$code" -eq 1 ] && pass "start-up failure ends with exit code 1" || fail "start-up failure: exit code $code"
  fi
else
  fail "no Application Error box"
  kill "$app" 2>/dev/null
fi
app=""

if [ -s "$work/stderr" ]; then
  echo "stderr of the program:"; cat "$work/stderr"
fi
checks_done
