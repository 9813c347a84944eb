#!/bin/sh
# Lays every rendered picture (1x and 2x) out on the window background for a
# visual check: contact-sheet.sh <rendered pictures folder> <output png>
# Small pictures share one grid, large ones (wider than 64 px) a second one.
set -eu
src="$1"
out="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$(dirname "$out")"
: > "$tmp/small"
: > "$tmp/large"
for f in $(find "$src" -name '*.png' | sort); do
  w=$(identify -format '%w' "$f")
  if [ "$w" -le 64 ]; then echo "$f" >> "$tmp/small"; else echo "$f" >> "$tmp/large"; fi
done
common="-background #262B30 -fill #999999 -font DejaVu-Sans -pointsize 10 -label %t"
# shellcheck disable=SC2086
montage $common -geometry '150x70>+4+6' -tile 8x $(cat "$tmp/small") "$tmp/a.png"
# shellcheck disable=SC2086
montage $common -geometry '200x200>+6+6' -tile 6x $(cat "$tmp/large") "$tmp/b.png"
convert "$tmp/a.png" "$tmp/b.png" +repage -background "#262B30" -gravity west -append +repage "$out"
