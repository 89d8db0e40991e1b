#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs page_test.py in one engine. WebKitGTK has no headless mode: it gets a private Xvfb (and a
# D-Bus session, which its processes talk over).
#   page_test.sh chromium|webkit SITE TABLE ROWS NOFORM_SITE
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
run=(/usr/bin/python3 "$here/page_test.py" --engine "$engine" --site "$2" --table "$table" --rows "$4" --noform "$5")
export HOME=$work TMPDIR=$work # the browsers' own state, never the user's, gone with the run
if [ "$engine" = webkit ]; then
  unset DISPLAY
  x11_display "$work"
  desktop_session webkit "${run[@]}"
else
  "${run[@]}"
fi
