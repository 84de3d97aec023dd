#!/usr/bin/env bash
# Runs a zorna program headless through the tour (scripts/tour.txt) and
# checks what it did: exit status 0; standard output line for line as
# scripts/tour.out (so any failure line, "can't open file ..." or another,
# fails it, as does a step left out); every shot the script takes, as a
# 640 x 480 PNG; a trace that presents frames, starts the music and ends
# with "exit status=0". The program itself ends a start-up failure with
# status 0, so its status alone says little.
#
# Usage: tour-check.sh PROGRAM OUTDIR [OPTION...]
# The run's shots go to OUTDIR/shots/, its trace to OUTDIR/trace.txt, its
# output to OUTDIR/stdout.txt and OUTDIR/stderr.txt; the options are passed
# to the program (--progdir DIR, for one). Exit status 1 on a failed check.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
out=$2
shift 2
script=$here/tour.txt
fail() { echo "tour-check: $program: $*" >&2; exit 1; }

rm -rf "$out/shots"
mkdir -p "$out/shots"
status=0
env -u ZORNA_FAULT "$program" --headless --script "$script" --shots "$out/shots" --trace "$out/trace.txt" "$@" \
  >"$out/stdout.txt" 2>"$out/stderr.txt" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$out/stderr.txt")"
if ! diff -u "$here/tour.out" "$out/stdout.txt" >"$out/stdout.diff"; then
  fail "its output is not the tour's:
$(cat "$out/stdout.diff")"
fi

# Each shot as a PNG of 640 x 480: the signature, then IHDR's width and
# height as 32-bit big-endian numbers.
shots=$(sed -n 's/^[[:space:]]*shot[[:space:]]\{1,\}\([^[:space:]#]*\).*/\1/p' "$script")
[ -n "$shots" ] || fail "the tour takes no shots"
for name in $shots; do
  file=$out/shots/$name.png
  [ -s "$file" ] || fail "no shot $name.png"
  header=$(od -An -tx1 -N24 "$file" | tr -d ' \n')
  [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$name.png is no PNG"
  [ "${header:32:16}" = 00000280000001e0 ] || fail "$name.png is not 640 x 480"
done

trace=$out/trace.txt
grep -q '^present ' "$trace" || fail "the trace presents no frame"
grep -q '^music start ' "$trace" || fail "the trace starts no music"
last=$(tail -n 1 "$trace")
[ "${last%% tick=*}" = "exit status=0" ] || fail "the trace ends with '$last', not the exit"
echo "tour-check: $program: the tour's output, $(echo "$shots" | wc -w) shots and the trace are right"
