# Sourced by the real-window tests: starts a private Xvfb screen of 1600 x 1024 with no window manager
# on a display number Xvfb chooses itself (so tests running side by side never meet), sets DISPLAY, and
# stops everything and removes the scratch directory on exit.
# Gives: $scratch (an empty directory), start_program, wait_for_window, screen_pixel, expect_exit_zero, fail.
set -euo pipefail

scratch=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in out err; do [ -s "$scratch/.program.$f" ] && { echo "--- program std$f:"; cat "$scratch/.program.$f"; }; done
  exit 1
}

Xvfb -displayfd 3 -screen 0 1600x1024x24 -nolisten tcp 3>"$scratch/.display" 2>"$scratch/.xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$scratch/.display" ] && break
  sleep 0.1
done
[ -s "$scratch/.display" ] || fail "Xvfb did not start: $(cat "$scratch/.xvfb.log")"
export DISPLAY=":$(head -n1 "$scratch/.display")"
rm -f "$scratch/.display" "$scratch/.xvfb.log"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$scratch/.runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# Runs the program in the background with the scratch directory as its current directory.
start_program() {
  (cd "$scratch" && exec "$@") >"$scratch/.program.out" 2>"$scratch/.program.err" &
  program_pid=$!
}

# Prints the id of the first visible window whose name matches.
wait_for_window() {
  local id
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no visible window named $1" >&2
  return 1
}

# The colour of one screen pixel as ImageMagick names it, e.g. srgb(255,255,255).
screen_pixel() {
  import -window root "$scratch/.screen.png"
  convert "$scratch/.screen.png" -format "%[pixel:p{$1,$2}]" info:
}

# The program must end by itself within 20 s with exit status 0; $1 says what should have ended it.
expect_exit_zero() {
  for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$program_pid" 2>/dev/null && fail "$1 did not end the program"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=
  [ "$status" -eq 0 ] || fail "$1 ended the program with status $status"
}
