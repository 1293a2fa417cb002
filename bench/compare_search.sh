#!/usr/bin/env bash
# The batch search beside ripgrep, as a user would run them, whole processes in turn on the
# same files: 50 library data files of 9999 records (made by trovel_generate libraries), two
# strings with OR on the data name. Prints the minimum, median and maximum wall time of each
# over the rounds, and checks that both count the same records.
#
#   bench/compare_search.sh [BUILD_DIR [ROUNDS]]     (defaults: build, 30)
#
# Needs ripgrep (rg) and GNU time.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
rounds="${2:-30}"
cli="$build/src/cli/trovel-cli"
gen="$build/bench/trovel_generate"
for tool in "$cli" "$gen"; do
  [ -x "$tool" ] || { echo "compare_search: $tool is missing (build first)" >&2; exit 2; }
done
command -v rg >/dev/null || { echo "compare_search: rg is missing (scripts/setup installs it)" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/trovel-compare-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/home"
"$gen" libraries "$work/data" 50 9999
bytes="$(cat "$work"/data/* | wc -c)"

trovel=(env LC_ALL=C "$cli" search --home "$work/home" --kind data "$work/data" MID ZIP)
ripgrep=(env LC_ALL=C rg -F -i -c -e MID -e ZIP "$work/data")

# The same records: the result lines of the one (after its four header lines) and the sum of
# the counts of the other.
ours="$("${trovel[@]}" | tail -n +5 | wc -l)"
theirs="$("${ripgrep[@]}" | awk -F: '{ n += $NF } END { print n }')"
if [ "$ours" != "$theirs" ]; then
  echo "compare_search: trovel-cli found $ours records, rg $theirs" >&2
  exit 1
fi

# Seconds of one run, from a monotonic clock.
run() {
  local t0 t1
  t0="$(date +%s%N)"
  "$@" >/dev/null
  t1="$(date +%s%N)"
  echo $(( (t1 - t0) / 1000 ))
}
: > "$work/trovel.us"
: > "$work/rg.us"
for _ in $(seq "$rounds"); do
  run "${trovel[@]}" >> "$work/trovel.us"
  run "${ripgrep[@]}" >> "$work/rg.us"
done

summary() {
  sort -n "$1" | awk -v name="$2" '{ v[NR] = $1 } END {
    printf "%-10s min %7.1f ms  median %7.1f ms  max %7.1f ms\n", name, v[1] / 1000, v[int((NR + 1) / 2)] / 1000, v[NR] / 1000 }'
}
echo "50 files, $((bytes / 1000000)) MB, $ours records found by both, $rounds rounds"
summary "$work/trovel.us" "trovel-cli"
summary "$work/rg.us" "rg"
paste "$work/trovel.us" "$work/rg.us" | awk '{ printf "%.4f\n", $1 / $2 }' | sort -n | awk '{ r[NR] = $1 } END {
  printf "ratio of each round (trovel-cli / rg): min %.2f  median %.2f  max %.2f\n", r[1], r[int((NR + 1) / 2)], r[NR] }'
