#!/usr/bin/env bash
# The timing mode on a real X server, driven like a user with xdotool: accept the five proposed answers,
# go to the fastest speed, press "t", and after enough periods find the yellow O-C dots in the lower half
# of a screenshot of the root window, below the light curve and above the key lines. With a second
# argument the screenshot is kept under that name, taken once a third argument's number of eclipses
# (10 unless given) have been plotted: the README's picture is taken so.
program=$1
keep_screenshot=${2:-}
wanted=${3:-10}
source "$(dirname "$0")/xvfb_run.sh"

start_program "$program"
window=$(wait_for_window '^eclipsetiming$')
xdotool mousemove 800 300

answer_questions '' '' '' '' ''

sleep 0.5
xdotool windowfocus "$window"
# From the starting wait of 32 ms to 1 ms: five halvings.
for _ in 1 2 3 4 5 6; do xdotool key Right; sleep 0.05; done
xdotool key t

# Yellow is the palette's (252, 252, 72); the caption's own yellow mark lies left of column 40.
yellow_dots() {
  import -window root "$scratch/.screen.png"
  convert "$scratch/.screen.png" -crop 1560x460+40+530 +repage -fill black +opaque '#FCFC48' \
    -format '%[fx:mean*w*h]' info: | cut -d. -f1
}
dots=0
for _ in $(seq 120); do
  sleep 1
  dots=$(yellow_dots)
  # Dots of 3 x 3 pixels, one for each eclipse timed.
  [ "$dots" -ge $((wanted * 9)) ] && break
done
echo "yellow O-C pixels in the lower half: $dots"
[ "$dots" -ge $((wanted * 9)) ] || fail "too few O-C dots after pressing t"
# The light curve goes on above the strip: white in the plot strip (rows 416..506).
white=$(convert "$scratch/.screen.png" -crop 1600x91+0+416 +repage -fill black +opaque '#FFFFFF' \
  -format '%[fx:mean*w*h]' info: | cut -d. -f1)
[ "$white" -ge 100 ] || fail "no light curve"
[ -n "$keep_screenshot" ] && cp "$scratch/.screen.png" "$keep_screenshot"

xdotool key ctrl+c
expect_exit_zero Ctrl+C
echo "timing test passed"
