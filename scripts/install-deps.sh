#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the tests and the benchmarks need.
# Only missing packages are installed; when everything is present it prints nothing.
set -euo pipefail

packages=(
  g++ clang lld cmake ninja-build pkg-config ccache mold make
  libsdl2-dev libgl-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0 xvfb xauth mesa-vulkan-drivers libvulkan-dev vulkan-tools vulkan-validationlayers
  glslang-dev glslang-tools spirv-tools libspirv-cross-c-shared-dev spirv-cross
  libbullet-dev libbullet-extras-dev libglm-dev libassimp-dev libzxing-dev libgif-dev libminizip-dev
  libvorbis-dev libogg-dev libcurl4-openssl-dev libavformat-dev libavcodec-dev libswresample-dev libswscale-dev
  libfontconfig-dev fonts-dejavu-core libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev
  googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev unicode-data
  ffmpeg qrencode sox vorbis-tools espeak-ng imagemagick python3 python3-pil python3-scipy python3-shapely zip unzip openssl
  libjpeg-turbo-progs giflib-tools zbar-tools libsfml-dev libsdl2-image-dev love mesa-utils
  nginx-light python3-multipart
  socat netcat-openbsd libenet-dev xdotool stress-ng
  libssl-dev rapidjson-dev libsimdjson-dev libstb-dev
  libtinyobjloader-dev assimp-testmodels assimp-utils
)

# One query for the whole list: the installed ones are struck off, the rest are missing.
declare -A installed=()
while read -r name status; do
  [[ "$status" == "install ok installed" ]] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [[ -n "${installed[$p]:-}" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null || ! sudo -v; then
    echo "install-deps: ${#missing[@]} packages are missing, and installing them needs root or sudo." >&2
    echo "Run as root:  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi

echo "install-deps: ${#missing[@]} packages to install: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: updating the package lists"
"${sudo[@]}" apt-get update -qq
echo "install-deps: downloading and installing them with what they need (a first run takes a few minutes)"
"${sudo[@]}" apt-get install -y --no-install-recommends -o Dpkg::Progress-Fancy=0 "${missing[@]}" |
  awk '/^(Need to get|After this operation)/ { print "install-deps: " $0; fflush(); next }
       /^Setting up/ { if (++n % 25 == 0) { print "install-deps: " n " packages set up"; fflush() } }'
echo "install-deps: done"
