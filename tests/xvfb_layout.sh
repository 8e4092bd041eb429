#!/usr/bin/env bash
# The lower half on a projector's screen (1024 x 768, or ECLIPSE_TEST_SCREEN, say 800 x 600), on a real X
# server: p = 1.5 (the planet passes over the lower half) and timing mode on, with its two panel lines and
# the O-C strip, and a video being recorded, with its panel line. Once the strip shows dots, a screenshot of
# the root window must show the text of the lower half (white, light red, dark and light grey) and none of it
# in the screen's last ten columns: every line broken to fit, none cut at the right edge. With a second
# argument the screenshot is kept under that name.
program=$1
keep_screenshot=${2:-}
export ECLIPSE_TEST_SCREEN=${ECLIPSE_TEST_SCREEN:-1024x768}
width=${ECLIPSE_TEST_SCREEN%x*}
height=${ECLIPSE_TEST_SCREEN#*x}
source "$(dirname "$0")/xvfb_run.sh"

start_and_answer 500 200 '' '' '' '1.5' ''
# From the starting wait of 32 ms to 1 ms: five halvings; then timing mode.
for _ in 1 2 3 4 5 6; do xdotool key Right; sleep 0.05; done
xdotool key t

# The lower half below the plots (rows MaxY div 2 on), as a picture of its own.
top=$(((height - 1) / 2))
rows=$((height - top))
lower_half() {
  shot screen
  convert "$scratch/.screen.png" -crop "${width}x${rows}+0+${top}" +repage "$scratch/.lower.png"
}
# How many pixels of the colour (hex, as ImageMagick writes it) the lower half holds within the columns
# from $2 on.
count_in_lower_half() {
  convert "$scratch/.lower.png" -crop "$((width - $2))x${rows}+$2+0" +repage -fill black +opaque "$1" \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
dots=0
for _ in $(seq 120); do
  sleep 0.5
  lower_half
  dots=$(count_in_lower_half '#FCFC48' 40)
  [ "$dots" -ge 90 ] && break
done
echo "yellow O-C pixels: $dots"
[ "$dots" -ge 90 ] || fail "no O-C dots after pressing t"
# A video recorded, with its line in the panel, for the picture of the text.
xdotool key v
sleep 1
lower_half

white=$(count_in_lower_half '#FFFFFF' 0)
red=$(count_in_lower_half '#FC2828' 0)
echo "text pixels in the lower half: white $white, light red $red"
[ "$white" -ge 3000 ] || fail "too little white text in the lower half: the panel's lines are missing"
[ "$red" -ge 1500 ] || fail "too little light red in the lower half: the key lines are missing"
at_edge=0
for colour in '#FFFFFF' '#FC2828' '#686868' '#C0C0C0'; do
  at_edge=$((at_edge + $(count_in_lower_half "$colour" $((width - 10)))))
done
echo "text pixels in the last ten columns: $at_edge"
[ "$at_edge" -eq 0 ] || fail "text reaches the right edge of the screen"
[ -n "$keep_screenshot" ] && cp "$scratch/.screen.png" "$keep_screenshot"

xdotool key ctrl+c
expect_exit_zero Ctrl+C
echo "layout test passed"
