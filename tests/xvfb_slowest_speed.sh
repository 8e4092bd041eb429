#!/usr/bin/env bash
# Slowing down never freezes the program: on a real X server, after the questions, Cursor Left struck 8
# times (as a held key repeats) takes the animation to its slowest speed, where it stays. The keys are
# taken one a step, so a "p" struck after them shows the pause as soon as all of them have been taken:
# after about 5 s at the slowest speed of about one step a second, where a wait that went on doubling
# would take 16 s. Then, running again at that speed, Ctrl+C still ends the program within 3 s, with exit
# status 0.
program=$1
source "$(dirname "$0")/xvfb_run.sh"

start_program "$program"
window=$(wait_for_window '^eclipsetiming$') || fail "the main window did not appear"
xdotool mousemove 800 300
answer_questions "" "" "" "" ""

# The panel's time line moving tells that the animation runs and the panel shows it.
shot start
read -r first last <<<"$(panel_line_rows 2)"
for _ in $(seq 50); do
  shot running
  [ "$(changed start running "$first" "$last")" -gt 0 ] && break
  sleep 0.1
done
[ "$(changed start running "$first" "$last")" -gt 0 ] || fail "the panel's time line does not move"
focus_window "$window"
xdotool key --delay 30 --repeat 8 Left
xdotool key p
# 64 + 128 + 256 + 512 ms, then four steps of 1024 ms: about 5 s.
wait_for_state_line running 10 differs || fail "the pause struck after 8 Cursor Left did not show within 10 s"
focus_window "$window"
xdotool key x
wait_for_state_line running 5 equals || fail "the animation did not run again after the pause"

start=$(date +%s%N)
xdotool key ctrl+c
for _ in $(seq 60); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.05; done
took=$((($(date +%s%N) - start) / 1000000))
echo "Ctrl+C ended the program after $took ms"
kill -0 "$program_pid" 2>/dev/null && fail "Ctrl+C did not end the program within 3 s"
[ "$took" -le 3000 ] || fail "Ctrl+C took $took ms"
expect_exit_zero Ctrl+C
echo "slowest speed test passed"
