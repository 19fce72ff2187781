#!/bin/bash
# Seeds for fuzz_notification: a whole notification, one cut short, one whose count runs past
# its end, and one shorter than its header.
set -e
cd "$1"
printf '\377\377\377\177\5\0\0\0hello' > whole.dat
printf '\377\377\377\177\5\0\0\0he' > cut.dat
printf '\1\0\0\0\377\377\377\377x' > count.dat
printf '\1\2\3' > short.dat
