#!/bin/bash
# The desktop program's CPU while an article scrolls for 10 s on a virtual
# X server: the main thread's and the whole process's share of one core,
# read from /proc/PID/task/*/stat.
#
#   bench/desktop_cpu.sh [BUILD_DIR [PROGDIR]]   (needs ZORNA_DEPS=xvfb scripts/deps.sh)
set -euo pipefail
build=${1:-build}
progdir=${2:-$build}
bin=$build/zorna
[ -x "$bin" ] || { echo "no $bin: run make build first" >&2; exit 2; }
. "$(dirname "$0")/xvfb.sh"

# Window mode at scale 1, the intro into its article, then the arrow keys
# held: down for 7 s, up for 7 s.
cat >"$work/script.txt" <<'SCRIPT'
cycle 0 1
char 13
wait 650
press 0x4d
wait 350
release 0x4d
press 0x4c
wait 350
release 0x4c
wait 50
key 0x10
SCRIPT

DISPLAY=$display SDL_AUDIODRIVER=dummy "$bin" --progdir "$progdir" --scale 1 --script "$work/script.txt" \
  >"$work/out.txt" 2>&1 &
zorna=$!

ticks() {  # utime + stime of the main thread, and of all threads
  local main all=0 f
  main=$(awk '{print $14 + $15}' "/proc/$zorna/task/$zorna/stat")
  for f in /proc/"$zorna"/task/*/stat; do all=$((all + $(awk '{print $14 + $15}' "$f" 2>/dev/null || echo 0))); done
  echo "$main $all"
}

sleep 15.5  # start, options window, intro (13 s), scrolling under way
read -r main0 all0 < <(ticks)
t0=$(date +%s.%N)
sleep 10
read -r main1 all1 < <(ticks)
t1=$(date +%s.%N)
hz=$(getconf CLK_TCK)
awk -v m="$((main1 - main0))" -v a="$((all1 - all0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
  'BEGIN { s = t1 - t0; printf "main thread %.1f %% of a core, process %.1f %% (%.1f s)\n",
           100 * m / hz / s, 100 * a / hz / s, s }'
