# Sourced by the real-window tests: starts a private Xvfb screen of 1600 x 1024 (or ECLIPSE_TEST_SCREEN,
# WIDTHxHEIGHT) on a display number Xvfb chooses itself (so tests running side by side never meet), with no
# window manager or, when ECLIPSE_TEST_WM names one (openbox, icewm, fluxbox, xfwm4, kwin_x11), with that
# window manager, and with the panel that ECLIPSE_TEST_PANEL may name (xfce4-panel); sets
# DISPLAY, and stops everything and
# removes the scratch directory on exit.
# Gives: $scratch (an empty directory), start_program, wait_for_window, focus_window, screen_pixel, shot,
# changed, the status panel's rows (panel_top, panel_bottom, panel_line_rows), wait_for_state_line,
# dialog_window, dialog_seen, wait_for_question, answer_questions, expect_exit_zero, fail, and start_weston
# with weston_screenshot for a Wayland compositor beside the X server.
set -euo pipefail

scratch=$(mktemp -d)
xvfb_pid=
wm_pid=
weston_pid=
program_pid=
panel_pid=
bus_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$panel_pid" ] && { kill -- "-$panel_pid" 2>/dev/null || kill "$panel_pid" 2>/dev/null || true; }
  [ -n "$wm_pid" ] && { kill -- "-$wm_pid" 2>/dev/null || kill "$wm_pid" 2>/dev/null || true; }
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  # fluxbox now and then stays asleep through SIGTERM once its display is gone.
  if [ -n "$wm_pid" ]; then
    for _ in $(seq 10); do kill -0 "$wm_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$wm_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -s "$scratch/.wm.log" ] && { echo "--- window manager:"; cat "$scratch/.wm.log"; }
  [ -s "$scratch/.weston.log" ] && { echo "--- weston:"; tail -n 30 "$scratch/.weston.log"; }
  for f in out err; do [ -s "$scratch/.program.$f" ] && { echo "--- program std$f:"; cat "$scratch/.program.$f"; }; done
  exit 1
}

# -noreset: by default the server resets whenever its last client leaves, and a program connecting during
# that reset (say, just as a polling xdotool disconnects) would find no server and abort.
Xvfb -displayfd 3 -screen 0 "${ECLIPSE_TEST_SCREEN:-1600x1024}x24" -nolisten tcp -noreset 3>"$scratch/.display" 2>"$scratch/.xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$scratch/.display" ] && break
  sleep 0.1
done
[ -s "$scratch/.display" ] || fail "Xvfb did not start: $(cat "$scratch/.xvfb.log")"
export DISPLAY=":$(head -n1 "$scratch/.display")"
rm -f "$scratch/.display" "$scratch/.xvfb.log"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$scratch/.runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# A desktop that is not installed is skipped, and says so (exit status 77, which CTest reports as skipped).
for desktop_program in ${ECLIPSE_TEST_WM:-} ${ECLIPSE_TEST_PANEL:-}; do
  if ! command -v "$desktop_program" >/dev/null; then
    echo "SKIP: $desktop_program is not installed (scripts/install-deps.sh test installs it)"
    exit 77
  fi
done

if [ -n "${ECLIPSE_TEST_WM:-}" ]; then
  # The window managers keep their settings in a home of the test's own, and those that talk over a session
  # bus (xfwm4 and its panel, KWin) get a private one.
  wm_home="$scratch/.home"
  mkdir -p "$wm_home"
  # icewm reads its settings from a directory of the test's own, with the files of the directory that
  # ECLIPSE_TEST_ICEWM_CONFIG may name.
  if [ "$ECLIPSE_TEST_WM" = icewm ]; then
    export ICEWM_PRIVCFG="$scratch/.icewm"
    mkdir "$ICEWM_PRIVCFG"
    [ -n "${ECLIPSE_TEST_ICEWM_CONFIG:-}" ] && cp "$ECLIPSE_TEST_ICEWM_CONFIG"/* "$ICEWM_PRIVCFG/"
  fi
  wm_command=("$ECLIPSE_TEST_WM")
  case "$ECLIPSE_TEST_WM" in
  xfwm4) wm_command=(xfwm4 --compositor=off) ;;
  kwin_x11) wm_command=(kwin_x11 --replace) ;;
  esac
  if [ "$ECLIPSE_TEST_WM" = xfwm4 ] || [ "$ECLIPSE_TEST_WM" = kwin_x11 ]; then
    bus_pid=$(dbus-daemon --session --fork --print-pid --address="unix:path=$XDG_RUNTIME_DIR/bus")
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  fi
  # In a process group of its own, which cleanup ends whole: fluxbox leaves a forked child behind
  # otherwise, and the panel its plugins.
  HOME="$wm_home" setsid "${wm_command[@]}" >"$scratch/.wm.log" 2>&1 &
  wm_pid=$!
  # A window manager is at work once it has announced itself on the root window and published the work
  # area, which it does at the end of its start (KWin publishes none until a window asks).
  wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
      { [ "$ECLIPSE_TEST_WM" = kwin_x11 ] || xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='; }
  }
  for _ in $(seq 150); do
    wm_ready && break
    sleep 0.1
  done
  wm_ready || fail "$ECLIPSE_TEST_WM did not start: $(cat "$scratch/.wm.log")"
  echo "window manager: $ECLIPSE_TEST_WM"
  # A panel at the top of the screen, which keeps its rows out of the work area.
  if [ -n "${ECLIPSE_TEST_PANEL:-}" ]; then
    HOME="$wm_home" setsid "$ECLIPSE_TEST_PANEL" >"$scratch/.panel.log" 2>&1 &
    panel_pid=$!
    panel_top_rows=0
    for _ in $(seq 150); do
      panel_top_rows=$(xprop -root _NET_WORKAREA | sed -n 's/.*= *[0-9]*, *\([0-9]*\),.*/\1/p')
      [ "${panel_top_rows:-0}" -gt 0 ] && break
      sleep 0.1
    done
    [ "${panel_top_rows:-0}" -gt 0 ] || fail "$ECLIPSE_TEST_PANEL reserved no rows: $(cat "$scratch/.panel.log")"
    echo "panel: $ECLIPSE_TEST_PANEL keeps rows 0..$((panel_top_rows - 1))"
  fi
fi

# Starts a Wayland compositor beside the X server: weston without a screen of its own (headless, 1600 x 1024,
# no keyboard or mouse), with its desktop shell; sets WAYLAND_DISPLAY. --debug lets weston_screenshot work.
start_weston() {
  weston --backend=headless-backend.so --use-pixman --width=1600 --height=1024 --idle-time=0 --debug \
    --socket=eclipse-wayland >"$scratch/.weston.log" 2>&1 &
  weston_pid=$!
  export WAYLAND_DISPLAY=eclipse-wayland
  # Ready once its shell has drawn the panel: a screenshot then succeeds and is not black.
  for _ in $(seq 100); do
    weston_screenshot "$scratch/.weston.png" 2>/dev/null &&
      [ "$(convert "$scratch/.weston.png" -format '%[fx:mean>0.05]' info:)" = 1 ] && return 0
    sleep 0.1
  done
  fail "weston did not start"
}

# A screenshot of weston's whole output into the file $1.
weston_screenshot() {
  local shots="$scratch/.weston-shots"
  rm -rf "$shots" && mkdir "$shots"
  (cd "$shots" && timeout 10 weston-screenshooter) >/dev/null 2>&1 || return 1
  mv "$shots"/*.png "$1" 2>/dev/null
}

# Runs the program in the background with the scratch directory as its current directory.
start_program() {
  (cd "$scratch" && exec "$@") >"$scratch/.program.out" 2>"$scratch/.program.err" &
  program_pid=$!
}

# Prints the id of the first visible window whose name matches.
wait_for_window() {
  local id
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no visible window named $1; the windows there:" >&2
  xwininfo -root -tree 2>&1 | grep -v '(has no name)' | head -n 20 >&2
  return 1
}

# Gives the window the keyboard focus and waits until it has it, so that keys typed next reach it; fails
# after 3 s (say, when the window has been closed meanwhile).
try_focus() {
  for _ in $(seq 30); do
    xdotool windowfocus "$1" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
focus_window() {
  try_focus "$1" || fail "window $1 never got the keyboard focus (focus is on $(xdotool getwindowfocus 2>&1))"
}

# The colour of one screen pixel as ImageMagick names it, e.g. srgb(255,255,255).
screen_pixel() {
  import -window root "$scratch/.screen.png"
  convert "$scratch/.screen.png" -format "%[pixel:p{$1,$2}]" info:
}

# A screenshot of the whole screen, kept as $scratch/.NAME.png.
shot() { import -window root "$scratch/.$1.png"; }

# How many pixels differ between the screenshots NAME1 and NAME2 within the rows first..last.
changed() {
  local height=$(($4 - $3 + 1))
  convert "$scratch/.$1.png" -crop "1600x${height}+0+$3" +repage "$scratch/.a.png"
  convert "$scratch/.$2.png" -crop "1600x${height}+0+$3" +repage "$scratch/.b.png"
  compare -metric AE "$scratch/.a.png" "$scratch/.b.png" null: 2>&1 | cut -d' ' -f1
}

# The status panel's layout with the fonts the project installs, whose character cell is 18 rows (the
# in-process panel test prints the cell it measures): legends down to row 565, an empty line, the panel's
# six lines in rows 583..690, nothing more down to the four key lines from row 951 (the design's three at
# the bottom, the line of the other keys above them).
panel_cell=18
panel_top=583
panel_bottom=$((panel_top + 6 * panel_cell - 1))
key_lines_top=$((1024 - 1 - 4 * panel_cell))
# The first and last row of the panel's line N (0 is the state line, 2 the time line, 5 the file line).
panel_line_rows() { echo "$((panel_top + $1 * panel_cell)) $((panel_top + ($1 + 1) * panel_cell - 1))"; }

# Waits up to $2 seconds until the panel's state line differs from (with "differs") or equals (with
# "equals") the one in screenshot $1; fails otherwise.
wait_for_state_line() {
  local reference=$1 seconds=$2 want=$3 first last differ deadline
  read -r first last <<<"$(panel_line_rows 0)"
  deadline=$(($(date +%s) + seconds))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    shot state
    differ=$(changed "$reference" state "$first" "$last")
    [ "$want" = differs ] && [ "$differ" -gt 0 ] && return 0
    [ "$want" = equals ] && [ "$differ" -eq 0 ] && return 0
    sleep 0.1
  done
  return 1
}

# The id of the mapped input dialog, or nothing.
dialog_window() {
  xdotool search --onlyvisible --name '^(Eingabe|Input)$' 2>/dev/null | head -n1 || true
}

# Sets X, Y, WIDTH and HEIGHT to the window's own area on the screen. (xdotool's geometry counts a window
# manager's frame offset twice.)
window_geometry() {
  local info
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  X=$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
  WIDTH=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$info")
  HEIGHT=$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$info")
  [ -n "$X" ] && [ -n "$Y" ] && [ -n "$WIDTH" ] && [ -n "$HEIGHT" ]
}

# Succeeds when the screen shows the input dialog itself inside its window's rectangle, not only a mapped
# window: the green tick of OK, the red sign of Abbruch and the dark prompt text on its white ground.
# Prints a fingerprint of the prompt it shows, so that a caller can tell one question from the next.
dialog_seen() {
  local X Y WIDTH HEIGHT colours
  window_geometry "$1" || return 1
  import -window root "$scratch/.seen.png" 2>/dev/null || return 1
  convert "$scratch/.seen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$scratch/.dialog.png" || return 1
  colours=$(convert "$scratch/.dialog.png" -format %c histogram:info:-)
  count() { awk -v c="$1" 'index($0, c) { sum += $1 } END { print sum + 0 }' <<<"$colours"; }
  [ "$(count '#00A000')" -ge 10 ] || return 1
  [ "$(count '#FF0000')" -ge 10 ] || return 1
  [ "$(count '#FFFFFF')" -ge $((WIDTH * HEIGHT / 2)) ] || return 1
  # The prompt's row band: dark glyph pixels there, and their pattern as the fingerprint. Qt draws the dialog
  # QT_SCALE_FACTOR times as large as designed.
  local band=$((22 * ${QT_SCALE_FACTOR:-1}))
  convert "$scratch/.dialog.png" -crop "${WIDTH}x${band}+0+${band}" +repage -threshold 50% "$scratch/.prompt.png"
  [ "$(convert "$scratch/.prompt.png" -format '%[fx:int((1-mean)*w*h)]' info:)" -ge 20 ] || return 1
  echo "${WIDTH}x${HEIGHT}+${X}+${Y}:$(convert "$scratch/.prompt.png" gray:- | md5sum | cut -c1-16)"
}

# Waits until a question other than the one fingerprinted $1 (nothing: any) is seen on the screen and has
# the keyboard focus; sets $dialog to its window and $seen to its fingerprint. $2 names it in a failure.
wait_for_question() {
  # A question seen just as it closed cannot take the focus: look again.
  for _ in 1 2 3; do
    seen=
    for _ in $(seq 150); do
      dialog=$(dialog_window)
      if [ -n "$dialog" ] && seen=$(dialog_seen "$dialog") && [ "$seen" != "$1" ]; then break; fi
      seen=
      sleep 0.1
    done
    [ -n "$seen" ] || fail "$2 was never seen on the screen"
    try_focus "$dialog" && return 0
  done
  fail "$2 never took the keyboard focus (focus is on $(xdotool getwindowfocus 2>&1))"
}

# Answers the program's questions as a user would: for each answer, wait until a new question is seen on
# the screen, give the dialog the focus, type the answer (nothing: accept the proposal) and press Enter.
# Then waits until no question is left open.
answer_questions() {
  local n=0 previous=
  for answer in "$@"; do
    n=$((n + 1))
    wait_for_question "$previous" "question $n"
    [ -n "$answer" ] && xdotool type --delay 40 "$answer"
    xdotool key Return
    previous=$seen
  done
  for _ in $(seq 150); do
    [ -z "$(dialog_window)" ] && return 0
    sleep 0.1
  done
  fail "a question is still open after $n answers"
}

# Starts the program, answers its five questions with the given texts (nothing: accept the proposal) with
# the mouse at the point $1,$2 of the screen, and gives the main window, $window, the keyboard focus.
start_and_answer() {
  local x=$1 y=$2
  shift 2
  start_program "$program"
  window=$(wait_for_window '^eclipsetiming$')
  xdotool mousemove "$x" "$y"
  answer_questions "$@"
  focus_window "$window"
}

# The program must end by itself within 20 s with exit status 0; $1 says what should have ended it.
expect_exit_zero() {
  for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$program_pid" 2>/dev/null && fail "$1 did not end the program"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=
  [ "$status" -eq 0 ] || fail "$1 ended the program with status $status"
}
