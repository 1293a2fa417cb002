#!/usr/bin/env bash
# Installs the build folder $1 into a temporary DESTDIR under the prefix /usr and checks what
# lands there: the programs, the launcher, the icons, the AppStream metadata and the manual
# pages, the launcher and the metadata through their validators.
set -euo pipefail
build="$1"
for tool in desktop-file-validate appstreamcli groff; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/setup installs desktop-file-utils, appstream and groff-base)"
    exit 77
  fi
done
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
root="$dest/usr"
fail() { echo "FAIL: $*"; exit 1; }

for program in trovel trovel-cli; do
  [ -x "$root/bin/$program" ] || fail "bin/$program is missing"
  version="$("$root/bin/$program" --version)"
  [ "$version" = "$program 2.10" ] || fail "$program --version says '$version'"
done

desktop="$root/share/applications/trovel.desktop"
[ -f "$desktop" ] || fail "the launcher is missing"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the launcher"
grep -qx 'Exec=trovel %F' "$desktop" || fail "the launcher does not start 'trovel %F'"
grep -qx 'Categories=Network;FileTools;' "$desktop" || fail "the launcher's categories"
grep -q '^Name\[ja\]=' "$desktop" && grep -q '^Comment\[ja\]=' "$desktop" || fail "no Japanese name or comment"
icon="$(sed -n 's/^Icon=//p' "$desktop")"

for size in 16 32 48 64 128 256; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$png" ] || fail "the ${size}px icon is missing"
  # The PNG signature, then the width and height of the IHDR chunk, big-endian.
  [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
  [ $(((w1 << 24) + (w2 << 16) + (w3 << 8) + w4)) -eq "$size" ] || fail "$png is not $size pixels wide"
  [ $(((h1 << 24) + (h2 << 16) + (h3 << 8) + h4)) -eq "$size" ] || fail "$png is not $size pixels high"
done

metainfo="$(ls "$root"/share/metainfo/*.metainfo.xml)"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused the metadata"
grep -q '<launchable type="desktop-id">trovel.desktop</launchable>' "$metainfo" || fail "the metadata names no launcher"

for page in trovel trovel-cli; do
  man="$root/share/man/man1/$page.1.gz"
  [ -f "$man" ] || fail "the manual page $page(1) is missing"
  warnings="$(gzip -dc "$man" | groff -K utf8 -man -Tutf8 -ww -z 2>&1)"
  [ -z "$warnings" ] || fail "groff warns about $page(1): $warnings"
  gzip -dc "$man" | grep -q "^\.TH $(echo "$page" | tr a-z A-Z | sed 's/-/\\\\-/g') 1" || fail "$page(1) has no title line"
done
echo "installed tree is complete"
