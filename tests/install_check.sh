#!/usr/bin/env bash
# Installs the build into a scratch prefix, checks that the program and its help page are in their places,
# and runs the whole-program test on the installed copy.
set -euo pipefail
build=$1
program_test=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/eclipsetiming" ] || { echo "no executable in $prefix/bin"; exit 1; }
[ -f "$prefix/share/eclipsetiming/eclipsetiming.txt" ] || { echo "no help page in share/eclipsetiming"; exit 1; }
"$program_test" "$prefix/bin/eclipsetiming"
