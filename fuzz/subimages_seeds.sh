#!/bin/sh
# Seed sub-image lists and text atlases into the folder $1.
set -e
mkdir -p "$1"
printf 'ship:0:0:2:2\nrock:2:2:2:2\r\n' > "$1/list.txt"
printf '\nsheet.png\nsize: 4,4\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nship\n  rotate: false\n  xy: 0, 0\n  size: 2, 2\n  orig: 2, 2\n  offset: 0, 0\n  index: -1\n' > "$1/one.atlas"
# A line with an empty name and a negative width.
cp "$(dirname "$0")/../tests/inputs/negative-size subimages.txt" "$1/negative.txt"
