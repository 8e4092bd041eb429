#!/usr/bin/env bash
# Installs what building and running need, builds the program alone, and starts it on the current
# display. The program runs in the directory this command was started from, and saves its pictures there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Asked first: without a display there is nothing to install or build for.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "eclipsetiming needs a graphical display: run this from a desktop session (or set DISPLAY)." >&2
  exit 1
fi
bash "$root/scripts/install-deps.sh" run
# The tests and benchmarks are left out here: they need packages of their own (scripts/test.sh).
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECLIPSE_BUILD_TESTS=OFF \
  -DECLIPSE_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target eclipsetiming
exec "$root/build/simulation/eclipsetiming"
