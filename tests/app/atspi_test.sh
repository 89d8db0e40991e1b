#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program under a real screen reader's interfaces, in a desktop of its own: a private
# HOME and XDG_RUNTIME_DIR, a private D-Bus session with its own accessibility bus, and a private
# display (Xvfb, or a headless weston or mutter with no Xwayland). atspi_test.py drives it over
# AT-SPI.
#     atspi_test.sh x11 NODNOK       also runs Orca 43 and checks what it speaks after each command
#     atspi_test.sh wayland NODNOK   on weston: also checks the toplevel's title and app id and the
#                                    error box's parent (WAYLAND_DEBUG), with screenshots
#     atspi_test.sh mutter NODNOK    on GNOME's mutter: the error box a modal dialog centred over
#                                    the window (mutter's placement log)
#     atspi_test.sh x11|wayland NODNOK errorbox [WIDTHxHEIGHT]
#                                    only the error box, for a short text and for long ones, on a
#                                    screen of that size (default 800x600)
# Every wait is bounded; exits 77 (skipped) when the tools are not installed. With
# NODNOK_SCREENSHOTS=DIR the weston run leaves its screenshots there.
set -u

platform=$1
nodnok=$2
mode=${3:-full}
screen=${4:-800x600}
here=$(cd "$(dirname "$0")" && pwd)
caption='Вычислиние НОД и НОК'
app_id='io.github.nodnok.Nodnok'

# shellcheck source=../../scripts/lib/checks.sh
. "$here/../../scripts/lib/checks.sh"
# shellcheck source=../../scripts/lib/x11.sh
. "$here/../../scripts/lib/x11.sh"
# shellcheck source=../../scripts/lib/desktop.sh
. "$here/../../scripts/lib/desktop.sh"

desktop_need dbus-run-session
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: pyatspi is not installed"; exit 77; }

weston=""
mutter=""
stop_compositor() {
  [ -n "$weston" ] && kill "$weston" 2>/dev/null && wait "$weston" 2>/dev/null
  # mutter itself, not only its session: left running it would keep whatever the test inherited
  # (a lock around the test, say) until the machine stops. Its session then ends by itself and
  # stops its bus; a session killed outright leaves the bus's daemon running.
  if [ -n "$mutter" ]; then
    [ -s "$work/mutter.pid" ] && kill "$(cat "$work/mutter.pid")" 2>/dev/null
    session_ended() { ! kill -0 "$mutter" 2>/dev/null; }
    eventually session_ended || kill "$mutter" 2>/dev/null
    wait "$mutter" 2>/dev/null
  fi
  return 0
}
desktop_work stop_compositor
desktop_private
unset DISPLAY

case $platform in
x11)
  desktop_need Xvfb xdotool
  if [ "$mode" = errorbox ]; then desktop_need import; else desktop_need orca script; fi
  x11_display "$work" "${screen}x24" || { echo "FAIL: no X server"; exit 1; }
  ;;
wayland | mutter)
  [ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] \
    || ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 \
    || { echo "SKIP: qt6-wayland is not installed"; exit 77; }
  socket_ready() { [ -S "$XDG_RUNTIME_DIR/wayland-nodnok" ]; }
  if [ "$platform" = wayland ]; then
    desktop_need weston weston-screenshooter
    # Drawn by pixman, so its screenshooter (allowed with --debug) has pictures to take.
    weston --backend=headless-backend.so --use-pixman --width="${screen%x*}" --height="${screen#*x}" --debug \
      --socket=wayland-nodnok --idle-time=0 --no-config >"$work/weston.log" 2>&1 &
    weston=$!
    eventually socket_ready || { echo "FAIL: weston did not start"; cat "$work/weston.log"; exit 1; }
    mkdir -p "${NODNOK_SCREENSHOTS:=$work/screenshots}"
    # Pictures of an earlier run must not stand in for this one's.
    rm -f "$NODNOK_SCREENSHOTS/window.png" "$NODNOK_SCREENSHOTS/error-box.png"
    export NODNOK_SCREENSHOTS
  else
    desktop_need mutter
    # Its placement and geometry decisions, in its log; a session bus of its own.
    # shellcheck disable=SC2016 # expanded by the inner shell
    MUTTER_DEBUG=placement,geometry HOME=$work/mutter-home \
      dbus-run-session -- sh -c 'echo $$ >"$0"; exec mutter --headless --wayland --no-x11 \
      --virtual-monitor 800x600 --wayland-display=wayland-nodnok' "$work/mutter.pid" \
      >"$work/mutter.log" 2>&1 &
    mutter=$!
    eventually socket_ready || { echo "FAIL: mutter did not start"; tail -20 "$work/mutter.log"; exit 1; }
  fi
  export WAYLAND_DISPLAY=wayland-nodnok
  # The client's side of the protocol, on the program's standard error.
  export WAYLAND_DEBUG=client
  ;;
*)
  echo "usage: $0 x11|wayland|mutter NODNOK" >&2
  exit 2
  ;;
esac

# One run of the driver in a session and a HOME of its own (the status a run leaves in the
# settings must not reach the next).
driver() {
  local name=$1
  shift
  desktop_session "$name" /usr/bin/python3 "$here/atspi_test.py" "$nodnok" --stderr "$work/stderr" "$@" \
    || fail "the AT-SPI run ($name)"
}

if [ "$mode" = errorbox ]; then
  mkdir -p "${NODNOK_SCREENSHOTS:=$work/screenshots}"
  export NODNOK_SCREENSHOTS
  driver error-boxes --error-boxes
  echo "screenshots in $NODNOK_SCREENSHOTS:" "$(cd "$NODNOK_SCREENSHOTS" && echo error-box-*.png)"
  checks_done
  exit 0
fi

case $platform in
wayland) driver full --late ;;
mutter) driver full ;;
*) driver full ;;
esac
[ "$platform" = mutter ] || driver late-bus --late-bus

# The error box: the second toplevel the program makes, given the window's as its parent.
if [ "$platform" != x11 ]; then
  window=$(grep -a -m1 -o 'xdg_toplevel@[0-9]*\.set_title("'"$caption"'")' "$work/stderr" | cut -d. -f1)
  box=$(grep -a -o '\-> xdg_surface@[0-9]*\.get_toplevel(new id xdg_toplevel@[0-9]*)' "$work/stderr" \
    | sed -n 2p | grep -o 'xdg_toplevel@[0-9]*')
  echo "WAYLAND_DEBUG: the window is $window, the error box $box"
  grep -a -q -- "-> $box\.set_parent($window)" "$work/stderr" \
    && pass "the error box is a transient window of the main window" || fail "no $box.set_parent($window)"
fi

if [ "$platform" = mutter ]; then
  # Told it is modal before it is first drawn: mutter centres it over the window, where a plain
  # transient window went below it.
  grep -a -q -- '-> gtk_surface1@[0-9]*\.set_modal()' "$work/stderr" \
    && pass "the error box says it is modal (gtk_surface1.set_modal)" || fail "no gtk_surface1.set_modal"
  placed=$(grep -a 'PLACEMENT: Centered window .* over transient parent' "$work/mutter.log")
  echo "mutter: ${placed:-(no dialog centred over its parent)}"
  [ -n "$placed" ] && pass "mutter centres the error box over the window" || fail "mutter placed the box by itself"
  echo "mutter placed, window and box:"
  grep -a 'after constrain_partially_onscreen' "$work/mutter.log" | grep -v '+1,1 \| 0,0 +' | sed 's/^.*current is //'
fi

if [ "$platform" = wayland ]; then
  # The box as weston shows it, over the window, with the classic stop icon's red disc.
  shot=$NODNOK_SCREENSHOTS/error-box.png
  if [ -f "$shot" ] && command -v convert >/dev/null; then
    red=$(convert "$shot" -format %c histogram:info:- | grep -a '(255,0,0)' | awk '{s += $1} END {print s + 0}')
    echo "screenshots: $NODNOK_SCREENSHOTS/window.png $shot ($red pixels of the stop icon's red)"
    [ "$red" -ge 300 ] && pass "weston shows the error box with the stop icon" || fail "no stop icon in $shot"
  else
    fail "no screenshot of the error box"
  fi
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
