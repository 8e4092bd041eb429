#!/usr/bin/env bash
# Installs what is missing, builds, and starts eclipsetiming on the current display. The program runs in
# the directory this command was started from, and saves its pictures there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "eclipsetiming needs a graphical display: run this from a desktop session (or set DISPLAY)." >&2
  exit 1
fi
exec "$root/build/simulation/eclipsetiming"
