#!/usr/bin/env bash
# Times a PDF and a Word conversion of the JPEG files given against plain
# `cat` of the same files (warm cache, best of N runs) and reports the peak
# memory of each conversion. A manual measurement, not a test:
#   VELLORA_DIST_DIR=build/dist outside/tools/measure-conversion.sh \
#       build/tools/outside-convert OUTDIR IMAGE...
# The conversion times are those of the call alone (the program loads the
# library once); the output is flushed to disk (fsync) before the rename.
set -euo pipefail
convert_tool=$1
outdir=$2
shift 2
runs=${RUNS:-5}
mkdir -p "$outdir"

seconds() { date +%s.%N; }
smaller() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc)" = 1 ]; then echo "$2"; else echo "$1"; fi; }

best_cat() {  # $1: null or file
  local best="" start t
  for _ in $(seq "$runs"); do
    start=$(seconds)
    if [ "$1" = null ]; then
      cat "${@:2}" > /dev/null
    else
      cat "${@:2}" > "$outdir/cat-copy.bin"
      sync -d "$outdir/cat-copy.bin"
    fi
    t=$(echo "$(seconds) - $start" | bc)
    best=$(smaller "$best" "$t")
  done
  echo "$best"
}

best_call() {  # $1: pdf or word
  local best="" t
  for _ in $(seq "$runs"); do
    t=$("$convert_tool" "$1" "$outdir/bench.$1" "${@:2}" 2>&1 >/dev/null |
        awk '/conversion call/ {print $3}')
    best=$(smaller "$best" "$t")
  done
  echo "$best"
}

peak_kb() {
  /usr/bin/time -v "$convert_tool" "$1" "$outdir/peak.$1" "${@:2}" 2>&1 >/dev/null |
    awk -F': ' '/Maximum resident set size/ {print $2}'
}

cat "$@" > /dev/null  # warm the cache
echo "files: $# ($(du -ch "$@" | tail -1 | cut -f1))"
echo "cat > /dev/null:                $(best_cat null "$@") s"
echo "cat > file, fdatasync:          $(best_cat file "$@") s"
echo "Carvelle (ZELK_ConvertPDF):     $(best_call pdf "$@") s"
echo "Dumarin (ZELK_Dumarin):         $(best_call word "$@") s"
echo "peak memory, PDF of $# images:  $(peak_kb pdf "$@") KB (1 image: $(peak_kb pdf "$1") KB)"
echo "peak memory, Word of $# images: $(peak_kb word "$@") KB (1 image: $(peak_kb word "$1") KB)"
rm -f "$outdir/cat-copy.bin" "$outdir"/peak.* "$outdir"/bench.*
