#!/bin/sh
# Seed alpha masks for fuzz_outline into the folder $1: size bytes, the point limit, mask bits.
set -e
mkdir -p "$1"
printf '\007\007\006\377\377\377\377\377\377\377' > "$1/opaque8x8.dat"
printf '\017\017\006\000\340\003\370\017\374\037\376\077\376\077\376\077\374\037\370\017\340\003' > "$1/disc.dat"
printf '\037\000\012\001\000\000\200' > "$1/strip.dat"
printf '\011\011\002\125\252\125\252\125\252\125\252\125\252\125' > "$1/checker.dat"
