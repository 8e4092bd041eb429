#!/bin/bash
# The real-window check: on an X server of its own (Xvfb, no window manager) the input dialog is seen on
# the screen in front of the main window, a number typed into it with xdotool reaches ReadReal, and the
# main window is active again afterwards.
# Usage: dialog-xvfb.sh PROBE.
probe=$1

source "$(dirname "$0")/xvfb_run.sh"

start_program "$probe"

seen=
for _ in $(seq 200); do
  dialog=$(dialog_window)
  [ -n "$dialog" ] && seen=$(dialog_seen "$dialog") && break
  sleep 0.1
done
[ -n "$seen" ] || fail "the dialog was not seen on the screen"
# Keys go to the focused window: the pointer over the dialog, and the input focus in it.
xdotool mousemove --window "$dialog" 40 80
focus_window "$dialog"

xdotool type --delay 40 '2,75'
xdotool key Return

expect_exit_zero "the answer"
grep -qx 'value=2.75 text=2,75' "$scratch/.program.out" || fail "ReadReal did not return the typed answer"
grep -qx 'main window active again' "$scratch/.program.out" || fail "the main window did not become active again"
echo "typed 2,75: $(head -n 1 "$scratch/.program.out")"
