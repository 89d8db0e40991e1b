#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time of the real programs: for the window, from launch until its window is mapped on
# an X server (DISPLAY, else a private Xvfb); for the CLI, one whole command run.
#   bench/startup.sh [BUILD_DIR [RUNS]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-15}
app="$build/src/app/nodnok"
cli="$build/src/cli/nodnok-cli"

for f in "$app" "$cli"; do [ -x "$f" ] || { echo "startup: $f is not built" >&2; exit 1; }; done

xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 30 display <"$fifo"; rm -f "$fifo"
  export DISPLAY=":$display"
fi

now_ms() { date +%s%3N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

window_times=()
for _ in $(seq "$runs"); do
  start=$(now_ms)
  "$app" 2>/dev/null &
  pid=$!
  until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "startup: nodnok ended before mapping a window" >&2; exit 1; }
    if [ $(( $(now_ms) - start )) -gt 10000 ]; then echo "startup: no window after 10 s" >&2; exit 1; fi
  done
  window_times+=($(( $(now_ms) - start )))
  kill "$pid"; wait "$pid" 2>/dev/null || true
done

printf 'nodnok window mapped: median %s ms (min %s, max %s) over %s runs\n' \
  "$(printf '%s\n' "${window_times[@]}" | median)" \
  "$(printf '%s\n' "${window_times[@]}" | sort -n | head -1)" \
  "$(printf '%s\n' "${window_times[@]}" | sort -n | tail -1)" "$runs"

# A whole CLI run is a few milliseconds, about what forking date costs: hyperfine measures
# without a shell in between when it is there.
if command -v hyperfine >/dev/null 2>&1; then
  hyperfine -N --style basic --warmup 3 --runs "$runs" "$cli --decimal-separator . gcd 12 18" | grep -E 'Time|Range'
else
  cli_times=()
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$cli" --decimal-separator . gcd 12 18 >/dev/null
    cli_times+=($(( ($(date +%s%N) - start) / 1000 )))
  done
  printf 'nodnok-cli gcd 12 18: median %s us over %s runs (date-based, includes a fork)\n' \
    "$(printf '%s\n' "${cli_times[@]}" | median)" "$runs"
fi
