# SPDX-License-Identifier: MIT
# A desktop of a test's own, for the tests and scripts that run the real window under the tools
# its users have (an X server, a screen reader, a browser): a temporary directory that goes with
# the run, a runtime directory of its own, nothing of the caller's session, and D-Bus sessions
# with their own accessibility bus. Source it after x11.sh; it only defines functions.

# Exits 77 (skipped) unless every tool named is installed.
desktop_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

# Makes $work, a temporary directory, and arranges that at exit the function named $1 (if given)
# runs first, to stop what the caller started itself; then the Xvfb that x11_display started and
# the speech servers that Orca's speech client starts in the runtime directory are stopped, and
# $work is removed.
desktop_work() {
  work=$(mktemp -d)
  xvfb=""
  desktop_first=${1:-}
  trap desktop_end EXIT
}

desktop_end() {
  local pidfile pid
  if [ -n "$desktop_first" ]; then "$desktop_first" || true; fi
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  # A server that ended by itself may have left its file, and its number may be another
  # process's by now: only a speech server is stopped (its name cut to 15 characters).
  for pidfile in "$work"/run/speech-dispatcher/pid/*.pid; do
    [ -f "$pidfile" ] || continue
    pid=$(cat "$pidfile")
    if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = speech-dispatch ]; then kill "$pid" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}

# A runtime directory of its own ($work/run), the UTF-8 C locale, and nothing of the caller's
# desktop: its session and accessibility buses, session manager, Wayland display and Qt platform
# settings. The X display is the caller's to keep or drop (x11_display keeps one that is set).
desktop_private() {
  mkdir -p "$work/run"
  chmod 700 "$work/run"
  export XDG_RUNTIME_DIR=$work/run LC_ALL=C.UTF-8 LANG=C.UTF-8
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER XDG_SESSION_TYPE WAYLAND_DISPLAY \
    QT_QPA_PLATFORM QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
}

# Runs a command in a D-Bus session of its own, where the accessibility bus starts when it is
# asked for, with HOME and the settings, cache and data directories in $work/$1: what one run
# leaves in its settings (a screen reader's, the accessibility status) never reaches the next.
# The buses' notices of their own are dropped from standard error. Returns the command's status.
desktop_session() {
  local home=$work/$1
  shift
  mkdir -p "$home"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share \
    dbus-run-session -- "$@" \
    2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
           -e 'SpiRegistry daemon' >&2)
}
