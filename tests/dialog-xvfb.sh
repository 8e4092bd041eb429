#!/bin/bash
# The real-window check: on an X server of its own (Xvfb, no window manager) a number typed into the
# input dialog with xdotool reaches ReadReal, and the main window is active again afterwards.
# Usage: dialog-xvfb.sh PROBE.
probe=$1

source "$(dirname "$0")/xvfb_run.sh"

start_program "$probe"

dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Eingabe$' | head -n 1)
[ -n "$dialog" ] || fail "the dialog did not appear"
# Keys go to the focused window: wait until the dialog has the input focus, with the pointer over it.
xdotool mousemove --window "$dialog" 40 80
focused=
for _ in $(seq 100); do
    [ "$(xdotool getwindowfocus)" = "$dialog" ] && { focused=yes; break; }
    sleep 0.1
done
[ -n "$focused" ] || fail "the dialog never got the input focus"

xdotool type --delay 40 '2,75'
xdotool key Return

expect_exit_zero "the answer"
grep -qx 'value=2.75 text=2,75' "$scratch/.program.out" || fail "ReadReal did not return the typed answer"
grep -qx 'main window active again' "$scratch/.program.out" || fail "the main window did not become active again"
echo "typed 2,75: $(head -n 1 "$scratch/.program.out")"
