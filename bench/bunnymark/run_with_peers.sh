#!/usr/bin/env bash
# Runs the engine's bunnymark (bunnymark_zyr) beside the peer libraries of the shared bench-peers
# folder, interleaved, and prints two tables through its table.py: the peers as they come (no
# multisampling) beside the engine with antialiasing off, and the peers with 4x multisampling
# (--msaa 4, LOVE with BUNNY_MSAA=4) beside the engine with antialiasing on. The engine's pixel
# format always has 4 samples; every side names its sample count, and the engine its antialiasing
# mode, in its renderer text. The peers are built from their read-only sources into the build
# folder; nothing is written beside them.
#
# Knobs (defaults in brackets): BUILD [build/ of this tree], PEERS_DIR [../shared/bench-peers beside the repository],
# PEERS [sfml-vertexarray sfml-sprite sdl2-rendercopy sdl2-rendercopy-nobatch love-draw
# love-spritebatch], NS [10000 50000], SIZES [32 4], MSAA [0 4] (the peers' sample counts),
# REPEAT [3], WARMUP [60], FRAMES [300], SEED [12345], TIMEOUT [120], TUNE_MALLOC [0] (1 raises
# glibc's trim threshold for every run).
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi

BUILD=${BUILD:-$REPO/build}
PEERS_DIR=${PEERS_DIR:-$(cd "$REPO/../shared/bench-peers" 2>/dev/null && pwd)}
PEERS=${PEERS:-"sfml-vertexarray sfml-sprite sdl2-rendercopy sdl2-rendercopy-nobatch love-draw love-spritebatch"}
NS=${NS:-"10000 50000"}
SIZES=${SIZES:-"32 4"}
MSAA=${MSAA:-"0 4"}
REPEAT=${REPEAT:-3}
WARMUP=${WARMUP:-60}; FRAMES=${FRAMES:-300}; SEED=${SEED:-12345}; TIMEOUT=${TIMEOUT:-120}
TUNE_MALLOC=${TUNE_MALLOC:-0}
OUT="$BUILD/bench-peers"
mkdir -p "$OUT/bin" "$OUT/assets" "$OUT/logs"
RESULTS="$OUT/results-malloc$TUNE_MALLOC-n${NS// /-}.txt"; : > "$RESULTS"
# One file a table.
for samples in $MSAA; do : > "$RESULTS.msaa$samples"; done

want() { case " $PEERS " in *" $1 "*) return 0;; *) return 1;; esac; }

cmake --build "$BUILD" -j3 --target bunnymark_zyr >/dev/null || exit 1
if want sfml-vertexarray || want sfml-sprite; then
  g++ -O2 -std=c++17 "$PEERS_DIR/sfml/bunnymark_sfml.cpp" -o "$OUT/bin/bunnymark_sfml" \
    $(pkg-config --cflags --libs sfml-graphics) -lGL || exit 1
fi
if want sdl2-rendercopy || want sdl2-rendercopy-nobatch; then
  g++ -O2 -std=c++17 "$PEERS_DIR/sdl2/bunnymark_sdl2.cpp" -o "$OUT/bin/bunnymark_sdl2" \
    $(pkg-config --cflags --libs sdl2 SDL2_image) -lGL || exit 1
fi
for size in $SIZES; do /usr/bin/python3 "$PEERS_DIR/tools/gen_sprite.py" "$size" "$OUT/assets/sprite$size.png" || exit 1; done
if [ "$TUNE_MALLOC" = 1 ]; then export GLIBC_TUNABLES=glibc.malloc.trim_threshold=4294967296; fi
{
  echo "# date: $(date -u +%Y-%m-%dT%H:%M:%SZ)  nproc: $(nproc)  load: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "# GLIBC_TUNABLES: ${GLIBC_TUNABLES:-default}  frames: warmup $WARMUP, measured $FRAMES, seed $SEED"
} | tee -a "$RESULTS"

# Runs one configuration and files its RESULT line under the table of its sample count.
run() {  # peer samples n size pass
  local peer=$1 samples=$2 n=$3 size=$4 pass=$5
  local common=(--n "$n" --size "$size" --sprite "$OUT/assets/sprite$size.png"
                --warmup "$WARMUP" --frames "$FRAMES" --seed "$SEED")
  local cmd
  case $peer in
    zyr-sprites)             cmd=("$BUILD/bench/bunnymark_zyr" "${common[@]}" --antialias $((samples > 0)));;
    sfml-vertexarray)        cmd=("$OUT/bin/bunnymark_sfml" --mode vertexarray "${common[@]}" --msaa "$samples");;
    sfml-sprite)             cmd=("$OUT/bin/bunnymark_sfml" --mode sprite "${common[@]}" --msaa "$samples");;
    sdl2-rendercopy)         cmd=("$OUT/bin/bunnymark_sdl2" --batch 1 "${common[@]}" --msaa "$samples");;
    sdl2-rendercopy-nobatch) cmd=("$OUT/bin/bunnymark_sdl2" --batch 0 "${common[@]}" --msaa "$samples");;
    love-draw)               cmd=(env BUNNY_MSAA="$samples" love "$PEERS_DIR/love" --mode draw "${common[@]}");;
    love-spritebatch)        cmd=(env BUNNY_MSAA="$samples" love "$PEERS_DIR/love" --mode batch "${common[@]}");;
    *) echo "unknown peer $peer" >&2; exit 2;;
  esac
  local log="$OUT/logs/$peer-msaa$samples-$n-$size-malloc$TUNE_MALLOC-pass$pass.log"
  timeout -k 5 "$TIMEOUT" "${cmd[@]}" > "$log" 2>&1
  local rc=$?
  local line
  line=$(grep -m1 '^RESULT ' "$log")
  if [ -z "$line" ]; then
    local status=fail; [ $rc -eq 124 ] && status="timeout>${TIMEOUT}s"
    line="RESULT peer=$peer n=$n size=$size status=$status"
    if [ "$samples" != 0 ]; then
      [ "$peer" = zyr-sprites ] && peer=zyr-sprites-antialias || peer=$peer-msaa$samples
      line="RESULT peer=$peer n=$n size=$size status=$status"
    fi
  fi
  echo "$line" | tee -a "$RESULTS" >&2
  echo "$line" >> "$RESULTS.msaa$samples"
}

for pass in $(seq 1 "$REPEAT"); do
  for size in $SIZES; do
    for n in $NS; do
      for samples in $MSAA; do
        run zyr-sprites "$samples" "$n" "$size" "$pass"
        for peer in $PEERS; do run "$peer" "$samples" "$n" "$size" "$pass"; done
      done
    done
  done
done

for samples in $MSAA; do
  if [ "$samples" = 0 ]; then echo; echo "## The peers without multisampling, the engine with antialiasing off"
  else echo; echo "## The peers at ${samples}x multisampling, the engine with antialiasing on"; fi
  echo "(the engine's pixel format has 4 samples either way; load average at the end: $(cut -d' ' -f1-3 /proc/loadavg))"
  /usr/bin/python3 "$PEERS_DIR/tools/table.py" "$RESULTS.msaa$samples"
done
