#!/usr/bin/env bash
# Slowing down never freezes the program: on a real X server, after the questions, Cursor Left struck 20
# times (as a held key repeats) takes the animation to its slowest speed; 20 s later Ctrl+C still ends the
# program within 3 s, with exit status 0.
program=$1
source "$(dirname "$0")/xvfb_run.sh"

start_program "$program"
window=$(wait_for_window '^eclipsetiming$') || fail "the main window did not appear"
xdotool mousemove 800 300
answer_questions "" "" "" "" ""

focus_window "$window"
xdotool key --delay 30 --repeat 20 Left
sleep 20
focus_window "$window"
start=$(date +%s%N)
xdotool key ctrl+c
for _ in $(seq 60); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.05; done
took=$((($(date +%s%N) - start) / 1000000))
echo "Ctrl+C ended the program after $took ms"
kill -0 "$program_pid" 2>/dev/null && fail "Ctrl+C did not end the program within 3 s"
[ "$took" -le 3000 ] || fail "Ctrl+C took $took ms"
expect_exit_zero Ctrl+C
echo "slowest speed test passed"
