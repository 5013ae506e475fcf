#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: a release build and a
# sanitizer (address, leak and undefined behaviour) build, both with
# warnings as errors. The release run takes the tests through CTest in
# random order, each case in a process of its own, and then runs each test
# program once more with its cases shuffled in one process, so that no test
# leans on what another left behind. The sanitizer build runs the shuffled
# programs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
# Leaks inside outside libraries (SDL, X11, ...) are theirs; ours are not.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"

build() {  # build-dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DVYX_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

run_ctest() {  # build-dir, extra ctest args...
  local dir=$1; shift
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600 "$@")
}

# CTest starts each case in a process of its own; this runs every program's
# cases one after another in a single process, in a random order. The
# programs run side by side, as many at once as CTest runs cases, the
# largest first.
run_shuffled() {  # build-dir
  local tests=$PWD/$1/tests seed=$((RANDOM + 1))
  echo "Each test program shuffled with --gtest_random_seed=$seed"
  (cd "$tests" && find . -maxdepth 1 -type f -name 'tests_*' -executable -printf '%s %f\n' | sort -rn |
    cut -d' ' -f2 | xargs -P "$jobs" -I{} env VYX_TEST_TMP="$tests/../test-tmp" \
    timeout 1800 ./{} --gtest_shuffle --gtest_random_seed=$seed --gtest_brief=1)
}

build build/release -DCMAKE_BUILD_TYPE=Release
run_ctest build/release --schedule-random
run_shuffled build/release
# Under the sanitizers a program's start is dear: each program runs its
# cases in one process.
build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVYX_SANITIZE=ON -DVYX_BENCH=OFF
run_shuffled build/sanitize
