#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang (address and
# undefined-behaviour sanitizers on) and runs each for a bounded time from
# the seed corpus that fuzz/make_seeds writes. A crash, a leak or an input
# that runs too long fails the run; the input is left in build-fuzz/corpus.
#   FUZZ_SECONDS  time per target (default 120)
#   FUZZ_TARGETS  the targets to run (default: all of fuzz/*_fuzz.cpp)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
seconds=${FUZZ_SECONDS:-120}
targets=${FUZZ_TARGETS:-$(cd fuzz && ls *_fuzz.cpp | sed 's/\.cpp$//')}
export QT_QPA_PLATFORM=offscreen
# Leaks are looked for after each input, where libFuzzer names the input
# that leaked, and once more at the end of a run, after the targets have let
# go of the last drawing and the store: what is still held then was lost.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DDRAFTWRIGHT_FUZZ=ON -DDRAFTWRIGHT_TESTS=OFF -DDRAFTWRIGHT_BENCH=OFF
cmake --build build-fuzz -j "$(nproc)"

corpus=build-fuzz/corpus
rm -rf "$corpus/seeds"
mkdir -p "$corpus/seeds"
build-fuzz/fuzz/make_seeds "$corpus/seeds"
# The DXF import starts from the test fixtures too: other programs' files.
cp tests/dxf/*.dxf "$corpus/seeds/dxf_import_fuzz/"
for target in $targets; do
  echo "== $target for $seconds seconds"
  mkdir -p "$corpus/$target" "$corpus/seeds/$target"
  build-fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$corpus/$target-" "$corpus/$target" "$corpus/seeds/$target"
done
