#!/usr/bin/env bash
# Sets up, builds and starts the program. Arguments are passed on to it:
# files named there open as documents.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target vyxboard -j "$(nproc)"
exec build/release/app/vyxboard "$@"
