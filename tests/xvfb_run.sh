# Sourced by the real-window tests: starts a private Xvfb screen of 1600 x 1024 with no window manager
# on a free display number, sets DISPLAY, and stops the server and removes the scratch directory on exit.
# Gives: $scratch (an empty directory), wait_for_window NAME (prints the window id).
set -euo pipefail

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x1024x24 -nolisten tcp 3>"$scratch/.display" 2>"$scratch/.xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$scratch/.display" ] && break
  sleep 0.1
done
[ -s "$scratch/.display" ] || { echo "Xvfb did not start"; cat "$scratch/.xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/.display")"
rm -f "$scratch/.display" "$scratch/.xvfb.log"
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$scratch/.runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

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
