# SPDX-License-Identifier: MIT
# Running the Windows builds under Wine in a private prefix that behaves in tests. Source it; it
# only defines functions.
#
#   wine_start PREFIX [LINGER]   make PREFIX if needed, start its server and services, export
#                                WINEPREFIX and the quiet settings; LINGER: seconds the server
#                                stays after its last program (default: until wine_stop)
#   wine_hold PREFIX             as wine_start, but with a server of its own that stays until
#                                wine_stop (or an hour unused, after a run cut short), replacing
#                                one that lingers
#   wine_stop                    end the server of $WINEPREFIX and everything running in it
#   windows_path FILE            the file's absolute path as Wine's Z: drive shows it
#
# Why each step: the server and Wine's own background programs must be started with their output
# on /dev/null, or they inherit the output of the first program run and keep it open (a test
# harness reading that program's output then waits for them, up to forever). winemenubuilder
# would keep the server alive on its own; Mono and Gecko would ask to be installed. Without a
# window manager under Xvfb every hide or close of a managed window stalls, so Wine draws the
# frames itself (Managed=N). Debian's Wine does not look for its own fonts, so they are linked in.

wine_env() {
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

# What a prefix was made for: one made before wine32 was installed fails under the 32-bit loader
# that /usr/bin/wine then switches to.
wine_kind() {
  if [ -x /usr/lib/wine/wine ]; then echo "wine32+wine64"; else echo "wine64"; fi
}

# Whether the Windows program $1 is a 32-bit one: the machine field of its PE header is i386.
wine_is_32bit() {
  local offset machine
  offset=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  machine=$(od -An -tx2 -j"$((offset + 4))" -N2 "$1" | tr -d ' ')
  [ "$machine" = 014c ]
}

# Makes the prefix under a lock, so parallel tests that find none make it once.
wine_make_prefix() {
  local stamp=$WINEPREFIX/.nodnok-prefix
  [ "$(cat "$stamp" 2>/dev/null)" = "$(wine_kind)" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ "$(cat "$stamp" 2>/dev/null)" = "$(wine_kind)" ] && exit 0
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >/dev/null 2>&1 9>&-
    wineboot -i </dev/null >/dev/null 2>&1 9>&-
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 9>&-
    if [ -d /usr/share/wine/fonts ]; then
      cp -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
    # The registry reaches the disk when the server ends.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    wine_kind >"$stamp"
  ) 9>"$WINEPREFIX.lock"
}

wine_start() {
  wine_env "$1"
  wine_make_prefix || return 1
  local linger=${2:-}
  (
    flock 9
    # Exit status 0: this call started the server, so the services are not up yet.
    # The lock's descriptor is closed for them, or the server would hold the lock for its life.
    if wineserver "-p$linger" </dev/null >/dev/null 2>&1 9>&-; then
      wineboot </dev/null >/dev/null 2>&1 9>&-
    fi
  ) 9>"$WINEPREFIX.lock"
}

# A server that ends while a program starts makes that program exit 1 at once, silently, before
# it has run (a lingering server ends at its time, however many programs are starting then). A
# test run holds one server for its whole length, so no test meets a server on its way out.
wine_hold() {
  wine_env "$1"
  wine_make_prefix || return 1
  (
    flock 9
    # A lingering server would still end at its time: it goes now, with what it still runs.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    wineserver -p3600 </dev/null >/dev/null 2>&1 9>&-
    wineboot </dev/null >/dev/null 2>&1 9>&-
  ) 9>"$WINEPREFIX.lock"
}

wine_stop() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  wineserver -k >/dev/null 2>&1 || true
}

windows_path() {
  local p
  p=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  printf 'Z:%s' "${p//\//\\}"
}
