#!/usr/bin/env bash
# Writes shader pairs in the engine's dialect (vertex, a zero byte, pixel) into the folder $1.
set -euo pipefail
out=${1:?usage: glslparser_seeds.sh folder}
mkdir -p "$out"
printf 'attribute vec3 position;\nattribute vec2 uv;\nvarying vec2 uvVarying;\nuniform mat4 zyr_Ortho;\nvoid main()\n{\n\tgl_Position = zyr_Ortho * vec4(position,1.0);\n\tuvVarying = uv;\n}\n\0uniform sampler2D texture0;\nvarying vec2 uvVarying;\nvoid main()\n{\n\tgl_FragColor = texture2D(texture0, uvVarying);\n}\n' > "$out/textured"
printf '#version 110\r\nattribute mat4 m;\r\nvarying highp vec4 v;\r\n\r\nuniform mediump float a;\r\nvoid main() {}\r\n\0precision mediump float;\nvarying highp vec4 v;\nvoid main() { gl_FragColor = Texture2DLod (t, v.xy, 0.0); }\n' > "$out/crlf_matrix"
printf 'varying vec4 a;\0varying vec4  a;\nvoid main() {}' > "$out/mismatch"
