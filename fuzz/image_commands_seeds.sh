#!/bin/sh
# Seeds for image_commands_fuzz: a first byte choosing the list (even) or the atlas (odd), then
# the file, into the folder $1.
set -e
mkdir -p "$1"
printf '\000ship:0:0:2:2\n48:2:2:2:2\r\n' > "$1/list"
printf '\001\nsheet.png\nsize: 4,4\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n65\n  rotate: false\n  xy: 0, 0\n  size: 2, 2\n  orig: 2, 2\n  offset: 0, 0\n  index: -1\n' > "$1/atlas"
printf '\000' > "$1/negative"
cat "$(dirname "$0")/../tests/inputs/negative-size subimages.txt" >> "$1/negative"
