#!/usr/bin/env bash
# The status panel and key "d" on a real X server without a window manager, driven like a user with
# xdotool: accept the five proposed answers, see the panel's lines between the legends and the key lines
# (the running figures move, a pause stops them and shows at once), press "d" and read the data file back.
program=$1
source "$(dirname "$0")/xvfb_run.sh"

# In the locale the test names (CTest: a German one, whose C library writes a decimal comma), as on a
# desktop in that language.
if [ -n "${ECLIPSE_TEST_LOCALE:-}" ]; then
  # A locale that is not there would leave "C" in force, and the test would prove nothing.
  [ "$(LC_ALL="$ECLIPSE_TEST_LOCALE" printf '%.1f' 1 2>/dev/null)" = "1,0" ] ||
    fail "the locale $ECLIPSE_TEST_LOCALE is not in force (LOCPATH=${LOCPATH:-})"
  start_program env LC_ALL="$ECLIPSE_TEST_LOCALE" "$program"
else
  start_program "$program"
fi
window=$(wait_for_window '^eclipsetiming$')
xdotool mousemove 800 300

answer_questions '' '' '' '' ''
sleep 1

# Lit rows of the lower half (512..1023), one screen row number per line.
lit_rows() {
  convert "$scratch/.$1.png" -crop 1600x512+0+512 +repage -colorspace gray -threshold 5% \
    -filter box -resize '1x512!' -depth 8 txt:- |
    awk -F'[,:]' 'NR > 1 { split($3, v, /[()]/); if (v[2] + 0 > 0) print $2 + 512 }'
}

xdotool windowfocus "$window"
shot running1
sleep 0.6
shot running2
mapfile -t rows < <(lit_rows running1)
outside=$(printf '%s\n' "${rows[@]}" | awk -v t="$panel_top" -v b="$panel_bottom" -v k="$key_lines_top" '$1 >= 566 && $1 < k && ($1 < t || $1 > b)' | head -n1)
[ -z "$outside" ] || fail "lit row $outside between the legends and the key lines lies outside the panel"
for line in 0 1 2 3 4 5; do
  read -r top bottom <<<"$(panel_line_rows $line)"
  lit=$(printf '%s\n' "${rows[@]}" | awk -v t="$top" -v b="$bottom" '$1 >= t && $1 <= b' | wc -l)
  [ "$lit" -gt 4 ] || fail "panel line $line (rows $top..$bottom) is empty"
done
# The panel's text is white on black.
white=$(convert "$scratch/.running1.png" -crop "1600x$((6 * panel_cell))+0+$panel_top" +repage \
  -fill black +opaque '#FFFFFF' -fill white -opaque '#FFFFFF' -format '%[fx:mean*w*h]' info:)
echo "panel rows $panel_top..$panel_bottom: $white white pixels"
awk -v w="$white" 'BEGIN { exit !(w > 2000) }' || fail "the panel's text is not white"

state_line=($(panel_line_rows 0))
time_line=($(panel_line_rows 2))
file_line=($(panel_line_rows 5))
[ "$(changed running1 running2 "${time_line[@]}")" -gt 0 ] || fail "the time line does not move while running"

# A pause shows at once and the figures stand still.
xdotool key p
sleep 0.5
shot paused1
sleep 0.6
shot paused2
[ "$(changed running2 paused1 "${state_line[@]}")" -gt 0 ] || fail "the state line does not show the pause"
[ "$(changed paused1 paused2 "$panel_top" "$panel_bottom")" -eq 0 ] || fail "the panel moves during the pause"
xdotool key x
sleep 0.3

# Key "d": the file beside the pictures, and its name in the panel's last line.
shot before_d
for _ in 1 2 3; do
  xdotool windowfocus "$window"
  xdotool key d
  for _ in $(seq 30); do [ -f "$scratch/eclipsetimingD01.csv" ] && break; sleep 0.1; done
  [ -f "$scratch/eclipsetimingD01.csv" ] && break
done
[ -f "$scratch/eclipsetimingD01.csv" ] || fail "no data file written"
sleep 0.5
shot after_d
[ "$(changed before_d after_d "${file_line[@]}")" -gt 0 ] || fail "the panel does not name the data file"

header=$(awk '!/^#/ { print; exit }' "$scratch/eclipsetimingD01.csv")
[ "$header" = "step,time,phase,star_distance,nearer_star,brightness,magnitude_difference,planet_influence,phase_from_min_I" ] ||
  fail "header row: $header"
rows=$(($(grep -vc '^#' "$scratch/eclipsetimingD01.csv") - 1))
[ "$rows" -eq 9000 ] || fail "$rows rows, not 9000"
[[ "$(head -n1 "$scratch/eclipsetimingD01.csv")" =~ ^"# eclipsetiming "[0-9] ]] || fail "no program name and version"
grep -q '^# time steps per period = 90$' "$scratch/eclipsetimingD01.csv" || fail "the parameters are missing"
grep -q '^# ratio of masses m1/m2 = 1$' "$scratch/eclipsetimingD01.csv" || fail "the mass ratio is missing"
# Whatever the locale, a decimal point and 17 significant digits: step 1 of 90 is 1/90 periods.
grep -q '^1,0\.011111111111111112,0\.011111111111111112,' "$scratch/eclipsetimingD01.csv" ||
  fail "step 1: $(grep -m1 '^1,' "$scratch/eclipsetimingD01.csv")"
# The pictures' counter is untouched, and nothing else was written.
[ "$(ls -A "$scratch" | grep -v '^\.' | tr '\n' ' ')" = "eclipsetimingD01.csv eclipsetimingD01.xlsx " ] ||
  fail "unexpected files: $(ls -A "$scratch")"

xdotool key ctrl+c
expect_exit_zero Ctrl+C
echo "data and panel test passed"
