#!/usr/bin/env bash
# Installs what is missing, builds eclipsetiming, and makes its Debian package in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run package
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECLIPSE_BUILD_TESTS=OFF -DECLIPSE_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"
cd build
cpack -G DEB
