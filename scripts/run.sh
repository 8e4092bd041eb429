#!/usr/bin/env bash
# Installs what is missing, builds, and starts eclipsetiming on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "eclipsetiming needs a graphical display: run this from a desktop session (or set DISPLAY)." >&2
  exit 1
fi
exec build/simulation/eclipsetiming
