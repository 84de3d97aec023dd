#!/usr/bin/env bash
# The browser build's figures (docs/performance.md), in one run:
#   - the renderer's view frame, native and in WebAssembly under node, the
#     same benchmark (bench/bench_renderer.cpp, Google Benchmark) side by side;
#   - the time the page takes to show the options window from the local
#     server (median of 5 first visits in headless chromium), and over an
#     emulated 10 Mbit/s link with 100 ms of latency, with the bytes sent;
#   - the bundle's size, as the gzip and brotli copies make web-serve sends.
# Run after `make web` (it builds what it needs beside it).
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p "${WEB_BUILD:-build-web}"
out=$(cd "${WEB_BUILD:-build-web}" && pwd)
port=${WEB_PORT:-8643}
jobs=${JOBS:-$(nproc)}
work=$out/work
[ -f "$out/zorna.wasm" ] || JOBS=$jobs bash scripts/web-build.sh "$out"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Google Benchmark for WebAssembly from Debian's source; the native one is
# Debian's libbenchmark-dev.
bash scripts/debian-source.sh "$work" benchmark
emcmake cmake -S web -B "$work/wasm" -DZORNA_BENCHMARK_SOURCE="$work/benchmark" >/dev/null
cmake --build "$work/wasm" -j "$jobs" --target bench_renderer >/dev/null
cmake -S . -B "$work/bench-native" -DCMAKE_BUILD_TYPE=Release -DZORNA_TESTS=OFF -DZORNA_BENCH=ON >/dev/null
cmake --build "$work/bench-native" -j "$jobs" --target bench_renderer >/dev/null

args=(--benchmark_filter='^View' --benchmark_min_time=1 --benchmark_format=json)
best() { python3 -c "import json,sys; print(round(json.load(sys.stdin)['benchmarks'][0]['best_ns']/1000, 1))"; }
native=$("$work/bench-native/bench/bench_renderer" "${args[@]}" 2>/dev/null | best)
# node 18 and later has fetch, which this Emscripten would use for a file path.
wasm=$(cd "$work/wasm/bench" && node --no-experimental-fetch bench_renderer.js "${args[@]}" 2>/dev/null | best)
echo "view frame, fastest: native $native us, WebAssembly $wasm us, ratio $(python3 -c "print(round($wasm/$native, 2))")"

(cd tests/web && { [ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error; })
bash scripts/web-serve.sh "$out" "$port" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
sleep 1
echo "load to the options window: $(cd tests/web && node load_time.js "http://127.0.0.1:$port/index.html" 5)"
echo "the same over 10 Mbit/s, 100 ms: $(cd tests/web && node load_time.js "http://127.0.0.1:$port/index.html" 5 --slow)"

# The copies make web-serve sends (the build makes them: scripts/web-site.sh).
for enc in gz br; do
  total=0
  for f in index.html zorna.js zorna.wasm zorna.data; do
    [ -f "$out/$f.$enc" ] || continue
    size=$(wc -c <"$out/$f.$enc")
    total=$((total + size))
    echo "  $f: $(wc -c <"$out/$f") bytes, $enc $size"
  done
  echo "bundle, $enc: $total bytes ($(python3 -c "print(round($total/1048576, 2))") MiB)"
done
