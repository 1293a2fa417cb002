#!/usr/bin/env bash
# Runs two builds of trovel-cli import over the same generated runs (folders written by
# trovel_generate: data/, logs/, logs.txt, decline) and compares what each run gives: stdout,
# stderr, exit status and every file left in the data folder and the program folder (the
# deletion list included), byte for byte.
#
#   bench/compare_import_outputs.sh OLD_CLI NEW_CLI RUN_OR_FOLDER_OF_RUNS...
#
# Prints one line per run that differs and a summary; the exit status is 1 when any differs.
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 OLD_CLI NEW_CLI RUN_OR_FOLDER_OF_RUNS..." >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
shift 2

scratch=$(mktemp -d "${TMPDIR:-/tmp}/trovel-compare-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# One run with one build: the outcome goes to $scratch/out/<which>/<id>. The run works in a
# folder whose path does not depend on the build, so that messages naming files are alike.
run_one() {
  local cli=$1 which=$2 run=$3 id=$4
  local work="$scratch/work/$id" out="$scratch/out/$which/$id"
  rm -rf "$work"
  mkdir -p "$work/home" "$out"
  cp -r "$run/data" "$work/data"
  local args=(import --home "$work/home")
  [ -e "$run/decline" ] && args+=(--decline-new)
  args+=("$work/data")
  while IFS= read -r log; do
    [ -n "$log" ] && args+=("$run/logs/$log")
  done <"$run/logs.txt"
  local rc=0
  TROVEL_TODAY=1996/05/03 "$cli" "${args[@]}" >"$out/stdout" 2>"$out/stderr" || rc=$?
  echo "$rc" >"$out/status"
  mv "$work/data" "$out/data"
  mv "$work/home" "$out/home"
}

runs=()
for arg in "$@"; do
  while IFS= read -r f; do runs+=("$(dirname "$f")"); done < <(find "$(realpath "$arg")" -name logs.txt | sort)
done

differing=0
i=0
for run in "${runs[@]}"; do
  i=$((i + 1))
  id="r$i"
  run_one "$old" old "$run" "$id"
  run_one "$new" new "$run" "$id"
  if ! diff -r "$scratch/out/old/$id" "$scratch/out/new/$id" >"$scratch/diff" 2>&1; then
    differing=$((differing + 1))
    echo "DIFFERS: $run"
    head -n 20 "$scratch/diff"
  fi
  rm -rf "$scratch/out/old/$id" "$scratch/out/new/$id"
done
echo "compared ${#runs[@]} runs: $differing differ"
[ "$differing" -eq 0 ]
