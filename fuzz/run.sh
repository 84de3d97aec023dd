#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each, from its seed
# corpus under fuzz/corpus/ (and, for the module renderer, the build's
# generated modules), as many at once as there are cores. New inputs go to
# BUILD/fuzz/corpus/NAME; a crash or leak leaves its input in BUILD/fuzz/
# and fails the run.
#   fuzz/run.sh BUILD SECONDS [TARGET...]
set -euo pipefail
build="$(cd "$1" && pwd)"
seconds=$2
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(script typeset pictures module)

fuzz_one() {
  local t=$1 work="$build/fuzz/corpus/$1"
  local seeds=("$here/corpus/$t") options=()
  mkdir -p "$work"
  if [ "$t" = module ] && [ -d "$build/data/music" ]; then seeds+=("$build/data/music"); fi
  [ -f "$here/$t.dict" ] && options+=("-dict=$here/$t.dict")
  # Articles run to many strips only when inputs may grow long.
  [ "$t" = typeset ] && options+=(-max_len=16384)
  # A long article makes a few hundred textures: a generous time per input.
  (cd "$build/fuzz" && ./fuzz_"$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz/$t-" "${options[@]}" "$work" "${seeds[@]}" \
    >"$build/fuzz/$t.log" 2>&1)
}

cores=$(nproc)
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$cores" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$t" &
  running=$((running + 1))
done
wait || true

status=0
for t in "${targets[@]}"; do
  log="$build/fuzz/$t.log"
  echo "== fuzz_$t (${seconds} s)"
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$log" || true
  grep -E 'DONE.*cov:' "$log" | tail -1 || true
  # A crash, leak, time-out or memory blow-up ends the target before DONE
  # (a slow input only gets a slow-unit- file and does not count).
  if grep -qE '^==[0-9]+==ERROR|^SUMMARY: ' "$log" || ! grep -q 'DONE' "$log"; then
    status=1
    tail -40 "$log"
  fi
done
exit $status
