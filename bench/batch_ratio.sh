#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times nodnok-cli --batch against nodnok-baseline on the same million random lines and prints
# lines/s for each and their ratio (goal: tool / baseline <= 1.5); and nodnok-cli --json --batch
# on the same lines against the plain batch (goal: JSON / plain <= 1.5). Builds nothing: pass the build
# directory that holds both (default: build). A Windows cross-build (scripts/build-windows) is
# measured the same way, each program run under Wine in that build's prefix.
#
#   bench/batch_ratio.sh [BUILD_DIR [LINES [RUNS]]]
#   bench/batch_ratio.sh --check-only BUILD_DIR [LINES]   outputs must agree; no timing
#
# Uses hyperfine when installed, else a loop over date +%s.%N; either way the best run counts.
set -euo pipefail

check_only=0
if [ "${1:-}" = "--check-only" ]; then
  check_only=1
  shift
fi
build=${1:-build}
lines=${2:-1000000}
runs=${3:-7}

run=()
exe=
if [ -f "$build/src/cli/nodnok-cli.exe" ]; then
  # shellcheck source=../scripts/lib/wine.sh
  . "$(dirname "$0")/../scripts/lib/wine.sh"
  # Not stopped at the end: tests in the same prefix may still be running; it ends on its own.
  wine_start "$(cd "$build" && pwd)/wine" 30
  run=(wine)
  exe=.exe
fi
cli=$build/src/cli/nodnok-cli$exe
baseline=$build/bench/nodnok-baseline$exe
gen=$build/bench/nodnok-gen-pairs$exe
for exe in "$cli" "$baseline" "$gen"; do
  [ -x "$exe" ] || { echo "batch_ratio: $exe not built (cmake --build $build)" >&2; exit 2; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"${run[@]}" "$gen" "$lines" 1 >"$tmp/pairs.txt"

# One run of each into files: the line counts and the results must agree before any timing means
# anything.
"${run[@]}" "$cli" --decimal-separator . --batch <"$tmp/pairs.txt" >"$tmp/ours.txt"
"${run[@]}" "$baseline" <"$tmp/pairs.txt" >"$tmp/base.txt"
"${run[@]}" "$cli" --decimal-separator . --json --batch <"$tmp/pairs.txt" >"$tmp/json.txt"
n_in=$(wc -l <"$tmp/pairs.txt")
n_ours=$(wc -l <"$tmp/ours.txt")
n_base=$(wc -l <"$tmp/base.txt")
n_json=$(wc -l <"$tmp/json.txt")
if [ "$n_ours" != "$n_in" ] || [ "$n_base" != "$n_in" ] || [ "$n_json" != "$n_in" ]; then
  echo "batch_ratio: line counts differ: input $n_in, nodnok-cli $n_ours, baseline $n_base, --json $n_json" >&2
  exit 1
fi
# The JSON answers are the plain ones: the same result, or error, on every line.
paste -d '\n' "$tmp/ours.txt" "$tmp/json.txt" | awk '
  NR % 2 == 1 { plain = $0; next }
  {
    if (plain ~ /^error\t/) {
      split(plain, f, "\t"); want = "\"error\":{\"kind\":\"" f[2] "\",\"message\":\"" f[3] "\"}}"
    } else {
      want = "\"result\":\"" plain "\""
    }
    if (index($0, want) == 0) {
      if (bad < 10) printf "batch_ratio: line %d: plain %s, JSON %s\n", NR / 2, plain, $0 > "/dev/stderr"
      bad++
    }
  }
  END {
    printf "JSON agreement: %d of %d lines differ\n", bad + 0, NR / 2
    if (bad > 0) exit 1
  }'
# gcd lines print the same integer in both; lcm lines only while the multiple is written plainly
# (at most 15 digits), since ours switches to the general format's scientific form after that.
# Errors are the tool's business: the baseline only says "error".
paste "$tmp/pairs.txt" "$tmp/ours.txt" "$tmp/base.txt" | awk -F'\t' '
  {
    cmd = $1; ours = $4; base = $NF
    if (base == "error" || ours == "error") next
    digits = base; sub(/^-/, "", digits)
    if (cmd == "gcd" || length(digits) <= 15) {
      compared++
      if (ours != base) {
        if (bad < 10) printf "batch_ratio: line %d (%s %s %s): nodnok-cli %s, baseline %s\n", NR, $1, $2, $3, ours, base > "/dev/stderr"
        bad++
      }
    }
  }
  END {
    printf "agreement: %d of %d compared lines differ\n", bad + 0, compared
    if (compared == 0 || bad > 0) exit 1
  }'
[ "$check_only" = 1 ] && exit 0

ours_cmd="${run[*]} $cli --decimal-separator . --batch <$tmp/pairs.txt >/dev/null"
json_cmd="${run[*]} $cli --decimal-separator . --json --batch <$tmp/pairs.txt >/dev/null"
base_cmd="${run[*]} $baseline <$tmp/pairs.txt >/dev/null"

if command -v hyperfine >/dev/null 2>&1; then
  hyperfine --style basic --warmup 1 --runs "$runs" --export-csv "$tmp/times.csv" \
    -n nodnok-cli "$ours_cmd" -n nodnok-baseline "$base_cmd" -n nodnok-cli-json "$json_cmd" >&2
  # Columns: command,mean,stddev,median,user,system,min,max
  best_ours=$(awk -F, '$1 == "nodnok-cli" { print $7 }' "$tmp/times.csv")
  best_base=$(awk -F, '$1 == "nodnok-baseline" { print $7 }' "$tmp/times.csv")
  best_json=$(awk -F, '$1 == "nodnok-cli-json" { print $7 }' "$tmp/times.csv")
else
  best_of() {
    local best= start end t i
    for ((i = 0; i <= runs; i++)); do # the first run only warms the caches
      start=$(date +%s.%N)
      sh -c "$1"
      end=$(date +%s.%N)
      t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
      if [ "$i" -gt 0 ] && { [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; }; then
        best=$t
      fi
    done
    echo "$best"
  }
  best_ours=$(best_of "$ours_cmd")
  best_base=$(best_of "$base_cmd")
  best_json=$(best_of "$json_cmd")
fi

awk -v n="$n_in" -v o="$best_ours" -v b="$best_base" -v j="$best_json" 'BEGIN {
  printf "nodnok-cli       %10.0f lines/s  (best %.3f s)\n", n / o, o
  printf "nodnok-baseline  %10.0f lines/s  (best %.3f s)\n", n / b, b
  printf "ratio (tool / baseline): %.2f  (goal <= 1.5: %s)\n", o / b, (o / b <= 1.5 ? "met" : "MISSED")
  printf "nodnok-cli --json%10.0f lines/s  (best %.3f s)\n", n / j, j
  printf "ratio (JSON / plain batch): %.2f  (goal <= 1.5: %s)\n", j / o, (j / o <= 1.5 ? "met" : "MISSED")
}'
