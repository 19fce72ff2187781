#!/bin/sh
# The engine's 2D world (and its sprite bodies) and unmodified Box2D on the same scenes, one after
# the other, in rounds: the programs take turns, so a change of the machine's load reaches all of
# them alike. Each round prints the load and every benchmark's median of its repetitions.
# Usage: bench/physics2d_compare.sh [build folder] [rounds]
set -e
build=${1:-build}
rounds=${2:-1}
cmake --build "$build" --target bench_physics2d_stock bench_physics2d_bench bench_physics2d_sprites_bench >/dev/null
round=1
while [ "$round" -le "$rounds" ]; do
  echo "round $round: load $(cut -d ' ' -f 1-3 /proc/loadavg)"
  for program in bench_physics2d_stock bench_physics2d_bench bench_physics2d_sprites_bench; do
    "$build/bench/$program" 2>/dev/null | grep _median
  done
  round=$((round + 1))
done
