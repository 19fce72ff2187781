#!/bin/sh
# The engine's 2D world (and its sprite bodies) and unmodified Box2D on the same scenes, one after
# the other in one run.
# Usage: bench/physics2d_compare.sh [build folder]
set -e
build=${1:-build}
cmake --build "$build" --target bench_physics2d_stock bench_physics2d_bench bench_physics2d_sprites_bench >/dev/null
"$build/bench/bench_physics2d_stock"
"$build/bench/bench_physics2d_bench"
"$build/bench/bench_physics2d_sprites_bench"
