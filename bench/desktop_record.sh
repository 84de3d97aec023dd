#!/bin/bash
# Recording on the desktop, on a virtual X server, in window mode at scale 1:
#  1. the tour (scripts/tour.txt) recorded with --video-out to the lossless
#     .mkv on two cores (taskset -c 0,1): how many frames were late;
#  2. a Pause recording of RECORD_SECONDS (default 30) during the intro, on
#     every core: the program's resident memory and threads before it, at
#     most while it runs, and once it has stopped.
#
#   bench/desktop_record.sh [BUILD_DIR [PROGDIR]]   (needs ZORNA_DEPS="xvfb video" scripts/deps.sh)
set -euo pipefail
build=${1:-build}
progdir=${2:-$build}
bin=$build/zorna
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${RECORD_SECONDS:-30}
[ -x "$bin" ] || { echo "no $bin: run make build first" >&2; exit 2; }
. "$here/bench/xvfb.sh"
run() {  # run ARGS...: the program on the display, output in $work/out.txt and err.txt
  DISPLAY=$display SDL_AUDIODRIVER=dummy XDG_VIDEOS_DIR=$work "$@" --progdir "$progdir" --scale 1 \
    >"$work/out.txt" 2>"$work/err.txt" &
  zorna=$!
}

# 1. The tour in a window, recorded on two cores.
{ echo "cycle 0 1"; cat "$here/scripts/tour.txt"; } >"$work/tour.txt"
run taskset -c 0,1 "$bin" --script "$work/tour.txt" --video-out "$work/tour.mkv"
wait "$zorna" || true
zorna=
late=$(grep -o '[0-9]* of [0-9]* frames were late' "$work/err.txt" || true)
frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 \
  "$work/tour.mkv" 2>/dev/null || echo "?")
echo "tour recorded on two cores: ${late:-0 of $frames frames were late}"
rm -f "$work/tour.mkv"

# 2. A Pause recording during the intro.
rss() { awk '/^VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$zorna/status"; }
threads() { awk '/^Threads/ { print $2 }' "/proc/$zorna/status"; }
printf 'cycle 0 1\nchar 13\n' >"$work/intro.txt"
run "$bin" --script "$work/intro.txt"
sleep 4
window=$(DISPLAY=$display xdotool search --onlyvisible --name '^The Zorna #1$' | head -1)
before=$(rss) before_threads=$(threads)
DISPLAY=$display xdotool mousemove --window "$window" 60 100 key Pause
peak=0 peak_threads=0
end=$((SECONDS + seconds))
while [ $SECONDS -lt $end ]; do
  r=$(rss) t=$(threads)
  [ "$r" -gt "$peak" ] && peak=$r
  [ "$t" -gt "$peak_threads" ] && peak_threads=$t
  sleep 0.5
done
DISPLAY=$display xdotool mousemove --window "$window" 60 100 key Pause
for _ in $(seq 100); do grep -q 'recording stopped' "$work/err.txt" && break; sleep 0.1; done
sleep 2
after=$(rss) after_threads=$(threads)
late=$(grep -o '[0-9]* of [0-9]* frames were late' "$work/err.txt" || echo "no frame late")
echo "Pause recording of $seconds s: $before MB ($before_threads threads) before, at most $peak MB" \
  "($peak_threads threads) while it ran, $after MB ($after_threads threads) after; $late"
