#!/bin/bash
# Seeds for fuzz_loadimage: a kind byte (0 PNG, 1 JPEG, 2 GIF, 3 BMP) and then a small image of
# that kind, among them long thin ones and a QR code.
set -e
corpus=$1
mkdir -p "$corpus"
made=$(mktemp -d)
trap 'rm -rf "$made"' EXIT
keep() {  # keep <kind byte> <file made>
  { printf "\\x0$1"; cat "$made/$2"; } > "$corpus/$2"
}
seed() {  # seed <kind byte> <name> <convert arguments...>
  local kind=$1 name=$2
  shift 2
  convert "$@" "$made/$name"
  keep "$kind" "$name"
}
seed 0 rgba.png -size 6x4 xc:none -fill red -draw 'point 1,1'
seed 0 thin_row.png -size 300x1 gradient:red-blue
seed 0 thin_column.png -size 1x300 gradient:white-black -colorspace gray
seed 1 grey.jpg -size 8x8 gradient:white-black -colorspace gray -quality 60
seed 1 tall.jpg -size 2x240 gradient:red-blue
seed 2 two_frames.gif -size 5x3 -delay 10 xc:red xc:blue
seed 2 wide.gif -size 250x1 gradient:red-blue -colors 8
seed 3 rgb.bmp -size 7x5 gradient:red-blue -type truecolor
seed 3 palette.bmp -size 7x5 gradient:red-blue -colors 4 -type palette
if command -v qrencode > /dev/null; then
  qrencode -s 2 -m 2 -o "$made/qr.png" "zyr"
  keep 0 qr.png
fi
