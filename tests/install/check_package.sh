#!/usr/bin/env bash
# Builds the Debian package from the build folder $1 into a temporary folder and checks its
# control data (name, version, the dependencies on the Qt 6 runtime and the Japanese font) and
# its contents.
set -euo pipefail
build="$1"
for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (it comes with dpkg-dev, which scripts/setup installs)"
    exit 77
  fi
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack failed"; }
deb="$(ls "$out"/trovel_*.deb)"
[ "$(basename "$deb")" = "trovel_2.10.0_$(dpkg --print-architecture).deb" ] || fail "package file $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = trovel ] || fail "Package: $(field Package)"
[ "$(field Version)" = 2.10.0 ] || fail "Version: $(field Version)"
depends="$(field Depends)"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libqt6multimedia6 libc6 fonts-ipafont-gothic qt6-qpa-plugins; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done

contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for path in ./usr/bin/trovel ./usr/bin/trovel-cli ./usr/share/applications/trovel.desktop \
  ./usr/share/icons/hicolor/16x16/apps/trovel.png ./usr/share/icons/hicolor/256x256/apps/trovel.png \
  ./usr/share/man/man1/trovel.1.gz ./usr/share/man/man1/trovel-cli.1.gz; do
  grep -qx -- "$path" <<<"$contents" || fail "the package lacks $path"
done
grep -q '^\./usr/share/metainfo/.*\.metainfo\.xml$' <<<"$contents" || fail "the package lacks the metadata"
# Nothing of the tests, benchmarks or build tools goes into it.
! grep -Eq 'test|bench|write_icons|\.a$|/include/' <<<"$contents" || fail "stray files: $(grep -E 'test|bench|write_icons' <<<"$contents")"
echo "package $(basename "$deb") is complete: Depends: $depends"
