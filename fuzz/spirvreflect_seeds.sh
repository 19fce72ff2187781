#!/usr/bin/env bash
# Writes SPIR-V modules compiled from small shaders with glslangValidator into the folder $1.
set -euo pipefail
out=${1:?usage: spirvreflect_seeds.sh folder}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#version 450\nlayout(location = 0) in vec3 position;\nlayout(location = 1) in vec2 uv;\nlayout(location = 0) out vec2 uvOut;\nlayout(binding = 0) uniform AA { mat4 zyr_Ortho; vec4 tint[3]; };\nvoid main() { gl_Position = zyr_Ortho * vec4(position, 1.0) + tint[1]; uvOut = uv; }\n' > "$work/a.vert"
printf '#version 450\nlayout(location = 0) in vec2 uv;\nlayout(location = 0) out vec4 color;\nlayout(set = 1, binding = 1) uniform sampler2D shadowMap;\nlayout(set = 0, binding = 2) uniform AC { mat3 m; float f; };\nvoid main() { color = texture(shadowMap, uv) * f; }\n' > "$work/b.frag"
glslangValidator -V "$work/a.vert" -o "$out/vertex.spv" >/dev/null
glslangValidator -V "$work/b.frag" -o "$out/pixel.spv" >/dev/null
