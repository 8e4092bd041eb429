#!/usr/bin/env bash
# The built program asked from a terminal without any display: --help and --version answer on standard
# output with status 0, an unknown argument gives one line on standard error and status 2. Without a
# display Qt would abort the program, so these answers show that no window was ever started.
set -euo pipefail
program=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*"; for f in out err; do echo "--- std$f:"; cat "$scratch/$f"; done; exit 1; }

# Runs the program in a bare environment (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM); sets $status.
ask() {
  status=0
  (cd "$scratch" && env -i PATH=/usr/bin:/bin timeout 20 "$program" "$@") >"$scratch/out" 2>"$scratch/err" || status=$?
}

ask --version
[ "$status" -eq 0 ] || fail "--version: status $status"
[ "$(cat "$scratch/out")" = "eclipsetiming $version" ] || fail "--version printed something else"
[ ! -s "$scratch/err" ] || fail "--version wrote to standard error"

ask --help
[ "$status" -eq 0 ] || fail "--help: status $status"
head -n1 "$scratch/out" | grep -qx 'Usage: eclipsetiming \[--help | --version\]' || fail "--help: no usage line"
grep -q 'Ctrl+C' "$scratch/out" || fail "--help names no keys"
grep -q 'eclipsetiming01.bmp' "$scratch/out" || fail "--help does not say where pictures go"
[ ! -s "$scratch/err" ] || fail "--help wrote to standard error"

for argument in -h --bogus picture.bmp; do
  ask "$argument"
  [ "$status" -eq 2 ] || fail "$argument: status $status"
  [ ! -s "$scratch/out" ] || fail "$argument wrote to standard output"
  [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "$argument: not one line on standard error"
  grep -qF "unknown argument '$argument'" "$scratch/err" || fail "$argument is not named"
done

# Nothing to answer: the program goes on to need a display, and says so instead of aborting.
ask
[ "$status" -eq 1 ] || fail "without arguments and display: status $status"
grep -q 'needs a graphical display' "$scratch/err" || fail "without arguments: no word about the display"

# A full disk behind --help is no success.
status=0
env -i PATH=/usr/bin:/bin "$program" --help >/dev/full 2>/dev/null || status=$?
[ "$status" -ne 0 ] || fail "--help into a full disk reported success"
echo "command line test passed"
