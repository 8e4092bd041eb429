#!/usr/bin/env bash
# The program on a real X server: its borderless window covers the screen, is titled with the program
# name and white, and its first question is seen on the screen in front of it. Without a window manager
# Escape there ends the program; under the window manager ECLIPSE_TEST_WM names, the dialog has a border
# but no title bar to hold close, minimise or maximise buttons or a window menu, and closing it through
# the window manager (Alt+F4) ends the program as Escape does. Either way with exit status 0.
program=$1
source "$(dirname "$0")/xvfb_run.sh"

start_program "$program"
window=$(wait_for_window '^eclipsetiming$') || fail "the main window did not appear"
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
grep -q 'Position: 0,0' <<<"$geometry"
grep -q 'Geometry: 1600x1024' <<<"$geometry"
# Mapped is not yet painted: a slow build (the sanitizers) shows the white page some time after the map.
white=
for _ in $(seq 50); do
  pixel=$(screen_pixel 3 1020)
  [[ "$pixel" =~ ^(srgb\(255,255,255\)|white|gray\(255\))$ ]] && white=yes && break
  sleep 0.1
done
[ -n "$white" ] || fail "pixel (3, 1020) is $pixel"

xdotool mousemove 800 300
seen=
for _ in $(seq 150); do
  dialog=$(dialog_window)
  [ -n "$dialog" ] && seen=$(dialog_seen "$dialog") && break
  sleep 0.1
done
[ -n "$seen" ] || fail "the first question was not seen on the screen"
echo "first question seen at ${seen%%:*}"

focus_window "$dialog"
if [ -z "${ECLIPSE_TEST_WM:-}" ]; then
  xdotool key Escape
  expect_exit_zero Escape
else
  extents=$(xprop -id "$dialog" _NET_FRAME_EXTENTS)
  echo "dialog frame: $extents"
  top=$(sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\), *[0-9]*$/\1/p' <<<"$extents")
  [ -n "$top" ] || fail "the window manager did not frame the dialog"
  [ "$top" -le 4 ] || fail "the dialog has a title bar $top pixels high, room for buttons"
  xdotool key alt+F4
  expect_exit_zero "closing the dialog through the window manager"
fi
echo "window smoke test passed"
