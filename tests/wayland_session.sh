#!/usr/bin/env bash
# The program in a Wayland session (weston, headless), as GNOME and KDE users start it from the menu, with
# Qt's Wayland support installed.
#   beside-x: an X server is there too (XWayland gives one on GNOME and KDE) and no platform is chosen: the
#             program runs on X, its first question is seen there, five answers start the animation, and
#             Ctrl+C ends it with status 0.
#   native:   QT_QPA_PLATFORM=wayland and no X server: the program runs on Wayland without a crash, its
#             window covers weston's output, panel included, and SIGTERM ends it cleanly.
# Usage: wayland_session.sh PROGRAM MODE
program=$1
mode=$2
source "$(dirname "$0")/xvfb_run.sh"
start_weston

case "$mode" in
beside-x)
  unset QT_QPA_PLATFORM
  start_program "$program"
  window=$(wait_for_window '^eclipsetiming$') || fail "the main window did not appear on the X server"
  xdotool mousemove 800 300
  answer_questions "" "" "" "" ""
  # The animation moves the stars: the scene (the upper half) changes from one moment to the next.
  import -window root -crop 1600x512+0+0 "$scratch/.scene1.png"
  changed=
  for _ in $(seq 50); do
    sleep 0.1
    import -window root -crop 1600x512+0+0 "$scratch/.scene2.png"
    difference=$(compare -metric AE "$scratch/.scene1.png" "$scratch/.scene2.png" null: 2>&1 || true)
    [ "${difference%% *}" -gt 100 ] 2>/dev/null && { changed=$difference; break; }
  done
  [ -n "$changed" ] || fail "the scene does not move after the five answers"
  echo "on X beside Wayland: the scene moved ($changed pixels changed)"
  focus_window "$window"
  xdotool key ctrl+c
  expect_exit_zero Ctrl+C
  ;;
native)
  still_running() {
    kill -0 "$program_pid" 2>/dev/null && return 0
    local status=0
    wait "$program_pid" || status=$?
    fail "the program ended on Wayland with status $status"
  }
  unset DISPLAY
  export QT_QPA_PLATFORM=wayland
  start_program "$program"
  # The window covers the whole output, the shell's panel at the top included, in the window's white.
  covered=
  for _ in $(seq 150); do
    kill -0 "$program_pid" 2>/dev/null || break
    if weston_screenshot "$scratch/.wayland.png"; then
      covered=$(convert "$scratch/.wayland.png" -crop 1600x40+0+0 -format '%[fx:minima.r>0.99 && minima.g>0.99 && minima.b>0.99]' info:)
      [ "$covered" = 1 ] && break
    fi
    sleep 0.1
  done
  still_running
  if [ "$covered" != 1 ]; then
    cp "$scratch/.wayland.png" "/tmp/eclipsetiming-wayland-$$.png" 2>/dev/null || true
    fail "the program's window does not cover weston's panel (/tmp/eclipsetiming-wayland-$$.png)"
  fi
  # Alive a while later, and ended by SIGTERM without a crash.
  sleep 2
  still_running
  kill -TERM "$program_pid"
  status=0
  for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$program_pid" || status=$?
  program_pid=
  # SIGTERM ends the program as Ctrl+C does: a clean exit with status 0.
  [ "$status" -eq 0 ] || fail "SIGTERM ended the program with status $status"
  echo "on Wayland: the window covered the output, SIGTERM ended the program with status $status"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
echo "wayland session test passed"
