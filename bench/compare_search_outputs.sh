#!/usr/bin/env bash
# Runs two builds' trovel-cli search over the same generated data folders with the same
# requests and compares what they write (stdout, stderr, exit status) byte for byte: for
# checking that a change of the search or of the reading of data files changes no result.
#
#   bench/compare_search_outputs.sh OLD_BUILD_DIR NEW_BUILD_DIR
#
# The folders: 50 generated library data files of 9999 records; and a mixed one with more
# than 50 files, a file over the record limit, one numbered upwards (reversed when opened),
# one with TABs, one of PC-VAN and one of an unknown network.
set -euo pipefail
old="$1/src/cli/trovel-cli"
new="$2/src/cli/trovel-cli"
gen="$2/bench/trovel_generate"
work="$(mktemp -d "${TMPDIR:-/tmp}/trovel-outputs-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/plain" "$work/mixed"
"$gen" libraries "$work/plain" 50 9999
"$gen" libraries "$work/mixed" 53 800
"$gen" libraries "$work/big" 1 10400
mv "$work/big/LIB1.DAT" "$work/mixed/BIG.DAT"
# Numbered upwards: the records of LIB2 in the opposite order, after its header lines.
{ head -n 4 "$work/mixed/LIB2.DAT"; tail -n +5 "$work/mixed/LIB2.DAT" | tac; } > "$work/mixed/UP.DAT"
# TABs in the descriptions of LIB3.
sed 's/ver2/\tver2/; s/Tool/To\tol/' "$work/mixed/LIB3.DAT" > "$work/mixed/TABS.DAT"
sed 's/^NetName=NIFTY-Serve/NetName=Unknown Net/' "$work/mixed/LIB4.DAT" > "$work/mixed/UNKNOWN.DAT"
{
  printf 'NetName=PC-VAN\r\nCommand=PLIB\r\n'
  for i in $(seq 1 400); do
    printf '%4d PC%05d.LZH  XYZ%05d 96/%02d/%02d %7d %7d  %s\r\n' "$i" "$i" "$i" $((i % 12 + 1)) $((i % 28 + 1)) \
      $((i * 997 % 2000000)) $((i % 900)) "$([ $((i % 9)) = 0 ] && echo 'MIDI zip tool' || echo 'viewer')"
  done
} > "$work/mixed/PCVAN.DAT"

# Each request: its options, "|", its texts.
requests=(
  "--kind data|MID ZIP"
  "--kind data|viewer"
  "--kind data --and|Tool view"
  "--kind data|$(printf '\x83\x51\x81\x5b\x83\x80' | iconv -f CP932 -t UTF-8) MIDI"
  "--kind id|ABC0"
  "--kind file|SMP0001"
  "--kind date|96/06/15"
  "--kind date --before|96/03/02"
  "--kind size|1990000"
  "--kind size --at-most|2000"
  "--kind refs|998"
  "--kind refs --at-most|1"
)
differ=0
runs=0
for dir in plain mixed; do
  for req in "${requests[@]}"; do
    options="${req%%|*}"
    texts="${req#*|}"
    for raw in "" "--raw"; do
      # shellcheck disable=SC2086
      set +e
      "$old" search --home "$work/home" $raw $options "$work/$dir" $texts > "$work/old.out" 2> "$work/old.err"
      oldStatus=$?
      "$new" search --home "$work/home" $raw $options "$work/$dir" $texts > "$work/new.out" 2> "$work/new.err"
      newStatus=$?
      set -e
      runs=$((runs + 1))
      if ! cmp -s "$work/old.out" "$work/new.out" || ! cmp -s "$work/old.err" "$work/new.err" ||
        [ "$oldStatus" != "$newStatus" ]; then
        echo "differ: $dir $raw $options $texts (status $oldStatus / $newStatus)"
        differ=$((differ + 1))
      else
        echo "same:   $dir $raw $options $texts: $(wc -l < "$work/new.out") lines, $(wc -l < "$work/new.err") on stderr, status $newStatus"
      fi
    done
  done
done
echo "$runs runs, $differ differ"
[ "$differ" = 0 ]
