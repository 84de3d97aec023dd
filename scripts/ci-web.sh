#!/usr/bin/env bash
# CI's web step, on its own (it runs beside the other suites): the browser
# build (make web: Emscripten, libopenmpt from Debian's source), the native
# runner's shots and trace to compare with, and the browser tests in
# headless chromium against the local server. Everything stays in
# WEB_BUILD (default build-web); a second run there reuses the compiled
# libopenmpt.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p "${WEB_BUILD:-build-web}"
out=$(cd "${WEB_BUILD:-build-web}" && pwd)
# A port nothing else on this machine uses (WEB_PORT chooses one): a fixed
# one may be taken, or served by another build.
port=${WEB_PORT:-$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')}
jobs=${JOBS:-$(nproc)}
start=$(date +%s)

JOBS=$jobs bash scripts/web-build.sh "$out"
echo "ci-web: built in $(( $(date +%s) - start )) s"

# The native runner of the same sources: the frames and the trace the
# browser's are compared with.
native=$out/work/native
cmake --build "$native" -j "$jobs" --target zorna
ref=$out/work/reference
rm -rf "$ref" && mkdir -p "$ref"
# pixels.txt ends with the magazine waiting for input: status 3.
status=0
"$native/zorna" --progdir "$native" --headless --script tests/web/pixels.txt --shots "$ref" >/dev/null || status=$?
[ "$status" -eq 3 ] || { echo "ci-web: the native run of pixels.txt ended with $status" >&2; exit 1; }
# The frames the page's addresses lead to: addresses.txt reaches the
# intro article; each section's key and shot follow it, for the scene list
# its third article and the way back too.
for section in "scene 0x21" "coding 0x33" "options 0x18"; do
  set -- $section
  {
    cat tests/web/addresses.txt
    printf 'key %s\nwait 150\nshot %s\n' "$2" "$1"
    [ "$1" != scene ] || printf 'key 0x4d\nwait 20\nkey 0x4d\nwait 20\nkey 0x44\nwait 200\nshot scene-3\nkey 0x45\nwait 150\nshot scene-back\n'
  } >"$ref/address-$1.txt"
  status=0
  "$native/zorna" --progdir "$native" --headless --script "$ref/address-$1.txt" --shots "$ref" >/dev/null || status=$?
  [ "$status" -eq 3 ] || { echo "ci-web: the native run of address-$1.txt ended with $status" >&2; exit 1; }
done
"$native/zorna" --progdir "$native" --headless --script tests/web/replay.txt --trace "$ref/replay-trace.txt" >/dev/null
"$native/zorna" --progdir "$native" --headless --script tests/web/headless.txt --trace "$ref/headless-trace.txt" \
  --audio-out "$ref/headless.wav" >/dev/null

(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

bash scripts/web-serve.sh "$out" "$port" >"$out/work/serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.2
done

(cd tests/web && ZORNA_WEB_URL="http://127.0.0.1:$port/" ZORNA_WEB_SITE="$out" ZORNA_WEB_SHOTS="$ref" \
  ZORNA_WEB_TRACE="$ref/replay-trace.txt" node --test)
echo "ci-web: done in $(( $(date +%s) - start )) s"
