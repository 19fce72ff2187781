#!/usr/bin/env bash
# What the builds of a source tree cost, from their ninja logs: the CPU-minutes of each build
# folder (compiles and links summed), and the slowest test files to compile in the main build.
#   scripts/ninja-times.sh [source folder] [how many slow files]
set -euo pipefail
src=${1:-.}
count=${2:-10}
# A command with several outputs is logged once per output: count it once.
unique() { awk -F'\t' '!/^#/ && !seen[$1 FS $2 FS $5]++' "$1"; }

for log in "$src"/build*/.ninja_log; do
  [[ -f "$log" ]] || continue
  unique "$log" | awk -F'\t' -v dir="$(basename "$(dirname "$log")")" '
    { cpu += $2 - $1; if (!first || $1 < first) first = $1; if ($2 > last) last = $2 }
    END { printf "ninja: %-12s %6.1f CPU-minutes, %5.1f minutes from first to last job\n",
                 dir, cpu / 60000, (last - first) / 60000 }'
done
if [[ -f "$src/build/.ninja_log" ]]; then
  echo "ninja: slowest test files to compile (seconds, build/):"
  unique "$src/build/.ninja_log" | awk -F'\t' '$4 ~ /^tests\/.*\.o$/ {
      file = $4; sub(/^.*CMakeFiles\/[^\/]*\.dir\//, "", file); sub(/\.o$/, "", file)
      printf "%7.1f  tests/%s\n", ($2 - $1) / 1000, file }' | sort -rn | head -n "$count"
fi
