#!/usr/bin/env bash
# Seeds for ogg_sound_fuzz: short Ogg Vorbis files, mono and stereo.
set -euo pipefail
out=${1:?usage: ogg_sound_seeds.sh FOLDER}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sox -n -b 16 -r 22050 -c 1 "$tmp/m.wav" synth 0.05 sine 440
sox -n -b 16 -r 44100 -c 2 "$tmp/s.wav" synth 0.05 sine 300 sine 500
oggenc -Q -q 0 -o "$out/mono.ogg" "$tmp/m.wav"
oggenc -Q -q 0 -o "$out/stereo.ogg" "$tmp/s.wav"
