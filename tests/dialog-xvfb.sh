#!/bin/bash
# The real-window check: on an X server of its own (Xvfb, no window manager) a number typed into the
# input dialog with xdotool reaches ReadReal, and the main window is active again afterwards.
# Usage: dialog-xvfb.sh PROBE. Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
probe=$1
for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=
probe_pid=
cleanup() {
    [ -n "$probe_pid" ] && kill "$probe_pid" 2> /dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
    wait 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    for f in out err; do [ -s "$work/$f" ] && { echo "--- probe std$f:"; cat "$work/$f"; }; done
    exit 1
}

# Xvfb chooses a free display itself and names it once it accepts connections, so that checks running
# side by side never meet on one display.
Xvfb -displayfd 3 -screen 0 1600x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

"$probe" > "$work/out" 2> "$work/err" &
probe_pid=$!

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

for _ in $(seq 200); do
    kill -0 "$probe_pid" 2> /dev/null || break
    sleep 0.1
done
kill -0 "$probe_pid" 2> /dev/null && fail "the program did not end after the answer"
wait "$probe_pid"
status=$?
probe_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
grep -qx 'value=2.75 text=2,75' "$work/out" || fail "ReadReal did not return the typed answer"
grep -qx 'main window active again' "$work/out" || fail "the main window did not become active again"
echo "typed 2,75: $(head -n 1 "$work/out")"
