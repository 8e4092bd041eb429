# Sourced by the shell tests that need no X server: stops at the first failing command, gives $scratch
# (an empty directory, removed on exit) and fail.
set -euo pipefail

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
