# SPDX-License-Identifier: MIT
# How a check script counts and reports its checks. Source it; it sets failures=0 and defines:
#
#   pass TEXT            "ok: TEXT"
#   fail TEXT            "FAIL: TEXT", counted
#   checks_done [NAME]   the last line: "N failure(s)" and exit 1 if any failed, else
#                        "all passed" (each after "NAME: " if given)

failures=0

pass() { echo "ok: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

checks_done() {
  local prefix=${1:+$1: }
  [ "$failures" -eq 0 ] || { echo "$prefix$failures failure(s)"; exit 1; }
  echo "${prefix}all passed"
}
