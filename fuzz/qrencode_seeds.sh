#!/bin/bash
# Seeds for fuzz_qrencode: a level-and-version byte, then text of each mode and of mixed modes.
set -e
cd "$1"
printf '\1HELLO WORLD' > alphanumeric.dat
printf '\0abc12345678' > mixed.dat
printf '\3\210\237\223\361' > kanji.dat
printf '\240\343\201\202 0123456789' > version40.dat
