# Sourced by the tests that read back the program's videos with FFmpeg's ffprobe and ffmpeg (after
# xvfb_run.sh, whose fail they use): probe, fact, wait_for_file, check_video.

# The first video stream's facts, one key=value a line, every frame counted by decoding.
probe() {
  ffprobe -v error -count_frames -select_streams v:0 \
    -show_entries stream=codec_name,pix_fmt,width,height,nb_read_frames:format_tags=comment \
    -of default=noprint_wrappers=1 "$1"
}
fact() { sed -n "s/^$1=//p" <<<"$2"; }

# Waits up to 30 s for the file; the video is named once the encoder has finished it.
wait_for_file() {
  for _ in $(seq 300); do [ -f "$1" ] && return 0; sleep 0.1; done
  fail "no $1 (there: $(ls -A "$(dirname "$1")" | tr '\n' ' '))"
}

# A finished video: it decodes without one error, is H.264 in 4:2:0 of the screen's size, and holds one frame
# for each step the metadata names.
check_video() {
  local file=$1 errors facts steps first last frames
  errors=$(ffmpeg -nostdin -v error -i "$file" -f null - 2>&1) || fail "ffmpeg could not decode $file: $errors"
  [ -z "$errors" ] || fail "decoding $file: $errors"
  facts=$(probe "$file")
  [ "$(fact codec_name "$facts")" = h264 ] || fail "$file: $facts"
  [ "$(fact pix_fmt "$facts")" = yuv420p ] || fail "$file: $facts"
  [ "$(fact width "$facts")x$(fact height "$facts")" = 1600x1024 ] || fail "$file is not of the screen's size: $facts"
  steps=$(fact TAG:comment "$facts" | grep -o 'steps [0-9]* to [0-9]*')
  read -r _ first _ last <<<"$steps"
  frames=$(fact nb_read_frames "$facts")
  echo "$file: $frames frames, $steps, $(stat -c %s "$file") bytes"
  [ -n "$first" ] && [ "$frames" -eq $((last - first + 1)) ] || fail "$file: $frames frames for $steps"
  [ "$frames" -ge "$2" ] || fail "$file: only $frames frames"
}
