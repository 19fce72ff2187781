#!/bin/sh
# Seed JPEG files (colour, grey, progressive, CMYK) into the folder $1.
set -e
mkdir -p "$1"
convert -size 16x9 gradient:red-blue "$1/colour.jpg"
convert -size 16x9 gradient:white-black -colorspace gray "$1/grey.jpg"
convert -size 16x9 gradient:yellow-green -interlace JPEG "$1/progressive.jpg"
convert -size 8x8 xc:'rgb(200,40,20)' -colorspace CMYK "$1/cmyk.jpg"
# A header declaring a size beyond the limit.
cp "$(dirname "$0")/../tests/inputs/"oversize-header.jpg "$1/"
