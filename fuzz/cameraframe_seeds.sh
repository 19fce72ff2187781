#!/bin/bash
# Seeds for fuzz_cameraframe: a size (width - 1 and height - 1, 16 bits each), then frame bytes.
set -e
cd "$1"
printf '\4\0\2\0' > empty.dat
{ printf '\4\0\2\0'; head -c 48 /dev/zero | tr '\0' '\200'; } > whole5x3.dat
{ printf '\1\0\1\0'; printf '\377\0\0\0\0\377'; } > short.dat
