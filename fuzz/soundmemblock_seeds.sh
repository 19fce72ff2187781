#!/bin/bash
# Seeds for fuzz_soundmemblock: sound memblocks of both sample sizes and channel counts, and
# headers that claim more frames than follow.
set -e
cd "$1"
u16() { printf "$(printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)))"; }
u32() { u16 $(($1 & 65535)); u16 $(($1 >> 16 & 65535)); }
block() {  # block <channels> <bits> <rate> <frames> <sample bytes>
  u16 "$1"; u16 "$2"; u32 "$3"; u32 "$4"; yes 'Zq' | tr -d '\n' | head -c "$5"
}
block 1 16 22050 8 16 > mono16.bin
block 2 16 44100 4 16 > stereo16.bin
block 1 8 8000 12 12 > mono8.bin
block 2 8 11025 3 6 > stereo8.bin
block 2 16 44100 1000000 16 > short_data.bin
block 3 24 0 2 12 > bad_format.bin
