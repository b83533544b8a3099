#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: drawings of 100k, 1M and
# 10M elements (takes a few minutes and about 3 GB of memory). Arguments go
# to the benchmark program, e.g. --benchmark_filter=ReDraw or --smoke.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDRAFTWRIGHT_TESTS=OFF
cmake --build build-bench -j "$(nproc)" --target draftwright_bench
build-bench/draftwright_bench "$@"
