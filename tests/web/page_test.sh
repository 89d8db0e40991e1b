#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs page_test.py in one engine, or app_window_test.py (Chromium as an installed app's window).
# WebKitGTK has no headless mode, and the app's windows are looked at on X: they get a private
# Xvfb (and a D-Bus session, which the browsers' processes talk over).
#   page_test.sh chromium|webkit|app-window SITE TABLE ROWS NOFORM_SITE [--only STEP]
# TABLE is the behaviour table as JSON, or the program that prints it (a .js for node).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
engine=$1
# shellcheck source=../../scripts/lib/x11.sh
. "$root/scripts/lib/x11.sh"
# shellcheck source=../../scripts/lib/desktop.sh
. "$root/scripts/lib/desktop.sh"
desktop_work
table=$3
if [[ "$table" == *.js ]]; then
  node --no-experimental-fetch "$table" >"$work/behaviour.json"
  table=$work/behaviour.json
fi
if [ "$engine" = app-window ]; then
  run=(/usr/bin/python3 "$here/app_window_test.py" --site "$2" --table "$table" --rows "$4")
else
  run=(/usr/bin/python3 "$here/page_test.py" --engine "$engine" --site "$2" --table "$table" --rows "$4" --noform "$5" "${@:6}")
fi
export HOME=$work TMPDIR=$work # the browsers' own state, never the user's, gone with the run
if [ "$engine" = webkit ] || [ "$engine" = app-window ]; then
  unset DISPLAY
  x11_display "$work"
  desktop_session "$engine" "${run[@]}"
else
  "${run[@]}"
fi
