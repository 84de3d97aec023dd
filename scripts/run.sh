#!/usr/bin/env bash
# Starts the magazine from the build tree. Without a display it runs the
# headless tour (scripts/tour.txt) instead and says where its shots went.
set -euo pipefail
build=${1:-build}
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/zorna"
fi
shots="$build/tour"
mkdir -p "$shots"
echo "run.sh: no display; running the headless tour instead"
status=0
"$build/zorna" --headless --script "$(dirname "$0")/tour.txt" --shots "$shots" || status=$?
echo "run.sh: the tour's shots are in $shots/"
exit $status
