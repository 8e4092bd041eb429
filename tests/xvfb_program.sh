#!/usr/bin/env bash
# The whole program on a real X server (with no window manager, or the one ECLIPSE_TEST_WM names), driven
# like a user with xdotool: each question is seen on the screen in front of the help page and answered
# (the proposals, and one time step per period, so that the stars stand at the same place after every
# step and the picture does not depend on when it is taken); "s" saves the upper half of the screen with
# the two stars side by side on the middle row of the scene; Ctrl+C ends the program with exit status 0.
program=$1
source "$(dirname "$0")/xvfb_run.sh"

start_program "$program"
window=$(wait_for_window '^eclipsetiming$') || fail "the main window did not appear"
xdotool mousemove 800 300

# The help page, read from beside the executable, stands in the top left corner behind the first question.
for _ in $(seq 150); do
  dialog=$(dialog_window)
  [ -n "$dialog" ] && dialog_seen "$dialog" >/dev/null && break
  sleep 0.1
done
# The page follows the question onto the screen within moments.
for _ in $(seq 30); do
  import -window root "$scratch/.help.png"
  help_ink=$(convert "$scratch/.help.png" -crop 600x300+0+0 -format '%[fx:mean<0.99]' info:)
  [ "$help_ink" = "1" ] && break
  sleep 0.1
done
[ "$help_ink" = "1" ] || fail "no help page on the screen"

answer_questions "" "" "" "" 1

focus_window "$window"
for _ in 1 2 3; do
  xdotool key s
  for _ in $(seq 30); do [ -f "$scratch/eclipsetiming01.bmp" ] && break; sleep 0.1; done
  [ -f "$scratch/eclipsetiming01.bmp" ] && break
done
[ -f "$scratch/eclipsetiming01.bmp" ] || fail "no picture saved"
size=$(identify -format '%w x %h' "$scratch/eclipsetiming01.bmp")
[ "$size" = "1600 x 512" ] || fail "picture is $size"

# Edge-on (p = 0) every disk sits on row 206. At star angle 0 star 1 (radius 36, white) is centred on
# column 727 and star 2 (radius 72) on column 873. The planet may cover a few pixels of either.
row=$(convert "$scratch/eclipsetiming01.bmp" -crop 1600x1+0+206 -depth 8 txt:- | tail -n +2)
columns_of() { awk -F'[,:]' -v c="$1" 'index($0, c) { print $1 }' <<<"$row"; }
white=$(columns_of '#FFFFFF' | wc -l)
star2=$(columns_of '#B91D1D' | wc -l)
echo "row 206: $white white pixels (star 1), $star2 pixels of star 2's colour"
[ "$white" -ge 60 ] || fail "star 1 is not on row 206 around column 727"
[ "$star2" -ge 130 ] || fail "star 2 is not on row 206 around column 873"
stray=$(columns_of '#FFFFFF' | awk '$1 < 727 - 37 || $1 > 727 + 37' | head -n1)
[ -z "$stray" ] || fail "a pixel of star 1 lies at column $stray"
stray=$(columns_of '#B91D1D' | awk '$1 < 873 - 73 || $1 > 873 + 73' | head -n1)
[ -z "$stray" ] || fail "a pixel of star 2 lies at column $stray"

xdotool key ctrl+c
expect_exit_zero Ctrl+C
echo "program test passed"
