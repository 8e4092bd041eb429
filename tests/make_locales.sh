#!/usr/bin/env bash
# Makes the locales in which the tests read the system's messages (German, Turkish, Japanese) in the directory given,
# for LOCPATH, unless they are there already. The locales package brings their sources and the C library's
# translations; nothing outside the directory changes.
set -euo pipefail
dir=$1
shift
mkdir -p "$dir"
for locale in "$@"; do
  [ -e "$dir/$locale/LC_CTYPE" ] && continue
  # Warnings about the sources (exit status 1) leave a usable locale.
  localedef -c -i "${locale%%.*}" -f "${locale#*.}" "$dir/$locale" || [ -e "$dir/$locale/LC_CTYPE" ]
done
