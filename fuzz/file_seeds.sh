#!/bin/bash
# Seeds for fuzz_file: lines, terminated and prefixed strings, and raw values.
set -e
cd "$1"
printf 'first line\r\nsecond\nthird\r\n\r\nno end' > lines.dat
printf 'one\0two\0\0three' > strings.dat
printf '\5\0\0\0hello\377\377\377\177cut' > prefixed.dat
printf '\1\0\0\0\0\0\200\77\377' > values.dat
