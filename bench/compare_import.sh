#!/usr/bin/env bash
# The whole trovel-cli import of a generated NIFTY-Serve log (about 57 MB, 20 libraries of 9999
# entries listed twice) into its 20 data files, beside `wc -l` over the same log and data
# files, side by side in one run, repeated. Prints each round, then the minimum, median and
# maximum of both and of their ratio, and the peak memory of the import beside the data.
#
#   bench/compare_import.sh [BUILD_DIR [ROUNDS]]     (defaults: build, 10)
#
# The files lie under $TMPDIR (/tmp): TMPDIR=/dev/shm puts them in memory, where the flushes of
# the saves cost nothing, which shows the import's own part.
set -euo pipefail

build=${1:-build}
rounds=${2:-10}
cli=$(realpath "$build/src/cli/trovel-cli")
generate=$(realpath "$build/bench/trovel_generate")

dir=$(mktemp -d "${TMPDIR:-/tmp}/trovel-import-XXXXXX")
trap 'rm -rf "$dir"' EXIT
"$generate" import "$dir/src" 57
log="$dir/src/logs/NIFTY.LOG"
log_bytes=$(stat -c %s "$log")
data_bytes=$(cat "$dir/src/data"/* | wc -c)

# Microseconds since the epoch.
now() { echo "${EPOCHREALTIME/./}"; }

fresh() {
  rm -rf "$dir/data" "$dir/home"
  cp -r "$dir/src/data" "$dir/data"
  mkdir "$dir/home"
}

# One untimed round first, so that the files are in the page cache for both.
fresh
wc -l "$log" "$dir/data"/* >/dev/null
TROVEL_TODAY=1996/05/03 "$cli" import --home "$dir/home" "$dir/data" "$log" >/dev/null

wc_times=()
import_times=()
ratios=()
printf "%-6s %10s %10s %7s\n" round "wc -l ms" "import ms" ratio
for ((i = 1; i <= rounds; i++)); do
  fresh
  t0=$(now)
  wc -l "$log" "$dir/data"/* >/dev/null
  t1=$(now)
  TROVEL_TODAY=1996/05/03 "$cli" import --home "$dir/home" "$dir/data" "$log" >/dev/null
  t2=$(now)
  w=$((t1 - t0))
  m=$((t2 - t1))
  wc_times+=("$w")
  import_times+=("$m")
  ratios+=("$(awk -v a="$m" -v b="$w" 'BEGIN { printf "%.2f", a / b }')")
  printf "%-6d %10.1f %10.1f %7s\n" "$i" "$(awk -v v="$w" 'BEGIN { print v / 1000 }')" \
    "$(awk -v v="$m" 'BEGIN { print v / 1000 }')" "${ratios[-1]}"
done

# min / median / max of a list of numbers, scaled by $1.
spread() {
  local scale=$1
  shift
  printf "%s\n" "$@" | sort -g | awk -v s="$scale" '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "min %.2f  median %.2f  max %.2f", v[1] / s, m / s, v[NR] / s }'
}
echo
echo "log $((log_bytes / 1048576)) MB, 20 data files $((data_bytes / 1048576)) MB, $rounds rounds"
echo "wc -l (ms):        $(spread 1000 "${wc_times[@]}")"
echo "import (ms):       $(spread 1000 "${import_times[@]}")"
echo "import / wc -l:    $(spread 1 "${ratios[@]}")"

fresh
rss_kb=$(TROVEL_TODAY=1996/05/03 /usr/bin/time -f %M "$cli" import --home "$dir/home" "$dir/data" "$log" 2>&1 >/dev/null | tail -n 1)
echo "peak memory of the import: $((rss_kb / 1024)) MB (3 x data + 20 MB = $((3 * data_bytes / 1048576 + 20)) MB)"
