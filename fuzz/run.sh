#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each, from its seed
# corpus under fuzz/corpus/ (and, for the module renderer, the build's
# generated modules). New inputs go to BUILD/fuzz/corpus/NAME; a crash
# leaves its input in BUILD/fuzz/ and fails the run.
#   fuzz/run.sh BUILD SECONDS [TARGET...]
set -euo pipefail
build="$(cd "$1" && pwd)"
seconds=$2
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(script typeset pictures module)

status=0
for t in "${targets[@]}"; do
  work="$build/fuzz/corpus/$t"
  mkdir -p "$work"
  seeds=("$here/corpus/$t")
  if [ "$t" = module ] && [ -d "$build/data/music" ]; then seeds+=("$build/data/music"); fi
  options=()
  [ -f "$here/$t.dict" ] && options+=("-dict=$here/$t.dict")
  # Articles run to many strips only when inputs may grow long.
  [ "$t" = typeset ] && options+=(-max_len=16384)
  echo "== fuzz_$t: ${seconds}s"
  # Leaks fail a run as well; the typesetter makes a few hundred textures
  # for a long input, hence the generous time per input.
  if ! (cd "$build/fuzz" && ASAN_OPTIONS=detect_leaks=1 ./fuzz_"$t" -max_total_time="$seconds" -timeout=30 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/fuzz/$t-" "${options[@]}" "$work" "${seeds[@]}" \
        2>"$build/fuzz/$t.log"); then
    status=1
    tail -40 "$build/fuzz/$t.log"
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$build/fuzz/$t.log" || true
  grep -E '(INITED|DONE).*cov:' "$build/fuzz/$t.log" | tail -1 || true
done
exit $status
