# SPDX-License-Identifier: MIT
# A build step whose output is kept out of the way while it works and shown when it fails. Source
# it; it defines:
#
#   quietly LOG COMMAND...   runs COMMAND with its output in the file LOG; if it fails, writes
#                            LOG to standard error after the command line and returns its status

quietly() {
  local log=$1
  shift
  mkdir -p "$(dirname "$log")"
  local status=0
  "$@" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    {
      echo "failed ($status): $*"
      cat "$log"
      echo "(this output is kept in $log)"
    } >&2
  fi
  return "$status"
}
