#!/usr/bin/env bash
# The program at a desktop scale of 200 % on a real X server: a 3200 x 2048 screen with QT_SCALE_FACTOR=2,
# where the window measures 1600 x 1024 of its own pixels. Accept the five proposed answers (the questions
# are seen as Qt draws them at that scale), and check a screenshot of the root window: the picture fills the
# screen's device pixels, and it is drawn at them rather than drawn at 1600 x 1024 and doubled: in the lower
# half, many of the edges between two colours fall on odd columns, where a doubled picture has none. With a
# second argument the screenshot is kept under that name.
program=$1
keep_screenshot=${2:-}
export ECLIPSE_TEST_SCREEN=3200x2048
export QT_SCALE_FACTOR=2
source "$(dirname "$0")/xvfb_run.sh"

start_program "$program"
window=$(wait_for_window '^eclipsetiming$')
xdotool mousemove 1600 600
answer_questions '' '' '' '' ''
focus_window "$window"

# The key lines in red at the bottom of the device pixels: the surface covers the whole screen.
red_at_bottom() {
  convert "$scratch/.screen.png" -crop 3200x100+0+1948 +repage -fill black +opaque '#FC2828' \
    -format '%[fx:int(mean*w*h)]' info:
}
for _ in $(seq 50); do
  shot screen
  [ "$(red_at_bottom)" -ge 1000 ] && break
  sleep 0.2
done
[ "$(red_at_bottom)" -ge 1000 ] || fail "no key lines at the bottom of the 3200 x 2048 screen"

# Column 2k against column 2k + 1 in the lower half: every pair that differs is an edge on an odd column.
convert "$scratch/.screen.png" -crop 3200x1024+0+1024 +repage "$scratch/.lower.png"
convert "$scratch/.lower.png" -define sample:offset=25 -sample 50%x100% "$scratch/.even.png"
convert "$scratch/.lower.png" -define sample:offset=75 -sample 50%x100% "$scratch/.odd.png"
# compare ends with status 1 when the pictures differ, as they should.
odd_edges=$(compare -metric AE "$scratch/.even.png" "$scratch/.odd.png" null: 2>&1 | cut -d' ' -f1 || true)
echo "edges on odd columns in the lower half: $odd_edges"
[ "$odd_edges" -ge 2000 ] || fail "the lower half looks doubled: only $odd_edges edges on odd columns"
[ -n "$keep_screenshot" ] && cp "$scratch/.screen.png" "$keep_screenshot"

xdotool key ctrl+c
expect_exit_zero Ctrl+C
echo "scale test passed"
