#!/usr/bin/env bash
# The program on a real X server without a window manager: its borderless window covers the screen, is
# titled with the program name and white, its first question appears, and Escape there ends the program
# with exit status 0.
program=$1
source "$(dirname "$0")/xvfb_run.sh"

start_program "$program"
window=$(wait_for_window '^eclipsetiming$')
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
grep -q 'Position: 0,0' <<<"$geometry"
grep -q 'Geometry: 1600x1024' <<<"$geometry"
pixel=$(screen_pixel 3 1020)
[[ "$pixel" =~ ^(srgb\(255,255,255\)|white|gray\(255\))$ ]] || fail "pixel (3, 1020) is $pixel"

xdotool mousemove 800 300
dialog=
for _ in $(seq 100); do
  dialog=$(xdotool search --onlyvisible --name '^Eingabe$' 2>/dev/null | head -n1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "the first question did not appear"
xdotool windowfocus "$dialog"
xdotool key Escape
expect_exit_zero Escape
echo "window smoke test passed"
