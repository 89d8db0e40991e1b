#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows window under Wine in one locale: the driver's checks, what a screen reader gets
# (the accessibility client's checks), then what only the X server sees (the icons the windows
# carry).
#     wine_window_test.sh LOCALE PREFIX NODNOK NOFORM BADFORM DRIVER ACCESS_CLIENT
# Runs on an Xvfb of its own. Every wait is bounded.
set -u
locale=$1 prefix=$2 nodnok=$3 noform=$4 badform=$5 driver=$6 client=$7
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/lib/x11.sh
. "$root/scripts/lib/x11.sh"
# shellcheck source=../../scripts/lib/desktop.sh
. "$root/scripts/lib/desktop.sh"
# shellcheck source=../../scripts/lib/wine.sh
. "$root/scripts/lib/wine.sh"
# shellcheck source=../../scripts/lib/checks.sh
. "$root/scripts/lib/checks.sh"

app=""
stop_app() { [ -z "$app" ] || kill "$app" 2>/dev/null; }
desktop_work stop_app
# A display of its own: with no window manager, any other program's window that maps on a shared
# display (a Wine console of a test running beside this one) takes the keyboard focus for good.
unset DISPLAY
x11_display "$work" || exit 1
wine_start "$prefix" 30 || { echo "FAIL: no Wine prefix"; exit 1; }
export LANG=$locale LC_ALL=$locale
decimal=.
case $locale in ru_RU*) decimal=, ;; esac

# Through wine-run, which starts the driver again if Wine fails to create its process.
timeout 900 "$root/scripts/wine-run" "$prefix" "$driver" "$(windows_path "$nodnok")" "$(windows_path "$noform")" "$(windows_path "$badform")" \
  "$decimal" </dev/null || fail "the driver's checks in $locale (exit $?)"
timeout 600 "$root/scripts/wine-run" "$prefix" "$client" "$(windows_path "$nodnok")" "$decimal" </dev/null \
  || fail "the accessibility client's checks in $locale (exit $?)"

# At 120 and 144 pixels per inch the window scales itself; the resolution is the prefix's, so it
# is put back at once.
if [ "$locale" = C.UTF-8 ]; then
  desktop='HKCU\Control Panel\Desktop'
  for ppi in 120 144; do
    wine reg add "$desktop" /v LogPixels /t REG_DWORD /d $ppi /f </dev/null >/dev/null 2>&1
    timeout 300 "$root/scripts/wine-run" "$prefix" "$driver" "$(windows_path "$nodnok")" "$(windows_path "$noform")" "$(windows_path "$badform")" \
      "$decimal" scaling </dev/null || fail "the driver's checks at $ppi pixels per inch (exit $?)"
  done
  wine reg delete "$desktop" /v LogPixels /f </dev/null >/dev/null 2>&1
fi

# The error boxes under a Hebrew code page too, in the locale Wine takes it from: the texts of
# every script read the same in each code page, right-to-left ones included.
if [ "$locale" = C.UTF-8 ]; then
  if locale -a 2>/dev/null | grep -qix he_IL.utf8; then
    LANG=he_IL.UTF-8 LC_ALL=he_IL.UTF-8 timeout 300 "$root/scripts/wine-run" "$prefix" "$driver" \
      "$(windows_path "$nodnok")" "$(windows_path "$noform")" "$(windows_path "$badform")" . errors </dev/null \
      || fail "the driver's error boxes in he_IL.UTF-8 (exit $?)"
  else
    fail "errors: the locale he_IL.UTF-8 is not generated (scripts/install-deps makes it)"
  fi
fi

# The icons, as the X server has them: Wine does not answer WM_GETICON for another process.
caption='Вычислиние НОД и НОК'
wine "$nodnok" </dev/null >/dev/null 2>&1 &
app=$!
win=$(first_output window_titled "$app" "$caption")
if [ -z "$win" ]; then
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    [ "$(LC_ALL=C.UTF-8 xprop -id "$w" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$caption\"" ] && win=$w
  done
fi
if [ -n "$win" ]; then
  if LC_ALL=C.UTF-8 xprop -id "$win" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (32 x 32)'; then
    pass "x11: the main window carries the 32 x 32 icon"
  else
    fail "x11: the main window carries the 32 x 32 icon"
  fi
  xdotool windowfocus --sync "$win" key alt+F4 2>/dev/null
else
  fail "x11: no main window found"
fi
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill "$app" 2>/dev/null && fail "x11: the program did not end"
app=""
checks_done
