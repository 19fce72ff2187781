#!/usr/bin/env bash
# Seeds for wav_fuzz: small WAV files in the formats sounds come in.
set -euo pipefail
out=${1:?usage: wav_seeds.sh FOLDER}
mkdir -p "$out"
sox -n -b 16 -r 22050 -c 2 "$out/stereo16.wav" synth 0.02 sine 440
sox -n -b 8 -e unsigned -r 8000 -c 1 "$out/mono8.wav" synth 0.02 square 200
# A LIST chunk of odd size before "fmt ", which readers must step over with its pad byte.
printf 'RIFF\x2e\x00\x00\x00WAVELIST\x03\x00\x00\x00abc\x00fmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00data\x02\x00\x00\x00\x80\x81' >"$out/list.wav"
