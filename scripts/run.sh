#!/usr/bin/env bash
# Starts the magazine from the build tree.
set -euo pipefail
build=${1:-build}
exec "$build/zorna"
