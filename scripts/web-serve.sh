#!/usr/bin/env bash
# Serves the browser build (make web) on 127.0.0.1: any static web server
# will do; this is python3's.
set -euo pipefail
dir=${1:-build-web}
port=${2:-8642}
[ -f "$dir/index.html" ] || { echo "web-serve: no $dir/index.html; run 'make web' first" >&2; exit 1; }
echo "The Zorna #1: http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir"
