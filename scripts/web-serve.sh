#!/usr/bin/env bash
# Serves the browser build (make web) on 127.0.0.1, with the compressed
# copies the build made (scripts/web-serve.py). Any static web server will
# do; the page needs no special headers.
set -euo pipefail
dir=${1:-build-web}
port=${2:-8642}
[ -f "$dir/index.html" ] || { echo "web-serve: no $dir/index.html; run 'make web' first" >&2; exit 1; }
exec python3 "$(dirname "$0")/web-serve.py" "$dir" "$port"
