/*
 * Holds GLSL texts in the engine's older dialect, with attribute, varying and gl_FragColor, which
 * the shader code converts to GLSL 4.50 before compiling. The vertex texts fall into two groups:
 * the sprite and sky texts transform positions by engine matrices, while the video and camera
 * texts take positions as clip coordinates and derive the texture coordinates from them. The
 * uniform and varying names tie each text to its partner stage and to the code that sets constants
 * by name, so a rename must be made on both sides.
 */
#include "vulkanshaders_defaults.h"

namespace zyr::defaultshaders::vulkan {

// Applies one orthographic matrix and hands the colour and texture coordinates on unchanged.
const char* const kSpriteVertex =
    "attribute vec3 position;\n"
    "attribute vec4 color;\n"
    "attribute vec2 uv;\n"
    "varying vec2 uvVarying;\n"
    "varying vec4 colorVarying;\n"
    "uniform mat4 zyr_Ortho;\n"
    "void main()\n"
    "{\n"
    "\tgl_Position = zyr_Ortho * vec4(position,1.0);\n"
    "\tuvVarying = uv;\n"
    "\tcolorVarying = color;\n"
    "}\n";

// The colour comes from the vertex alone and the image scales only the alpha: a vertex alpha of
// 0.5 over a texel of 0.5 gives 0.25.
const char* const kFontPixel =
    "\t#version 110\n"
    "uniform sampler2D texture0;\n"
    "varying vec2 uvVarying;\n"
    "varying vec4 colorVarying;\n"
    "void main()\n"
    "{\n"
    "\tgl_FragColor = colorVarying;\n"
    "\tgl_FragColor.a = gl_FragColor.a * texture2D(texture0, uvVarying).r;\n"
    "}\n";

// Depth is reversed here: the far plane is 0.
const char* const kSkyBoxVertex =
    "attribute vec3 position;\n"
    "varying vec2 horizonVarying;\n"
    "uniform mat4 zyr_World;\n"
    "uniform mat4 zyr_ViewProj;\n"
    "uniform float horizonHeight;\n"
    "uniform float objectScale;\n"
    "void main()\n"
    "{\n"
    "\tvec4 pos = zyr_World * vec4(position,1.0);\n"
    "\tgl_Position = zyr_ViewProj * pos;\n"
    "\tgl_Position.z = 0;\n"
    "\thorizonVarying.x = (pos.y-horizonHeight)*objectScale;\n"
    "}\n";

// Makes two sets of texture coordinates about the centre 0.5, one for each component of sunSize.
// With sunSize.x at 2, a position.x of 0.25 gives 0.25 * 2 + 0.5 = 1, the image's edge.
// horizonVarying.y is 1 where position.y is 0 or less, and 0 above.
const char* const kSkyBoxSunVertex =
    "attribute vec3 position;\n"
    "varying vec2 uvVarying;\n"
    "varying vec2 uvVarying2;\n"
    "varying vec2 horizonVarying;\n"
    "uniform mat4 zyr_World;\n"
    "uniform mat4 zyr_ViewProj;\n"
    "uniform vec2 sunSize;\n"
    "uniform float horizonHeight;\n"
    "uniform float objectScale;\n"
    "void main()\n"
    "{\n"
    "\tvec4 pos = zyr_World * vec4(position,1.0);\n"
    "\tgl_Position = zyr_ViewProj * pos;\n"
    "\tgl_Position.z = 0;\n"
    "\thorizonVarying.x = (pos.y-horizonHeight)*objectScale;\n"
    "\thorizonVarying.y = step(position.y,0.0);\n"
    "\tuvVarying = position.xz*sunSize.x + 0.5;\n"
    "\tuvVarying2 = position.xz*sunSize.y + 0.5;\n"
    "}\n";

// The corner (-1, 1) maps to (0, 0) and (1, -1) to (1, 1), then uvBounds scales by xy and shifts
// by zw. Bounds of (0.5, 0.5, 0.25, 0.25) show the middle of the image, from 0.25 to 0.75.
// zyr_invert multiplies only the position's y, so the texture coordinates do not depend on it.
const char* const kVideoVertex =
    "attribute vec3 position;\n"
    "varying vec2 uvVarying;\n"
    "uniform vec4 uvBounds;\n"
    "uniform float zyr_invert;\n"
    "void main()\n"
    "{\n"
    "\tgl_Position = vec4(position.xy*vec2(1.0,zyr_invert),0.5,1.0);\n"
    "\tuvVarying = (position.xy*vec2(0.5,-0.5) + 0.5) * uvBounds.xy + uvBounds.zw;\n"
    "}\n";

// A 2 x 2 rotation of the texture coordinates about the centre.
const char* const kCameraVertex =
    "attribute vec3 position;\n"
    "varying vec2 uvVarying;\n"
    "uniform vec4 orientation;\n"
    "uniform float zyr_invert;\n"
    "void main()\n"
    "{\n"
    "\tgl_Position = vec4(position.xy*vec2(1.0,zyr_invert),0.5,1.0);\n"
    "\tvec2 uv = position.xy*vec2(0.5,-0.5);\n"
    "\tuvVarying.x = uv.x*orientation.x + uv.y*orientation.y + 0.5;\n"
    "\tuvVarying.y = uv.x*orientation.z + uv.y*orientation.w + 0.5;\n"
    "}\n";

// The rotation runs before 0.5 is added, which keeps it about the centre. For the corner (-1, 1),
// uv is (-0.5, -0.5): an orientation of (1, 0, 0, 1) gives (0, 0), and (0, 1, -1, 0) gives (0, 1).
const char* const kARAndroidVertex =
    "attribute highp vec3 position;\n"
    "varying highp vec2 uvVarying;\n"
    "uniform highp vec4 orientation;\n"
    "uniform mediump float zyr_invert;\n"
    "void main()\n"
    "{\n"
    "\tgl_Position = vec4(position.xy*vec2(1.0,zyr_invert),0.5,1.0);\n"
    "\thighp vec2 uv = position.xy*vec2(0.5,-0.5);\n"
    "\tuvVarying.x = uv.x*orientation.x + uv.y*orientation.y + 0.5;\n"
    "\tuvVarying.y = uv.x*orientation.z + uv.y*orientation.w + 0.5;\n"
    "}\n";

// Converts luminance and chroma to RGB. Chroma is stored around 0.5, and the constants fold that
// offset in: 0.701 is half of 1.402, 0.886 half of 1.772, and 0.5291 half of 0.3441 + 0.7141.
// Chroma of (0.5, 0.5) therefore gives grey, with red, green and blue equal to y.
const char* const kARiOSPixel =
    "uniform sampler2D texture0;\n"
    "uniform sampler2D texture1;\n"
    "varying vec2 uvVarying;\n"
    "void main()\n"
    "{\n"
    "\tfloat y = texture2D(texture0, uvVarying).r;\n"
    "\tvec2 uv = texture2D(texture1, uvVarying).rg;\n"
    "\tfloat red = y + uv.g*1.402 - 0.701;\n"
    "\tfloat green = y - uv.r*0.3441 - uv.g*0.7141 + 0.5291;\n"
    "\tfloat blue = y + uv.r*1.772 - 0.886;\n"
    "\tgl_FragColor = vec4( red, green, blue, 1.0 );\n"
    "}\n";

}  // namespace zyr::defaultshaders::vulkan
