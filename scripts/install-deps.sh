#!/usr/bin/env bash
# Installs, from Debian's archive, whatever this machine still lacks to build, run and test eclipsetiming.
# Safe to run again: packages already present are left alone and the package lists are fetched only when needed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev            # Widgets, Gui and the Test module
  libxcb1-dev             # the dialog's frame hints to the X server
  libfontconfig-dev       # the font set-up started early, beside Qt's own start
  libavcodec-dev libavformat-dev libavutil-dev  # key "v": the screen as an H.264 MP4 video
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core       # "DejaVu Sans Mono": the window's own fixed-pitch font
  fonts-liberation        # "Liberation Mono" and "Liberation Sans": Courier and the dialog font
  xvfb xdotool x11-utils  # the real-window tests
  openbox                 # a real window manager for the real-window tests
  imagemagick             # a second BMP reader for the picture tests, and screenshots
  ffmpeg                  # ffmpeg and ffprobe: the video tests decode what key "v" recorded
  librsvg2-bin            # rsvg-convert: the icon's PNG sizes, drawn from its SVG at build time
  dpkg-dev file           # cpack -G DEB: dpkg-shlibdeps finds the package's dependencies, file the binaries
  desktop-file-utils appstream man-db  # the installation test's validators
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  sudo=sudo
else
  sudo=
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
