#!/bin/bash
# Seeds for fuzz_networkpacket: a read-order byte, then the payload.
set -e
cd "$1"
printf '\x00\x03\x00\x00\x00abc' > string.bin
printf '\x55\x2a\x00\x00\x00\xff\xff\xff\xff' > integers.bin
printf '\x00\xff\xff\xff\x7fshort' > longcount.bin
printf '\x00\x00\x00\x00\x00\x02\x00\x00\x00\xc3\xa9' > utf8.bin
head -c 1401 /dev/zero | tr '\0' '\001' > full.bin
