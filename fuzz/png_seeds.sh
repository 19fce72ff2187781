#!/bin/sh
# Seed PNG files of several colour types, bit depths and interlacing into the folder $1.
set -e
mkdir -p "$1"
convert -size 7x5 gradient:red-blue "$1/rgb.png"
convert -size 7x5 gradient:white-black -colorspace gray -depth 2 -define png:color-type=0 -define png:bit-depth=2 "$1/grey2.png"
convert -size 7x5 gradient:red-blue -colors 4 -interlace PNG "$1/palette_interlaced.png"
convert -size 7x5 xc:none -fill red -draw 'point 1,1' -depth 16 "$1/rgba16.png"
# A header whose text chunk claims over 1 GB.
cp "$(dirname "$0")/../tests/inputs/"text-chunk-1gb.png "$1/"
