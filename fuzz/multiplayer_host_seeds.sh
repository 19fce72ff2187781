#!/bin/bash
# Seeds for fuzz_multiplayer_host: a client's stream after its name.
set -e
cd "$1"
u() { printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }
s() { u ${#1}; printf '%s' "$1"; }
{ u 0; u 7; u 2; u 1; s speed; u 0; u 1; u 0; } > variables.bin
{ u 2; u 2; s a; u 1; u 0; u 1; s b; u 0; u 1; u 0; u 3; u 2; u 0; u 5; u 1; u 6; } > changes.bin
{ u 5; u 99; u 0; u 3; printf abc; u 5; u 0; u 1; u 2; printf hi; } > messages.bin
{ u 5; u 0; u 0; u 5000; } > oversize.bin
{ u 2; u 4294967295; } > hugecount.bin
{ u 6; u 6; u 9; } > leave.bin
