#!/bin/bash
# Seeds for fuzz_paths: two texts apart by a 0 byte, with roots, dots, separators and raw paths.
set -e
cd "$1"
printf 'media/sub/../file.txt\0/root.txt' > relative
printf 'raw:/tmp/a/./b/../c\0d\\e' > raw
printf '/\0..' > rooted
printf 'a\\b\\..\\c/\0../x' > backslashes
printf 'C:/drive\0a:b' > drive
