#!/usr/bin/env bash
# Seeds for video_fuzz: tiny clips in the containers and codecs the media layer plays.
set -euo pipefail
out=${1:?usage: video_seeds.sh FOLDER}
mkdir -p "$out"
# An even size: libx264 refuses odd ones. The scaler writes past rows of this width.
clip="-f lavfi -i testsrc=size=18x10:rate=5:duration=0.6 -f lavfi -i sine=duration=0.6:sample_rate=8000"
ffmpeg -nostdin -v quiet -y $clip -c:v ffv1 -c:a pcm_s16le "$out/ffv1.mkv"
ffmpeg -nostdin -v quiet -y $clip -c:v libx264 -pix_fmt yuv420p -c:a aac "$out/h264.mp4"
ffmpeg -nostdin -v quiet -y $clip -c:v mpeg4 -c:a libmp3lame "$out/mpeg4.avi"
ffmpeg -nostdin -v quiet -y $clip -c:v libtheora -c:a libvorbis "$out/theora.ogv"
# Clips that once overran the converted frame.
cp "$(dirname "$0")/../tests/inputs/"video-*.mp4 "$out/"
