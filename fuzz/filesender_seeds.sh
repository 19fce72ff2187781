#!/bin/bash
# Seeds for fuzz_filesender: a receiver's requests, a count and then that many file indices
# (32-bit, little-endian).
set -e
cd "$1"
u() { printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }
{ u 2; u 0; u 1; } > both.bin
{ u 1; u 1; } > second.bin
{ u 2; u 1; u 1; } > twice.bin
{ u 1; u 7; } > bad_index.bin
{ u 3; u 0; u 1; u 0; } > too_many.bin
{ u 4294967295; } > huge_count.bin
{ u 2; u 0; } > cut.bin
