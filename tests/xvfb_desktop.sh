#!/usr/bin/env bash
# The question and the main window under real window managers (ECLIPSE_TEST_WM), driven with xdotool.
#   hint:       every showing of the question (the first, the second, the first after Esc) asks for the
#               same frame: a border, no title bar, no buttons. A question minimised through the window
#               manager comes back at the next key, and Ctrl+C ends the program while it is minimised.
#   frame:      under a window manager that gives the question a title bar all the same, the question is
#               placed by its whole frame and the help page keeps those rows free: at the second question
#               and after Esc no help-text pixel lies under the question's outer rectangle. Ctrl+C in the
#               question ends the program.
#   fullscreen: the main window covers the whole screen, the task bar's rows included (under icewm).
# Usage: xvfb_desktop.sh PROGRAM MODE
program=$1
mode=$2
source "$(dirname "$0")/xvfb_run.sh"

window=
start() {
  start_program "$program"
  window=$(wait_for_window '^eclipsetiming$') || fail "the main window did not appear"
  xdotool mousemove 800 300
}

# The Motif hint the question's window carries.
hint_of() { xprop -id "$1" _MOTIF_WM_HINTS | sed 's/^[^=]*= *//'; }
border_only='0x3, 0x4, 0x2, 0x0, 0x0'

# Presses Esc in the running animation, which asks the five questions again.
new_input() {
  focus_window "$window"
  xdotool key Escape
}

# The question's outer rectangle, frame included, as "WIDTHxHEIGHT+X+Y".
outer_rectangle() {
  local WINDOW X Y WIDTH HEIGHT SCREEN extents left right top bottom
  eval "$(xdotool getwindowgeometry --shell "$1")"
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p')
  IFS=', ' read -r left right top bottom <<<"$extents"
  echo "$((WIDTH + left + right))x$((HEIGHT + top + bottom))+$((X - left))+$((Y - top))"
}

# Moves the question aside and checks that the main window shows no help text where its frame was: the
# window's white alone, once the uncovered part is drawn again.
help_text_clear_of() {
  local rectangle ink
  rectangle=$(outer_rectangle "$dialog")
  xdotool windowmove "$dialog" 0 0
  for _ in $(seq 50); do
    import -window root "$scratch/.uncovered.png"
    ink=$(convert "$scratch/.uncovered.png" -crop "$rectangle" +repage -threshold 50% -negate \
      -format '%[fx:int(mean*w*h)]' info:)
    [ "$ink" -eq 0 ] && { echo "$1: no help text under the question's frame $rectangle"; return 0; }
    sleep 0.1
  done
  cp "$scratch/.uncovered.png" "/tmp/eclipsetiming-frame-$$.png"
  fail "$1: $ink dark pixels of help text under the question's frame $rectangle (/tmp/eclipsetiming-frame-$$.png)"
}

case "$mode" in
hint)
  # The question now shown ($dialog) asks for the border without buttons; $1 names it.
  expect_border_only() {
    local hint
    hint=$(hint_of "$dialog")
    [ "$hint" = "$border_only" ] || fail "$1 has the hint '$hint'"
    echo "$1: hint $hint"
  }
  minimise_question() {
    xdotool windowminimize --sync "$dialog"
    [ -z "$(dialog_window)" ] || fail "the question could not be minimised"
  }
  start
  wait_for_question "" "the first question"
  expect_border_only "the first question"
  xdotool key Return
  wait_for_question "$seen" "the second question"
  expect_border_only "the second question"
  # Minimised, it comes back at the next key.
  minimise_question
  xdotool key space
  wait_for_question "" "the minimised question"
  echo "the minimised question came back at the next key"
  answer_questions "" "" "" ""

  new_input
  wait_for_question "" "the first question after Esc"
  expect_border_only "the first question after Esc"
  minimise_question
  xdotool key ctrl+c
  expect_exit_zero "Ctrl+C while the question was minimised"
  ;;
frame)
  start
  wait_for_question "" "the first question"
  xdotool key Return
  wait_for_question "$seen" "the second question"
  extents=$(xprop -id "$dialog" _NET_FRAME_EXTENTS)
  echo "the question's frame: $extents"
  top=$(sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\), *[0-9]*$/\1/p' <<<"$extents")
  [ "${top:-0}" -ge 10 ] || fail "the window manager gave the question no title bar"
  help_text_clear_of "the second question"
  answer_questions "" "" "" ""
  new_input
  wait_for_question "" "the first question after Esc"
  help_text_clear_of "the first question after Esc"
  focus_window "$dialog"
  xdotool key ctrl+c
  expect_exit_zero "Ctrl+C in the question"
  ;;
fullscreen)
  # The window manager's task bar: where it lies before the program starts.
  bar=$(xwininfo -root -tree | sed -n 's/.*"TaskBar": ("icewm" "TaskBar") *[0-9x+-]* *+\([0-9]*\)+\([0-9]*\)$/\1 \2/p' | head -n1)
  read -r bar_x bar_y <<<"$bar"
  [ -n "$bar_y" ] || fail "no task bar found"
  bar_rows="1600x$((1024 - bar_y))+0+$bar_y"
  start
  answer_questions "" "" "" "" ""
  geometry=$(xdotool getwindowgeometry "$window")
  grep -q 'Position: 0,0' <<<"$geometry" && grep -q 'Geometry: 1600x1024' <<<"$geometry" ||
    fail "the main window does not cover the screen: $geometry"
  # The task bar's rows show the program's black and its red key lines, nothing of the task bar.
  colours=
  for _ in $(seq 30); do
    import -window root "$scratch/.bar.png"
    colours=$(convert "$scratch/.bar.png" -crop "$bar_rows" +repage -format %c histogram:info:- |
      sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p' | sort | tr '\n' ' ')
    [ "$colours" = "#000000 #FC2828 " ] && break
    sleep 0.1
  done
  [ "$colours" = "#000000 #FC2828 " ] || fail "the task bar's rows $bar_rows hold the colours $colours"
  echo "the main window covers the screen, the task bar's rows $bar_rows included"
  focus_window "$window"
  xdotool key ctrl+c
  expect_exit_zero Ctrl+C
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
echo "desktop test ($mode) passed"
