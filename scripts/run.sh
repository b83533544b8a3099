#!/usr/bin/env bash
# Sets up, builds and starts Draftwright. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAFTWRIGHT_TESTS=OFF -DDRAFTWRIGHT_BENCH=OFF
cmake --build build --target draftwright
exec build/draftwright "$@"
