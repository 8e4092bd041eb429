#!/usr/bin/env bash
# The question and the main window under real window managers (ECLIPSE_TEST_WM), driven with xdotool.
#   hint:       every showing of the question (the first, the second, the first after Esc) asks for the
#               same frame: a border, no title bar, no buttons. A question minimised through the window
#               manager comes back by itself, and Ctrl+C in it then ends the program.
#   frame:      under a window manager that gives the question a title bar all the same, the question is
#               placed by its whole frame and the help page keeps those rows free: at the second question
#               and after Esc no help-text pixel lies under the question's outer rectangle. Ctrl+C in the
#               question ends the program.
#   fullscreen: the main window covers the whole screen, the task bar's rows included (under icewm).
#   stacking:   the first, the second and the first question after Esc each lie above the main window in
#               the X server's own stacking order, are seen on the screen and get the focus by themselves
#               (under fluxbox, which raises the active full-screen window above others).
#   click:      a question minimised through the window manager is back and active within a second of a
#               click on the main window.
#   shade:      a question rolled up (shaded) is unrolled within a second and Ctrl+C then ends the program;
#               the question's outer frame is centred, and the help page keeps free the rows of the panel
#               (under xfwm4 with xfce4-panel).
#   kwin:       the first question and the first after Esc are centred by the frame the window manager
#               reports, and no help text lies under it; the main window minimised (which takes the
#               question along) comes back with the question in front (under KWin with its Breeze title
#               bars).
#   page:       without a window manager: outside the question, the screen at the first question after Esc
#               is pixel for pixel the screen at the first question, and the help page's title line starts
#               where its other lines start.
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
  local X Y WIDTH HEIGHT extents left right top bottom
  window_geometry "$1" || fail "window $1 is gone"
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

# The child of the root window that holds the window: the window manager's frame, or the window itself.
top_level_of() {
  local w parent root
  root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
  w=$(printf '0x%x' "$1")
  for _ in $(seq 10); do
    parent=$(xwininfo -id "$w" -children 2>/dev/null | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$parent" ] || return 1
    [ "$parent" = "$root" ] && { echo "$w"; return 0; }
    w=$parent
  done
  return 1
}

# Succeeds when the question $1 lies above the main window in the X server's stacking order (XQueryTree,
# which xwininfo lists topmost first) and has the keyboard focus.
question_in_front() {
  local question_top main_top first
  question_top=$(top_level_of "$1") && main_top=$(top_level_of "$window") || return 1
  first=$(xwininfo -root -children | grep -o '^ *0x[0-9a-f]*' | tr -d ' ' |
    grep -x -e "$question_top" -e "$main_top" | head -n1)
  [ "$first" = "$question_top" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# Waits for a question other than the one fingerprinted $1 to be seen on the screen, above the main window
# and with the focus, without giving it the focus: sets $dialog and $seen. $2 names it.
expect_question_in_front() {
  local where=
  for _ in $(seq 100); do
    dialog=$(dialog_window)
    if [ -n "$dialog" ] && seen=$(dialog_seen "$dialog") && [ "$seen" != "$1" ] && question_in_front "$dialog"; then
      echo "$2: above the main window, seen and with the focus"
      return 0
    fi
    sleep 0.1
  done
  [ -n "$dialog" ] && where="; stacking: $(xwininfo -root -children | grep -n -e "$(top_level_of "$dialog")" \
    -e "$(top_level_of "$window")" | tr '\n' ' '); focus on $(xdotool getwindowfocus 2>&1), question $dialog"
  shot failed-front
  cp "$scratch/.failed-front.png" "/tmp/eclipsetiming-front-$$.png"
  fail "$2 is not in front with the focus$where (/tmp/eclipsetiming-front-$$.png)"
}

# The question's outer frame is centred on the screen to within 2 pixels within a second (a window manager
# may report its frame only after mapping the question); $1 names the question.
expect_centred() {
  local rectangle width height x y screen_width screen_height dx dy
  read -r screen_width screen_height <<<"$(xwininfo -root | sed -n 's/.*-geometry \([0-9]*\)x\([0-9]*\).*/\1 \2/p')"
  for _ in $(seq 10); do
    rectangle=$(outer_rectangle "$dialog")
    IFS='x+' read -r width height x y <<<"$rectangle"
    # Twice the distance of the centres, so that half pixels stay whole.
    dx=$((2 * x + width - screen_width)) dy=$((2 * y + height - screen_height))
    if [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ]; then
      echo "$1: outer frame $rectangle centred (off by $dx/2, $dy/2 pixels)"
      return 0
    fi
    sleep 0.1
  done
  fail "$1: the outer frame $rectangle is not centred on the ${screen_width}x$screen_height screen"
}

# Waits up to a second for the question $1's state to hold, or not to hold (with "no"), the state atom $2.
wait_for_state() {
  for _ in $(seq 10); do
    if xprop -id "$1" _NET_WM_STATE | grep -q "$2"; then [ "${3:-}" != no ] && return 0
    else [ "${3:-}" = no ] && return 0; fi
    sleep 0.1
  done
  return 1
}

case "$mode" in
stacking)
  start
  expect_question_in_front "" "the first question"
  xdotool key Return
  expect_question_in_front "$seen" "the second question"
  answer_questions "" "" "" ""
  new_input
  expect_question_in_front "" "the first question after Esc"
  expect_centred "the first question after Esc"
  xdotool key ctrl+c
  expect_exit_zero "Ctrl+C in the question"
  ;;
click)
  start
  wait_for_question "" "the first question"
  xdotool key Return
  wait_for_question "$seen" "the second question"
  xdotool windowminimize --sync "$dialog"
  xdotool mousemove 100 900 click 1
  start_time=$(date +%s%N)
  for _ in $(seq 10); do
    [ "$(dialog_window)" = "$dialog" ] && [ "$(xdotool getwindowfocus)" = "$dialog" ] && break
    sleep 0.1
  done
  [ "$(dialog_window)" = "$dialog" ] && [ "$(xdotool getwindowfocus)" = "$dialog" ] ||
    fail "the minimised question was not back and active within a second of the click"
  echo "the minimised question was back and active $((($(date +%s%N) - start_time) / 1000000)) ms after the click"
  xdotool key ctrl+c
  expect_exit_zero "Ctrl+C in the question"
  ;;
shade)
  start
  expect_question_in_front "" "the first question"
  expect_centred "the first question"
  # The panel comes in front while the question is open; taken away, it shows what lies behind it: the
  # main window's white, no help text.
  panel_windows=$(xdotool search --onlyvisible --class xfce4-panel 2>/dev/null || true)
  for w in $panel_windows; do xdotool windowunmap "$w"; done
  sleep 0.3
  shot behind-panel
  for w in $panel_windows; do xdotool windowmap "$w"; done
  ink=$(convert "$scratch/.behind-panel.png" -crop "1600x${panel_top_rows}+0+0" +repage -threshold 50% -negate \
    -format '%[fx:int(mean*w*h)]' info:)
  [ "$ink" -eq 0 ] || fail "$ink dark pixels of help text in the panel's rows 0..$((panel_top_rows - 1))"
  first_ink=$(convert "$scratch/.behind-panel.png" -crop "1600x$((panel_top_rows + 40))+0+0" +repage \
    -threshold 50% -negate -trim -format '%O' info: 2>/dev/null | sed -n 's/^+[0-9]*+\([0-9]*\)$/\1/p')
  echo "no help text in the panel's rows; the title line's first ink on row ${first_ink:-none}"
  wmctrl -i -r "$dialog" -b add,shaded
  start_time=$(date +%s%N)
  wait_for_state "$dialog" _NET_WM_STATE_SHADED no || fail "the shaded question was not unrolled within a second"
  expect_question_in_front "" "the question unrolled $((($(date +%s%N) - start_time) / 1000000)) ms after the roll-up"
  xdotool key ctrl+c
  expect_exit_zero "Ctrl+C after the roll-up"
  ;;
kwin)
  start
  expect_question_in_front "" "the first question"
  expect_centred "the first question"
  answer_questions "" "" "" "" ""
  new_input
  expect_question_in_front "" "the first question after Esc"
  expect_centred "the first question after Esc"
  help_text_clear_of "the first question after Esc"
  # KWin minimises the main window with its question: both come back.
  xdotool windowminimize "$window"
  wait_for_state "$window" _NET_WM_STATE_HIDDEN no || fail "the minimised main window did not come back within a second"
  expect_question_in_front "" "the question after the main window was minimised"
  xdotool key ctrl+c
  expect_exit_zero "Ctrl+C in the question"
  ;;
page)
  start
  wait_for_question "" "the first question"
  first_rectangle=$(outer_rectangle "$dialog")
  shot first
  answer_questions "" "" "" "" ""
  new_input
  wait_for_question "" "the first question after Esc"
  again_rectangle=$(outer_rectangle "$dialog")
  shot again
  # Both questions painted over in black, the rest compared pixel for pixel.
  blank() { convert "$scratch/.$1.png" -fill black -draw "rectangle $2" "$scratch/.$1-blank.png"; }
  as_corners() { local w h x y; IFS='x+' read -r w h x y <<<"$1"; echo "$x,$y $((x + w - 1)),$((y + h - 1))"; }
  for name in first again; do
    convert "$scratch/.$name.png" -fill black -draw "rectangle $(as_corners "$first_rectangle")" \
      -draw "rectangle $(as_corners "$again_rectangle")" "$scratch/.$name-blank.png"
  done
  differ=$(compare -metric AE "$scratch/.first-blank.png" "$scratch/.again-blank.png" null: 2>&1 | cut -d' ' -f1)
  if [ "$differ" != 0 ]; then
    cp "$scratch/.first.png" "/tmp/eclipsetiming-page-first-$$.png"
    cp "$scratch/.again.png" "/tmp/eclipsetiming-page-again-$$.png"
    fail "$differ pixels outside the question differ after Esc (/tmp/eclipsetiming-page-{first,again}-$$.png)"
  fi
  echo "outside the questions ($first_rectangle, $again_rectangle) the screen after Esc equals the first"
  # The leftmost ink of the title line (the page's first text row band) and of the page's other lines.
  leftmost() {
    convert "$scratch/.first.png" -crop "$1" +repage -threshold 50% -negate -trim -format '%O' info: |
      sed -n 's/^+\([0-9]*\)+[0-9]*$/\1/p'
  }
  read -r screen_width screen_height <<<"$(xwininfo -root | sed -n 's/.*-geometry \([0-9]*\)x\([0-9]*\).*/\1 \2/p')"
  title_left=$(leftmost "${screen_width}x20+0+12")
  rest_left=$(leftmost "${screen_width}x200+0+40")
  [ -n "$title_left" ] && [ -n "$rest_left" ] || fail "no help text found at the top of the screen"
  [ $((title_left - rest_left)) -le 1 ] && [ $((rest_left - title_left)) -le 1 ] ||
    fail "the title line starts at column $title_left, the other lines at $rest_left"
  echo "the title line starts at column $title_left, the other lines at $rest_left"
  focus_window "$dialog"
  xdotool key ctrl+c
  expect_exit_zero "Ctrl+C in the question"
  ;;
hint)
  # The question now shown ($dialog) asks for the border without buttons; $1 names it.
  expect_border_only() {
    local hint
    hint=$(hint_of "$dialog")
    [ "$hint" = "$border_only" ] || fail "$1 has the hint '$hint'"
    echo "$1: hint $hint"
  }
  # The question comes back by itself soon after; a key meanwhile brings it back at once.
  minimise_question() {
    xdotool windowminimize --sync "$dialog"
  }
  start
  wait_for_question "" "the first question"
  expect_border_only "the first question"
  xdotool key Return
  wait_for_question "$seen" "the second question"
  expect_border_only "the second question"
  # Minimised, it comes back by itself.
  minimise_question
  wait_for_question "" "the minimised question"
  echo "the minimised question came back"
  answer_questions "" "" "" ""

  new_input
  wait_for_question "" "the first question after Esc"
  expect_border_only "the first question after Esc"
  # Minimised again, it is back with the focus by itself, and Ctrl+C there ends the program. (A key typed
  # in the instant the window manager moves the focus back goes to no window at all.)
  minimise_question
  wait_for_question "" "the question minimised after Esc"
  xdotool key ctrl+c
  expect_exit_zero "Ctrl+C in the question that came back"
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
  expect_centred "the second question"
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
