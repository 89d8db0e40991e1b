#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs page_test.py in one engine. WebKitGTK has no headless mode: it gets a private Xvfb (and a
# D-Bus session, which its processes talk over).
#   page_test.sh chromium|webkit SITE TABLE NOFORM_SITE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
engine=$1
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
run=(/usr/bin/python3 "$here/page_test.py" --engine "$engine" --site "$2" --table "$3" --noform "$4")
if [ "$engine" = webkit ]; then
  # shellcheck source=../../scripts/lib/x11.sh
  . "$root/scripts/lib/x11.sh"
  unset DISPLAY
  x11_display "$work"
  run=(dbus-run-session -- "${run[@]}")
fi
export HOME=$work # the browsers' own state, never the user's
"${run[@]}"
