#!/usr/bin/env bash
# Renders the README's screenshots headless into docs/img/.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/docs/img"
mkdir -p "$out"
"$build/zorna" --headless --script "$root/scripts/screenshots.txt" --shots "$out" >/dev/null
echo "screenshots: $(ls "$out" | wc -l) files in docs/img/"
