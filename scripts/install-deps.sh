#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the tests and the benchmarks need.
# Only missing packages are installed; when everything is present it prints nothing.
set -euo pipefail

packages=(
  g++ clang lld cmake ninja-build pkg-config ccache mold make
  libsdl2-dev libgl-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0 xvfb xauth mesa-vulkan-drivers libvulkan-dev vulkan-tools vulkan-validationlayers
  glslang-dev glslang-tools spirv-tools libspirv-cross-c-shared-dev spirv-cross
  libbullet-dev libbullet-extras-dev libassimp-dev libzxing-dev libgif-dev libminizip-dev
  libvorbis-dev libogg-dev libcurl4-openssl-dev libavformat-dev libavcodec-dev libswresample-dev libswscale-dev
  libfontconfig-dev fonts-dejavu-core libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev
  googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev unicode-data
  ffmpeg qrencode zbar-tools sox vorbis-tools espeak-ng imagemagick python3 python3-pil zip unzip openssl
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
