#!/usr/bin/env bash
# Runs every test of a build directory (ctest), then names each test that
# was skipped with the reason it gave, which ctest's own summary leaves out.
# Usage: scripts/test.sh BUILD_DIR JOBS [CTEST_ARGS...]
set -uo pipefail
build=$1
jobs=$2
shift 2
cd "$build" || exit 2
ctest -j "$jobs" --output-on-failure --timeout 600 "$@"
status=$?

# Each test's output in the log: "N/M Test: NAME", then the output, where a
# skipped test's reason follows its "FILE:LINE: Skipped" line, then the
# skip verdict.
log=Testing/Temporary/LastTest.log
if [ -f "$log" ]; then
  awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $3; reason = ""; in_reason = 0; next }
    in_reason && /^\[  SKIPPED \]/ { in_reason = 0 }
    in_reason { reason = reason (reason == "" ? "" : " ") $0 }
    /: Skipped$/ { in_reason = 1 }
    /^Skip regular expression found in output/ {
      skipped[++n] = name ": " (reason == "" ? "(no reason given)" : reason)
    }
    END {
      if (n == 0) exit
      printf "\n%d test%s skipped:\n", n, n == 1 ? " was" : "s were"
      for (k = 1; k <= n; ++k) print "  " skipped[k]
    }' "$log"
fi
exit $status
