#!/usr/bin/env bash
# The Debian packages on a minimal Debian 12: debootstraps bookworm
# (--variant=minbase) into DIR, then
#  - measures what `apt-get install ./zorna_*.deb ./zorna-data_*.deb` adds:
#    packages, download and disk; apt's figures with the Recommends it
#    takes by default, then the install without them, measured with du,
#    which fails above 40 MB;
#  - runs the installed program through the tour (scripts/tour-check.sh),
#    and checks that without zorna-recorder --video-out ends at start with
#    status 2 and one line naming it, and --help says so;
#  - installs zorna-recorder (and ffmpeg, whose ffprobe the tests read the
#    files with) and runs the test program's recording tests on the
#    installed program and data (ZORNA_TEST_PROGRAM, ZORNA_TEST_DATA).
# Needs root, debootstrap and the Debian mirror; without them it says why
# and exits 0, measuring nothing.
#
# Usage: deb-chroot.sh DIR DEBDIR VERSION ARCH [TEST_PROGRAM]
# (KEEP_CHROOT=1 keeps DIR/bookworm afterwards.)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$1 debs=$2 version=$3 arch=$4 tests=${5:-}
root=$dir/bookworm
limit_kb=$((40 * 1024))
mirror=http://deb.debian.org/debian

skip() { echo "deb-chroot: $*; the minimal install is not measured"; exit 0; }
fail() { echo "deb-chroot: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || skip "not root"
command -v debootstrap >/dev/null || skip "debootstrap is not installed"
command -v unshare >/dev/null || skip "unshare is not there"

# Runs a command in the chroot, with /proc mounted in a mount namespace of
# its own: the mount ends with the command, whatever happens.
in_root() {
  unshare --mount --propagation private -- sh -c \
    'r=$1; shift; mount -t proc proc "$r/proc" && exec chroot "$r" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
       HOME=/root LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"' sh "$root" "$@"
}
cleanup() {
  [ -z "${KEEP_CHROOT:-}" ] || return 0
  # Nothing may still be mounted in the tree that is removed.
  if [ -d "$root" ] && ! grep -qF " $root/" /proc/self/mounts; then rm -rf "$root"; fi
}
trap cleanup EXIT

KEEP_CHROOT= cleanup
mkdir -p "$dir"
echo "== debootstrap bookworm (minbase) into $root"
if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$dir/debootstrap.log" 2>&1; then
  tail -n 5 "$dir/debootstrap.log"
  skip "debootstrap failed (log: $dir/debootstrap.log)"
fi
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
in_root apt-get update -qq
in_root apt-get clean
# The disk in use, less what apt keeps of downloaded packages.
used_kb() { du -sxk --exclude=./var/cache/apt/archives "$root" | cut -f1; }
base_kb=$(used_kb)
echo "base: $((base_kb / 1024)) MB"

mkdir -p "$root/root/debs" "$root/root/tour"
cp "$debs/zorna_${version}_${arch}.deb" "$debs/zorna-data_${version}_all.deb" \
   "$debs/zorna-recorder_${version}_${arch}.deb" "$root/root/debs/"
cp "$here/tour-check.sh" "$here/tour.txt" "$here/tour.out" "$root/root/tour/"
program_debs=(./zorna_${version}_${arch}.deb ./zorna-data_${version}_all.deb)

# apt's own account of an install, without making it: packages, download,
# disk.
apt_figures() {
  in_root sh -c "cd /root/debs && apt-get install --assume-no $*" 2>&1 |
    grep -E 'newly installed|Need to get|additional disk space' | sed 's/^/  /' || true
}
# apt's default takes the dependencies' Recommends too; of those SDL's
# (libdecor's Cairo plugin, with GLib, Pango, ICU and fonts) make most of
# the size, and none is needed here: the program's windows are borderless.
echo "== apt-get install ${program_debs[*]} (apt's figures, with Recommends)"
apt_figures "${program_debs[*]}"
echo "== apt-get install --no-install-recommends ${program_debs[*]}"
in_root sh -c "cd /root/debs && apt-get install -y --no-install-recommends ${program_debs[*]}" \
  >"$dir/install.log" 2>&1 || { tail -n 20 "$dir/install.log"; fail "the install failed"; }
grep -E 'newly installed|Need to get|additional disk space' "$dir/install.log" | sed 's/^/  /'
in_root apt-get clean
added_kb=$(( $(used_kb) - base_kb ))
echo "deb-chroot: the install adds $((added_kb / 1024)) MB on disk ($added_kb kB; the goal: at most 40 MB)"
[ "$added_kb" -le "$limit_kb" ] || fail "the install takes more than 40 MB on disk"

echo "== the installed program"
in_root bash /root/tour/tour-check.sh /usr/games/zorna /root/tour/out
printf 'char 13\nwait 10\nclose\n' >"$root/root/short.txt"
status=0
in_root /usr/games/zorna --headless --script /root/short.txt --video-out /root/out.mkv \
  >"$dir/video.out" 2>"$dir/video.err" || status=$?
want="zorna: cannot write video file '/root/out.mkv': video recording needs the zorna-recorder package, which is not installed"
[ "$status" -eq 2 ] || fail "--video-out without zorna-recorder ended with status $status"
[ "$(cat "$dir/video.err")" = "$want" ] || fail "--video-out without zorna-recorder said: $(cat "$dir/video.err")"
[ ! -e "$root/root/out.mkv" ] || fail "--video-out without zorna-recorder made its file"
in_root /usr/games/zorna --help | grep -q 'needs the zorna-recorder package' || fail "--help names no zorna-recorder"
echo "without zorna-recorder: --video-out ends with status 2 and '$want'"

echo "== with zorna-recorder"
before_kb=$(used_kb)
in_root sh -c "cd /root/debs && apt-get install -y ./zorna-recorder_${version}_${arch}.deb" \
  >"$dir/recorder.log" 2>&1 || { tail -n 20 "$dir/recorder.log"; fail "installing zorna-recorder failed"; }
grep -E 'newly installed|Need to get|additional disk space' "$dir/recorder.log" | sed 's/^/  /'
in_root apt-get clean
echo "deb-chroot: zorna-recorder adds $(( ($(used_kb) - before_kb) / 1024 )) MB on disk more"
in_root apt-get install -y -qq ffmpeg >"$dir/ffmpeg.log" 2>&1 || { tail -n 20 "$dir/ffmpeg.log"; fail "installing ffmpeg failed"; }
if [ -n "$tests" ]; then
  cp "$tests" "$root/root/zorna_tests"
  in_root env ZORNA_TEST_PROGRAM=/usr/games/zorna ZORNA_TEST_DATA=/usr/share/games/zorna/data \
    /root/zorna_tests --gtest_filter='VideoOut.*:Volume.*' --gtest_brief=1
else
  echo "deb-chroot: no test program given; the recording tests do not run here"
fi
echo "deb-chroot: passed"
