#!/usr/bin/env bash
# Saving on a USB stick's file system: exFAT through FUSE (exfat-fuse), which has no unnamed files, no
# no-replace rename and no hard links. The real program under Xvfb, in a directory of an exFAT image:
# "s", "d" and "v" write complete files under their numbered names, and the first save removes the hidden
# draft that a killed run left there, but not that of a process that runs.
# Mounting needs root, /dev/fuse and a loop device: where one is missing the test says so and is skipped.
program=$1
skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "mounting an exFAT image needs root"
[ -c /dev/fuse ] || skip "no /dev/fuse here: FUSE file systems cannot run"
for tool in mount.exfat-fuse mkfs.exfat losetup fusermount3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
done

source "$(dirname "$0")/xvfb_run.sh"
source "$(dirname "$0")/video_checks.sh"

stick=$(mktemp -d)
loop=
sleeper=
unmount() {
  [ -n "$sleeper" ] && kill "$sleeper" 2>/dev/null || true
  mountpoint -q "$stick/mnt" && { umount "$stick/mnt" || fusermount3 -u "$stick/mnt" || true; }
  [ -n "$loop" ] && losetup -d "$loop" 2>/dev/null || true
  rm -rf "$stick"
  cleanup
}
trap unmount EXIT
truncate -s 64M "$stick/image"
mkfs.exfat "$stick/image" >/dev/null || fail "mkfs.exfat failed"
# exfat-fuse run by root mounts a block device only.
loop=$(losetup -f --show "$stick/image" 2>"$stick/losetup.err") || skip "no loop device: $(cat "$stick/losetup.err")"
mkdir "$stick/mnt"
mount.exfat-fuse "$loop" "$stick/mnt" >"$stick/mount.log" 2>&1 || skip "FUSE cannot mount here: $(cat "$stick/mount.log")"
usb="$stick/mnt"
# The file system this test is for: it refuses hard links.
echo probe >"$usb/probe"
! ln "$usb/probe" "$usb/probe-link" 2>/dev/null || fail "this exFAT mount makes hard links"
rm -f "$usb/probe"

# A draft that an ended run left behind, and one of a process that runs.
(exit 0) &
ended=$!
wait "$ended"
sleep 600 &
sleeper=$!
echo "half a video" >"$usb/.partial-$ended-0.tmp"
echo "being written" >"$usb/.partial-$sleeper-0.tmp"

press() {
  focus_window "$1"
  xdotool key "$2"
}

(cd "$usb" && exec "$program") >"$scratch/.program.out" 2>"$scratch/.program.err" &
program_pid=$!
window=$(wait_for_window '^eclipsetiming$')
xdotool mousemove 800 300
answer_questions '' '' '' '' ''
press "$window" s
wait_for_file "$usb/eclipsetiming01.bmp"
press "$window" d
press "$window" v
sleep 2
press "$window" v
wait_for_file "$usb/eclipsetimingV01.mp4"
press "$window" ctrl+c
expect_exit_zero Ctrl+C
! grep -q 'Cannot' "$scratch/.program.err" || fail "errors: $(cat "$scratch/.program.err")"

# The picture: the upper half of the screen, whole.
picture="$usb/eclipsetiming01.bmp"
[ "$(stat -c %s "$picture")" -eq $((54 + 1600 * 3 * 512)) ] || fail "$picture has $(stat -c %s "$picture") bytes"
[ "$(identify -format '%w x %h' "$picture")" = "1600 x 512" ] || fail "$picture: $(identify "$picture" 2>&1)"
# The data file: 100 periods of 90 steps, down to the last row.
data="$usb/eclipsetimingD01.csv"
grep -q '^step,time,' "$data" || fail "$data has no column names"
[ "$(tail -n1 "$data" | cut -d, -f1)" = 8999 ] || fail "$data is cut short: $(tail -c 200 "$data")"
unzip -tq "${data%.csv}.xlsx" >/dev/null || fail "the workbook is not whole: $(unzip -tq "${data%.csv}.xlsx" 2>&1)"
check_video "$usb/eclipsetimingV01.mp4" 10
[ "$(ls -A "$usb" | tr '\n' ' ')" = \
  ".partial-$sleeper-0.tmp eclipsetiming01.bmp eclipsetimingD01.csv eclipsetimingD01.xlsx eclipsetimingV01.mp4 " ] ||
  fail "files on the stick: $(ls -A "$usb" | tr '\n' ' ')"
[ "$(cat "$usb/.partial-$sleeper-0.tmp")" = "being written" ] || fail "the running process's draft was changed"
echo "exFAT test passed"
