#!/usr/bin/env bash
# scripts/tour-check.sh, which the package build and its autopkgtest rely
# on, against the faults it is there for: the build's program passes; with
# an article missing from its data (the program still ends with status 0)
# it fails on the failure line; a program that prints the tour's output but
# takes no shots fails on the missing shot.
# Usage: tour-check-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1 build=$2
check=$src/scripts/tour-check.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "tour-check-test: $*" >&2; exit 1; }

bash "$check" "$build/zorna" "$tmp/good" >/dev/null || fail "the build's program does not pass"

mkdir -p "$tmp/progdir"
cp -r "$build/data" "$tmp/progdir/"
rm "$tmp/progdir/data/articles/intro.txt"
if bash "$check" "$build/zorna" "$tmp/broken" --progdir "$tmp/progdir" 2>"$tmp/broken.err"; then
  fail "a run without data/articles/intro.txt passes"
fi
grep -q "can't open file PROGDIR:data/articles/intro.txt" "$tmp/broken.err" || fail "$(cat "$tmp/broken.err")"

# A stand-in that says what the tour says, and writes only the trace.
cat >"$tmp/no-shots" <<STUB
#!/bin/sh
cat "$src/scripts/tour.out"
while [ \$# -gt 0 ]; do [ "\$1" = --trace ] && printf 'present\nmusic start\nexit status=0 tick=1\n' >"\$2"; shift; done
STUB
chmod +x "$tmp/no-shots"
if bash "$check" "$tmp/no-shots" "$tmp/stub" 2>"$tmp/stub.err"; then fail "a run without shots passes"; fi
grep -q "no shot logo.png" "$tmp/stub.err" || fail "$(cat "$tmp/stub.err")"
echo "tour-check-test: the tour check passes the build and fails a missing article and missing shots"
