#!/usr/bin/env bash
# Peak memory, wall time and GUI-thread stalls of the export dialog with 50
# full-size captures: bench/app/export_memory.sh <build folder> [work folder]
# The work folder (default: a new temporary one) keeps the captures.
set -euo pipefail
build="${1:?usage: export_memory.sh <build folder> [work folder]}"
work="${2:-$(mktemp -d)}"
program="$build/bench/export_memory"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

"$program" generate "$work" 50
for kind in pdf word; do
  /usr/bin/time -v "$program" "$kind" "$work" 2> "$work/time-$kind.txt"
  grep -E "Maximum resident set size|Elapsed \(wall clock\)" "$work/time-$kind.txt" | sed 's/^\s*/  /'
done
echo "captures and documents in $work"
