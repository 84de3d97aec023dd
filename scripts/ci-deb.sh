#!/usr/bin/env bash
# CI for the Debian packages: builds them (make deb: zorna, zorna-data,
# zorna-recorder), runs lintian on the source and binary packages (any
# error or warning fails), checks the files each holds, unpacks them into
# temporary roots and runs that copy of the program headless through the
# tour, finding its data and its recording module by itself, with shots and
# trace equal to the package build tree's; checks that the installed
# documents' links resolve and validates the desktop entry, metainfo and
# manual page; runs the autopkgtests on this machine (autopkgtest's null
# runner installs the packages here, and this script removes them again
# when it installed them), then the test program's recording tests on the
# installed program; and, where the machine allows a chroot, measures the
# install on a minimal Debian 12 (scripts/deb-chroot.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-deb
jobs=${JOBS:-$(nproc)}

ZORNA_DEPS=deb bash scripts/deps.sh
make deb JOBS="$jobs"

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
program_deb=$out/zorna_${version}_${arch}.deb
data_deb=$out/zorna-data_${version}_all.deb
recorder_deb=$out/zorna-recorder_${version}_${arch}.deb
obj=$out/zorna-$version/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)
tmp=$(mktemp -d)
installed_before=$(dpkg-query -W -f='${Package} ${Status}\n' zorna zorna-data zorna-recorder 2>/dev/null |
                   awk '/ install ok installed$/ {print $1}' || true)
finish() {
  # The packages the null runner installed go again; those that were
  # there before stay.
  local remove=()
  for p in zorna-recorder zorna zorna-data; do
    if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" &&
       ! grep -qx "$p" <<<"$installed_before"; then remove+=("$p"); fi
  done
  [ ${#remove[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${remove[@]}" >/dev/null || true
  rm -rf "$tmp"
}
trap finish EXIT
fail() { echo "ci-deb: $*" >&2; exit 1; }

echo "== lintian"
# Informational and pedantic tags are shown, not failed on.
lintian --fail-on error,warning --display-info --pedantic \
  "$out/zorna_${version}.dsc" "$out/zorna_${version}_${arch}.changes"

echo "== contents"
# The files each package must hold, and the folders it may hold files in.
contents() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./|/|'; }
has() {
  local deb=$1 list
  list=$(contents "$deb")
  shift
  for f in "$@"; do grep -qxF "$f" <<<"$list" || fail "$(basename "$deb") lacks $f"; done
}
only_in() {
  local deb=$1
  shift
  local pattern
  pattern=$(printf -- '-e ^%s ' "$@")
  # Files and links, not the folders above them.
  # shellcheck disable=SC2086
  if contents "$deb" | grep -v -e '/$' $pattern; then
    fail "$(basename "$deb") holds files outside $*"
  fi
}
has "$program_deb" /usr/games/zorna /usr/share/applications/zorna.desktop \
  /usr/share/metainfo/org.example.zorna.metainfo.xml /usr/share/man/man6/zorna.6.gz \
  /usr/share/doc/zorna/copyright /usr/share/doc/zorna/changelog.gz /usr/share/doc/zorna/README.md
only_in "$program_deb" /usr/games/ /usr/share/applications/ /usr/share/metainfo/ /usr/share/man/ /usr/share/doc/zorna/
icons=(/usr/share/icons/hicolor/scalable/apps/zorna.svg)
for size in 32 48 64 128 256; do icons+=("/usr/share/icons/hicolor/${size}x${size}/apps/zorna.png"); done
data_files=()
while IFS= read -r f; do data_files+=("/usr/share/games/zorna/data/$f"); done < <(cd "$obj/data" && find . -type f | sed 's|^\./||' | sort)
docs=()
while IFS= read -r f; do docs+=("/usr/share/doc/zorna-data/$f"); done < <(git ls-files README.md docs)
has "$data_deb" "${icons[@]}" "${data_files[@]}" "${docs[@]}"
only_in "$data_deb" /usr/share/games/zorna/ /usr/share/icons/ /usr/share/doc/zorna-data/ /usr/share/lintian/overrides/zorna-data
has "$recorder_deb" /usr/lib/games/zorna/zorna-recorder.so /usr/share/doc/zorna-recorder/copyright
only_in "$recorder_deb" /usr/lib/ /usr/share/doc/zorna-recorder/
[ "$(dpkg-deb -f "$data_deb" Architecture)" = all ] || fail "zorna-data is not Architecture: all"
dpkg-deb -f "$program_deb" Suggests | grep -qw zorna-recorder || fail "zorna does not suggest zorna-recorder"
dpkg-deb -f "$program_deb" Depends | grep -qF "zorna-data (= $version)" || fail "zorna does not depend on zorna-data"
if dpkg-deb -f "$program_deb" Depends | grep -q 'libav\|libsw'; then fail "zorna depends on FFmpeg's libraries"; fi
echo "$((${#data_files[@]} + ${#docs[@]} + ${#icons[@]} + 10)) expected files present, none elsewhere"

echo "== the unpacked programs"
# Without the recorder first, then with it; no --progdir: the unpacked
# program must find ../share/games/zorna and ../lib/games/zorna itself.
dpkg-deb -x "$program_deb" "$tmp/root"
dpkg-deb -x "$data_deb" "$tmp/root"
diff -r "$obj/data" "$tmp/root/usr/share/games/zorna/data" || fail "the installed data differ from the build's"
bash scripts/tour-check.sh "$tmp/root/usr/games/zorna" "$tmp/installed"
bash scripts/tour-check.sh "$obj/zorna" "$tmp/built"
diff -r "$tmp/built/shots" "$tmp/installed/shots" || fail "the unpacked program's shots differ from the build tree's"
cmp "$tmp/built/trace.txt" "$tmp/installed/trace.txt" || fail "the unpacked program's trace differs from the build tree's"
echo "the unpacked program's shots and trace equal the build tree's"
printf 'char 13\nwait 10\nclose\n' >"$tmp/short.txt"
status=0
(cd "$tmp" && "$tmp/root/usr/games/zorna" --headless --script short.txt --video-out out.mkv >/dev/null 2>video.err) ||
  status=$?
[ "$status" -eq 2 ] && grep -q 'needs the zorna-recorder package' "$tmp/video.err" ||
  fail "without zorna-recorder, --video-out ended with status $status: $(cat "$tmp/video.err")"
dpkg-deb -x "$recorder_deb" "$tmp/root"
(cd "$tmp" && "$tmp/root/usr/games/zorna" --headless --script short.txt --video-out out.mkv >/dev/null) ||
  fail "with zorna-recorder, --video-out failed"
[ -s "$tmp/out.mkv" ] || fail "with zorna-recorder, --video-out wrote no file"
echo "--video-out: status 2 naming zorna-recorder without it, a file with it"

echo "== documents and validators"
bash tests/packaging/doc-links.sh "$tmp/root/usr/share/doc/zorna"
bash tests/packaging/doc-links.sh "$tmp/root/usr/share/doc/zorna-data"
share=$tmp/root/usr/share
bash tests/packaging/validate.sh man "$share/man/man6/zorna.6.gz"
bash tests/packaging/validate.sh desktop "$share/applications/zorna.desktop"
bash tests/packaging/validate.sh metainfo "$share/metainfo/org.example.zorna.metainfo.xml"
# The metainfo with the desktop entry and icons it names, as installed.
appstreamcli validate-tree --no-net --pedantic "$tmp/root"

echo "== autopkgtest"
# In the clean copy of the sources that the packages were built from.
(cd "$out/zorna-$version" && autopkgtest "$program_deb" "$data_deb" "$recorder_deb" ./ -- null) \
  >"$tmp/autopkgtest.log" 2>&1 || { tail -n 40 "$tmp/autopkgtest.log"; fail "autopkgtest failed"; }
sed -n '/@@@@ summary/,$p' "$tmp/autopkgtest.log"

echo "== the recording tests on the installed program"
# The test program, built apart from the other builds.
cmake -S . -B "$out/tests" -DZORNA_BENCH=OFF >/dev/null
cmake --build "$out/tests" -j "$jobs" --target zorna_tests >/dev/null
ZORNA_TEST_PROGRAM=/usr/games/zorna ZORNA_TEST_DATA=/usr/share/games/zorna/data \
  "$out/tests/tests/zorna_tests" --gtest_filter='VideoOut.*:Volume.*' --gtest_brief=1

echo "== a minimal Debian 12"
bash scripts/deb-chroot.sh "$out/chroot" "$out" "$version" "$arch" "$out/tests/tests/zorna_tests"
echo "ci-deb: passed"
