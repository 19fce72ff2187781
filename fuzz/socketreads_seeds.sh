#!/bin/bash
# Seeds for fuzz_socketreads: a kind byte before each value (0 int, 1 unsigned, 2 float, 3 string,
# 4 a byte count and that many bytes, 5 a check for the end);
# values are little-endian.
set -e
cd "$1"
printf '\x00\x2a\x00\x00\x00\x01\xff\xff\xff\xff\x02\x00\x00\x80\x3f' > numbers.bin
printf '\x03\x05\x00\x00\x00hello\x03\x00\x00\x00\x00\x05' > strings.bin
printf '\x03\xff\xff\xff\x7f' > huge_string.bin
printf '\x03\x09\x00\x00\x00short' > cut_string.bin
printf '\x04\x06abcdef\x04\x3fxy' > blocks.bin
