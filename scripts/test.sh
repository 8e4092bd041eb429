#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (offscreen and under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
ctest --output-on-failure -j2 --timeout 600
