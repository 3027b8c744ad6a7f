#!/usr/bin/env bash
# Builds the release game and benchmarks, measures them against the design's bars and prints
# one table: measure | value | bar | result. Exits 1 when a measure misses its bar.
# Usage: tools/bench.sh [--skip-window] [--repetitions N] [--boot-runs N] [--frames N]
#        (BUILD=DIR picks the build folder, default build/bench; CP_JOBS the build jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build/bench}
tools/deps.sh libbenchmark-dev xvfb xauth time bc >&2
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCP_BUILD_TESTS=OFF -DCP_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"${CP_JOBS:-$(nproc)}" --target citypatrol citypatrol_bench >&2
exec python3 tools/bench_table.py --build "$build" "$@"
