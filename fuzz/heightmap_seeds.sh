#!/bin/bash
# Seeds for fuzz_heightmap: four choice bytes (columns, rows, smoothing, split), then the file.
set -e
cd "$1"
printf '\2\2\1\1\1\0\2\0\3\0\4\0' > grid2x2.bin
printf '\3\3\0\4xxxx\0\0\200\77\0\0\0\100\0\0\100\100\0\0\200\100' > floats.bin
printf '\5\4\2\2\377\377\0\0\377\377' > short.bin
printf '\0\0\0\0' > single.bin
