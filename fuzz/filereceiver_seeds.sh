#!/bin/bash
# Seeds for fuzz_filereceiver: a sender's offer, then the files asked for.
set -e
cd "$1"
u() { printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }
s() { u ${#1}; printf '%s' "$1"; }
{ u 1; u 0; s a.txt; u 4; u 0; s a.txt; u 4; printf abcd; } > one.bin
{ u 2; u 0; s a.txt; u 3; u 0; u 1; s ../b.txt; u 3; u 0; s a.txt; u 3; printf xyz; } > upwards.bin
{ u 1; u 0; s a.txt; u 4; u 0; s b.txt; u 4; printf abcd; } > othername.bin
{ u 1; u 0; s a.txt; u 4; u 0; s a.txt; u 9; printf abcdefghi; } > toolong.bin
{ u 4294967295; } > hugecount.bin
{ u 1; u 0; s /Plugins/x_Windows64.dll; u 4; u 0; } > plugin.bin
