#!/bin/sh
# Seed image memblocks into the folder $1: a whole 2 x 2 image, one missing its last pixel, and a
# header alone.
set -e
mkdir -p "$1"
printf '\002\000\000\000\002\000\000\000\040\000\000\000\377\000\000\377\000\377\000\377\000\000\377\377\377\377\377\377' > "$1/whole.bin"
printf '\002\000\000\000\002\000\000\000\040\000\000\000\377\000\000\377\000\377\000\377\000\000\377\377' > "$1/short.bin"
printf '\377\377\000\000\377\377\000\000\040\000\000\000' > "$1/header.bin"
