#!/usr/bin/env bash
# Seeds for sound_commands_fuzz: the WAV and Ogg Vorbis seeds of the sound readers.
set -euo pipefail
out=${1:?usage: sound_commands_seeds.sh FOLDER}
here=$(dirname "$0")
bash "$here/wav_seeds.sh" "$out"
bash "$here/ogg_sound_seeds.sh" "$out"
