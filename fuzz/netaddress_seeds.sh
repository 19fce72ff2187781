#!/bin/bash
# Seeds for fuzz_netaddress: escapes and IPv6 texts, good and bad.
set -e
cd "$1"
printf '%s' 'a%20b%26c%2f%41%42ab%' > escapes.txt
printf '%s' 'x-y.z_~ é' > plain.txt
printf '%s' '2001:db8:0:0:1:0:0:1' > full.txt
printf '%s' 'fe80::1' > short.txt
printf '%s' '::' > zero.txt
printf '%s' '1::2::3' > twogaps.txt
printf '%s' '::ffff:1.2.3.4' > mapped.txt
printf '%s' '12345::1%3' > bad.txt
