#!/usr/bin/env bash
# The whole program on a real X server without a window manager, driven like a user with xdotool:
# accept the five proposed answers with Enter, press "s", find the saved upper half of the screen with
# the two stars on the middle row of the scene, and end the program with Ctrl+C (exit status 0).
program=$1
source "$(dirname "$0")/xvfb_run.sh"

start_program "$program"
window=$(wait_for_window '^eclipsetiming$')
xdotool mousemove 800 300

dialog_up() { xdotool search --onlyvisible --name '^Eingabe$' 2>/dev/null | head -n1 || true; }
for _ in $(seq 100); do [ -n "$(dialog_up)" ] && break; sleep 0.1; done
# The help page, read from beside the executable, stands in the top left corner behind the first question.
import -window root "$scratch/.help.png"
help_ink=$(convert "$scratch/.help.png" -crop 600x300+0+0 -format '%[fx:mean<0.99]' info:)
[ "$help_ink" = "1" ] || fail "no help page on the screen"
for answer in 1 2 3 4 5; do
  for _ in $(seq 100); do [ -n "$(dialog_up)" ] && break; sleep 0.1; done
  dialog=$(dialog_up)
  [ -n "$dialog" ] || fail "no dialog for answer $answer"
  xdotool windowfocus "$dialog"
  xdotool key Return
  # The same dialog window serves every question: give it time to close and open again.
  sleep 0.5
done
# A Return struck in the moment between two questions can go astray; answer what is still open.
for _ in $(seq 20); do
  sleep 0.3
  dialog=$(dialog_up)
  [ -z "$dialog" ] && break
  xdotool windowfocus "$dialog"
  xdotool key Return
done
[ -z "$(dialog_up)" ] || fail "the questions never ended"

sleep 1
for _ in 1 2 3; do
  xdotool windowfocus "$window"
  xdotool key s
  for _ in $(seq 30); do [ -f "$scratch/eclipsetiming01.bmp" ] && break; sleep 0.1; done
  [ -f "$scratch/eclipsetiming01.bmp" ] && break
done
[ -f "$scratch/eclipsetiming01.bmp" ] || fail "no picture saved"
size=$(identify -format '%w x %h' "$scratch/eclipsetiming01.bmp")
[ "$size" = "1600 x 512" ] || fail "picture is $size"

# Edge-on (p = 0) every disk sits on row 206; the stars' centres stay within 73 pixels of column 800.
row=$(convert "$scratch/eclipsetiming01.bmp" -crop 1600x1+0+206 -depth 8 txt:- | tail -n +2)
white=$(grep -c '#FFFFFF' <<<"$row" || true)
star2=$(grep -c '#B91D1D' <<<"$row" || true)
echo "row 206: $white white pixels (star 1), $star2 pixels of star 2's colour"
[ "$white" -ge 1 ] && [ "$star2" -ge 1 ] || fail "the stars are not on row 206"
outside=$(awk -F'[,:]' '/#FFFFFF|#B91D1D/ { if ($1 < 800 - 73 - 72 || $1 > 800 + 73 + 72) print $1 }' <<<"$row" | head -n1)
[ -z "$outside" ] || fail "a star pixel lies at column $outside"

xdotool key ctrl+c
expect_exit_zero Ctrl+C
echo "program test passed"
