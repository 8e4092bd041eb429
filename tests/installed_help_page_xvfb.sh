#!/usr/bin/env bash
# The installed program, started from another directory on a real X server, carries the window class its
# menu entry names, finds its help page in the data directory and shows it: dark text in the top left
# corner of the screen, from two cells down, and nothing beside the first line. Escape in the first
# question then ends it with status 0.
build=$1
source "$(dirname "$0")/xvfb_run.sh"

prefix=$scratch/.install
cmake --install "$build" --prefix "$prefix" >/dev/null
[ -f "$prefix/share/eclipsetiming/eclipsetiming.txt" ] || fail "no help page in share/eclipsetiming"
[ ! -e "$prefix/bin/eclipsetiming.txt" ] || fail "a help page beside the installed executable"

start_program "$prefix/bin/eclipsetiming"
window=$(wait_for_window '^eclipsetiming$')
# A desktop matches the window to its menu entry, and so to the icon, by the window's class.
entry_class=$(sed -n 's/^StartupWMClass=//p' "$prefix"/share/applications/*.desktop)
window_class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
[ -n "$entry_class" ] && [ "$entry_class" = "$window_class" ] ||
  fail "the window's class \"$window_class\" is not the menu entry's \"$entry_class\""
dialog_up() { xdotool search --onlyvisible --name '^Eingabe$' 2>/dev/null | head -n1 || true; }
for _ in $(seq 100); do [ -n "$(dialog_up)" ] && break; sleep 0.1; done
dialog=$(dialog_up)
[ -n "$dialog" ] || fail "the first question did not appear"

# Dark pixels (below half brightness) in a rectangle of the screen, given as WxH+X+Y.
dark_pixels() {
  convert "$scratch/.help.png" -crop "$1" +repage -colorspace gray -threshold 50% -negate \
    -format '%[fx:round(mean*w*h)]' info:
}
# The page follows the question onto the screen within moments.
for _ in $(seq 30); do
  import -window root "$scratch/.help.png"
  page=$(dark_pixels 640x460+0+0)
  [ "$page" -ge 10000 ] && break
  sleep 0.1
done
above=$(dark_pixels 1600x6+0+0)
first_line=$(dark_pixels 440x20+0+10)
beside=$(dark_pixels 900x20+700+10)
echo "dark pixels: page $page, above it $above, first line $first_line, beside it $beside"
[ "$page" -ge 10000 ] || fail "no help page in the top left corner ($page dark pixels)"
[ "$above" -eq 0 ] || fail "something dark above the help page"
[ "$first_line" -ge 300 ] && [ "$beside" -eq 0 ] || fail "the first line of the help page is not where it belongs"

xdotool windowfocus "$dialog"
xdotool key Escape
expect_exit_zero Escape
echo "installed help page test passed"
