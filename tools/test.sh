#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: a release build and a
# sanitizer (address + undefined behaviour) build, both through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)

run_suite() {  # build-dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600)
}

run_suite build/release -DCMAKE_BUILD_TYPE=Release
ASAN_OPTIONS=detect_leaks=0 run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVYX_SANITIZE=ON -DVYX_BENCH=OFF
