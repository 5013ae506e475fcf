#!/usr/bin/env bash
# Sets up, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"
if [ -x build/release/app/vyxboard ]; then
  exec build/release/app/vyxboard "$@"
fi
echo "Built the libraries, tools and tests; the application itself is not there yet."
