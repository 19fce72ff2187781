#!/bin/bash
# Seeds for fuzz_multiplayer_client: a host's stream, handshake first (accepted, ID, list).
set -e
cd "$1"
u() { printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }
s() { u ${#1}; printf '%s' "$1"; }
{ u 1; u 2; u 1; u 1; s host; u 1; s lives; u 0; u 0; u 3; } > handshake.bin
{ cat handshake.bin; u 0; u 2; u 1; u 0; u 2; u 0; } > ping.bin
{ cat handshake.bin; u 1; u 3; s other; u 2; u 3; u 1; s speed; u 1; u 1; u 7; } > newclient.bin
{ cat handshake.bin; u 3; u 1; u 1; u 0; u 9; u 3; u 1; u 1; u 5; u 9; } > changes.bin
{ cat handshake.bin; u 5; u 1; u 3; printf abc; u 4; u 1; u 4; u 2; u 6; } > message.bin
{ u 1; u 2; u 4294967295; } > hugelist.bin
{ u 0; } > refused.bin
