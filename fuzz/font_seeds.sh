#!/bin/sh
# Seed font files into the folder $1: a whole TrueType font and cut-off copies of it.
set -e
mkdir -p "$1"
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
cp "$font" "$1/mono.ttf"
head -c 4096 "$font" > "$1/head.ttf"
head -c 65536 "$font" > "$1/part.ttf"
