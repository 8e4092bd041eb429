#!/usr/bin/env bash
# make_locales.sh DIR LOCALE...: makes the locales (de_DE.UTF-8, ...) in DIR, for LOCPATH, unless they are
# there already. The locales package brings their sources; nothing outside DIR changes.
set -euo pipefail
dir=$1
shift
mkdir -p "$dir"
for locale in "$@"; do
  [ -e "$dir/$locale/LC_CTYPE" ] && continue
  # Warnings about the sources (exit status 1) leave a usable locale.
  localedef -c -i "${locale%%.*}" -f "${locale#*.}" "$dir/$locale" || [ -e "$dir/$locale/LC_CTYPE" ]
done
