#!/bin/sh
# Seed GIF files (one frame, an animation with transparency, an interlaced frame) into the folder $1.
set -e
mkdir -p "$1"
convert -size 6x4 xc:red "$1/still.gif"
convert -delay 50 -size 6x4 xc:red -size 6x4 xc:none -dispose Background -size 6x4 xc:blue "$1/animation.gif"
convert -size 6x9 gradient:red-blue -interlace GIF "$1/interlaced.gif"
# Tiny files with huge canvases.
cp "$(dirname "$0")/../tests/inputs/"canvas-*.gif "$1/"
