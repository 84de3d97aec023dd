#!/usr/bin/env bash
# CI for the Debian package: builds it (make deb), runs lintian on the
# source and binary packages (any error or warning fails), checks the files it holds, unpacks it into a temporary
# root and runs that copy of the program headless through the tour, finding
# its data by itself, with shots and trace equal to the package build
# tree's, then validates its desktop entry, metainfo and manual page.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-deb

ZORNA_DEPS=deb bash scripts/deps.sh
make deb JOBS="${JOBS:-$(nproc)}"

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=$out/zorna_${version}_${arch}.deb
obj=$out/zorna-$version/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "ci-deb: $*" >&2; exit 1; }

echo "== lintian"
# Informational and pedantic tags are shown, not failed on.
lintian --fail-on error,warning --display-info --pedantic \
  "$out/zorna_${version}.dsc" "$out/zorna_${version}_${arch}.changes"

echo "== contents"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$tmp/contents"
expected=(
  /usr/games/zorna
  /usr/share/applications/zorna.desktop
  /usr/share/metainfo/org.example.zorna.metainfo.xml
  /usr/share/man/man6/zorna.6.gz
  /usr/share/icons/hicolor/scalable/apps/zorna.svg
  /usr/share/doc/zorna/copyright
  /usr/share/doc/zorna/changelog.gz
)
for size in 32 48 64 128 256; do expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/zorna.png"); done
# Every data file the build generated.
while IFS= read -r f; do expected+=("/usr/share/games/zorna/data/$f"); done < <(cd "$obj/data" && find . -type f | sed 's|^\./||' | sort)
for f in "${expected[@]}"; do grep -qxF "$f" "$tmp/contents" || fail "the package lacks $f"; done
if grep -v -e '^/usr/games/' -e '^/usr/share/' -e '^/$' -e '^/usr/$' "$tmp/contents"; then fail "files outside /usr/games and /usr/share"; fi
echo "${#expected[@]} expected files present"

echo "== the unpacked program"
dpkg-deb -x "$deb" "$tmp/root"
diff -r "$obj/data" "$tmp/root/usr/share/games/zorna/data" || fail "the installed data differ from the build's"
mkdir -p "$tmp/installed" "$tmp/built"
# No --progdir: the unpacked program must find ../share/games/zorna itself.
(cd "$tmp" && env -u ZORNA_FAULT "$tmp/root/usr/games/zorna" --headless --script "$root/scripts/tour.txt" \
   --shots "$tmp/installed" --trace "$tmp/installed.trace" >"$tmp/installed.out") || fail "the unpacked program failed: $(cat "$tmp/installed.out")"
! grep -q "can't open file" "$tmp/installed.out" || fail "the unpacked program did not find its data: $(cat "$tmp/installed.out")"
(cd "$tmp" && env -u ZORNA_FAULT "$obj/zorna" --headless --script "$root/scripts/tour.txt" \
   --shots "$tmp/built" --trace "$tmp/built.trace" >/dev/null)
shots=$(ls "$tmp/built" | wc -l)
[ "$shots" -gt 0 ] || fail "the tour wrote no shots"
diff -r "$tmp/built" "$tmp/installed" || fail "the unpacked program's shots differ from the build tree's"
cmp "$tmp/built.trace" "$tmp/installed.trace" || fail "the unpacked program's trace differs from the build tree's"
echo "$shots shots and the trace equal the build tree's"

echo "== validators"
share=$tmp/root/usr/share
bash tests/packaging/validate.sh man "$share/man/man6/zorna.6.gz"
bash tests/packaging/validate.sh desktop "$share/applications/zorna.desktop"
bash tests/packaging/validate.sh metainfo "$share/metainfo/org.example.zorna.metainfo.xml"
# The metainfo with the desktop entry and icons it names, as installed.
appstreamcli validate-tree --no-net --pedantic "$tmp/root"
echo "ci-deb: passed"
