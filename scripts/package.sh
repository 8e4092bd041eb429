#!/usr/bin/env bash
# Installs what is missing, builds eclipsetiming, and makes its Debian package in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
cpack -G DEB
