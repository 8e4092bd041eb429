#!/usr/bin/env bash
# Installs what is missing, then configures and builds eclipsetiming, its tests and benchmarks in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECLIPSE_BUILD_TESTS=ON -DECLIPSE_BUILD_BENCH=ON >/dev/null
cmake --build build -j"$(nproc)"
