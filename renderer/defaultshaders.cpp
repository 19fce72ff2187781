/*
 * Supplies GLSL source for quad, coloured, textured, shadow, particle and sky drawing. A vertex
 * text and a pixel text work together only when the varyings they share agree in name and type.
 * Most texts are constants, but the skinned shadow vertex text needs array sizes known at run
 * time, so SetShadowBoneVertex joins it from fragments that are incomplete alone and depend on
 * their order. MakeShader puts a finished pair of texts into a new shader object.
 */
#include "defaultshaders.h"

#include "zyrshader.h"
#include "core/zyrstring.h"

namespace zyr::defaultshaders {

// Corner (-1, 1) gets texture coordinate (0, 0) and corner (1, -1) gets (1, 1). zyr_invert scales
// clip y alone, so -1 turns the picture upside down without touching the coordinates.
const char* const kQuadVertex =
    "attribute vec3 position;\n"
    "varying vec2 uvVarying;\n"
    "uniform float zyr_invert;\n"
    "void main()\n"
    "{\n"
    "\tgl_Position = vec4(position.xy*vec2(1,zyr_invert),0.5,1.0);\n"
    "\tuvVarying = (position.xy*vec2(0.5,-0.5) + 0.5);\n"
    "}\n";

const char* const kQuadPixel =
    "\t#version 110\n"
    "uniform sampler2D texture0;\n"
    "varying vec2 uvVarying;\n"
    "void main()\n"
    "{\n"
    "\tgl_FragColor = texture2D(texture0, uvVarying);\n"
    "}\n";

const char* const kColorVertex =
    "\t#version 110\n"
    "attribute vec3 position;\n"
    "attribute vec4 color;\n"
    "varying vec4 colorVarying;\n"
    "uniform mat4 zyr_Ortho;\n"
    "void main()\n"
    "{\n"
    "\tgl_Position = zyr_Ortho * vec4(position,1.0);\n"
    "\tcolorVarying = color;\n"
    "}\n";

const char* const kColorPixel =
    "\t#version 110\n"
    "varying vec4 colorVarying;\n"
    "void main()\n"
    "{\n"
    "\tgl_FragColor = colorVarying;\n"
    "}\n";

// Passes uv on unscaled, so the caller's coordinates must already address the wanted part of the
// texture.
const char* const kTexColorVertex =
    "\t#version 110\n"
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

const char* const kTexColorPixel =
    "\t#version 110\n"
    "uniform sampler2D texture0;\n"
    "varying vec2 uvVarying;\n"
    "varying vec4 colorVarying;\n"
    "void main()\n"
    "{\n"
    "\tgl_FragColor = texture2D(texture0, uvVarying) * colorVarying;\n"
    "}\n";

// One matrix takes model positions to the light's clip space, so it must already combine the world
// transform and the light's projection.
const char* const kShadowVertex =
    "\t#version 110\n"
    "attribute vec3 position;\n"
    "uniform mat4 zyr_ShadowWorldProj;\n"
    "void main()\n"
    "{\n"
    "\tgl_Position = zyr_ShadowWorldProj * vec4(position,1.0);\n"
    "}\n";

const char* const kShadowPixel =
    "\t#version 110\n"
    "void main()\n"
    "{\n"
    "}\n";

// uvBounds0 must be applied before textureBounds0. With a scale of 2 and offset 0, then a scale of
// 0.5 and offset 0.25, a coordinate of 0.5 becomes 1.0 and then 0.75; the other order would give
// 1.0.
const char* const kShadowAlphaVertex =
    "\t#version 110\n"
    "attribute vec3 position;\n"
    "attribute vec2 uv;\n"
    "varying vec2 uvVarying;\n"
    "uniform mat4 zyr_ShadowWorldProj;\n"
    "uniform vec4 uvBounds0;\n"
    "uniform vec4 textureBounds0;\n"
    "void main()\n"
    "{\n"
    "\tgl_Position = zyr_ShadowWorldProj * vec4(position,1.0);\n"
    "\tuvVarying = uv * uvBounds0.xy + uvBounds0.zw;\n"
    "\tuvVarying = uvVarying * textureBounds0.xy + textureBounds0.zw;\n"
    "}\n";

const char* const kShadowAlphaPixel =
    "\t#version 110\n"
    "uniform sampler2D texture0;\n"
    "varying vec2 uvVarying;\n"
    "void main()\n"
    "{\n"
    "\tfloat alpha = texture2D(texture0, uvVarying).a;\n"
    "\tif ( alpha < 0.5 ) discard;\n"
    "}\n";

// No world matrix is applied, so positions must arrive in world space. The varyings match those of
// kTexColorPixel.
const char* const kParticlesTexVertex =
    "\t#version 110\n"
    "attribute vec3 position;\n"
    "attribute vec4 color;\n"
    "attribute vec2 uv;\n"
    "varying vec2 uvVarying;\n"
    "varying vec4 colorVarying;\n"
    "uniform mat4 zyr_ViewProj;\n"
    "void main()\n"
    "{\n"
    "\tgl_Position = zyr_ViewProj * vec4(position,1.0);\n"
    "\tuvVarying = uv;\n"
    "\tcolorVarying = color;\n"
    "}\n";

// Expects world-space positions like kParticlesTexVertex; its varying matches kColorPixel.
const char* const kParticlesColorVertex =
    "\t#version 110\n"
    "attribute vec3 position;\n"
    "attribute vec4 color;\n"
    "varying vec4 colorVarying;\n"
    "uniform mat4 zyr_ViewProj;\n"
    "void main()\n"
    "{\n"
    "\tgl_Position = zyr_ViewProj * vec4(position,1.0);\n"
    "\tcolorVarying = color;\n"
    "}\n";

// With horizonSize 2 and horizonVarying.x 0.25, horizon is 0.5, squared to 0.25, so a quarter of
// horizonColor is mixed in. From x = 1/horizonSize upwards the min leaves pure skyColor.
const char* const kSkyBoxPixel =
    "\t#version 110\n"
    "uniform sampler2D texture0;\n"
    "varying vec2 horizonVarying;\n"
    "uniform vec3 skyColor;\n"
    "uniform vec3 horizonColor;\n"
    "uniform float horizonSize;\n"
    "void main()\n"
    "{\n"
    "\tfloat horizon = 1.0 - min( horizonSize*horizonVarying.x, 1.0 );\n"
    "\thorizon *= horizon;\n"
    "\tvec3 color = mix( skyColor, horizonColor, horizon );\n"
    "\tgl_FragColor = vec4(color,1.0);\n"
    "}\n";

// sunSize.x scales the sharp disc (squared falloff), sunSize.y the wide glow.
const char* const kSkyBoxSunPixel =
    "\t#version 110\n"
    "uniform sampler2D texture0;\n"
    "varying vec2 uvVarying;\n"
    "varying vec2 uvVarying2;\n"
    "varying vec2 horizonVarying;\n"
    "uniform vec3 skyColor;\n"
    "uniform vec3 horizonColor;\n"
    "uniform vec3 sunColor;\n"
    "uniform float horizonSize;\n"
    "void main()\n"
    "{\n"
    "\tfloat horizon = 1.0 - min( horizonSize*horizonVarying.x, 1.0 );\n"
    "\thorizon *= horizon;\n"
    "\tvec3 color = mix( skyColor, horizonColor, horizon );\n"
    "\tvec3 sunColor2 = sunColor*1.5 - color;\n"
    "\tsunColor2 *= horizonVarying.y;\n"
    "\tfloat sunPoint = texture2D(texture0,uvVarying).r;\n"
    "\tcolor += sunColor2 * sunPoint*sunPoint;\n"
    "\tsunPoint = texture2D(texture0,uvVarying2).r;\n"
    "\tcolor += 0.2 * sunColor2 * sunPoint;\n"
    "\tgl_FragColor = vec4(color,1.0);\n"
    "}\n";

namespace {

const char* const kBoneInputs =
    "\t#version 110\n"
    "attribute vec3 position;\n"
    "attribute vec4 boneweights;\n"
    "attribute vec4 boneindices;\n";

const char* const kBoneUVInputs =
    "attribute vec2 uv;\n"
    "varying vec2 uvVarying;\n"
    "uniform vec4 uvBounds0;\n"
    "uniform vec4 textureBounds0;\n";

// The real part rotates, the dual part then translates.
const char* const kBoneTransform =
    "];\n"
    "vec3 transformDQ( vec3 p, vec4 q1, vec4 q2 )\n"
    "{\n"
    "\tp += 2.0 * cross( q1.xyz, cross(q1.xyz, p) + q1.w*p );\n"
    "\tp += 2.0 * (q1.w*q2.xyz - q2.w*q1.xyz + cross(q1.xyz,q2.xyz));\n"
    "\treturn p;\n"
    "}\n"
    "void main()\n"
    "{\n"
    "\tvec4 q1 = zyr_bonequats1[int(boneindices.x)] * boneweights.x;\n"
    "\tq1 += zyr_bonequats1[int(boneindices.y)] * boneweights.y;\n"
    "\tq1 += zyr_bonequats1[int(boneindices.z)] * boneweights.z;\n"
    "\tq1 += zyr_bonequats1[int(boneindices.w)] * boneweights.w;\n"
    "\tvec4 q2 = zyr_bonequats2[int(boneindices.x)] * boneweights.x;\n"
    "\tq2 += zyr_bonequats2[int(boneindices.y)] * boneweights.y;\n"
    "\tq2 += zyr_bonequats2[int(boneindices.z)] * boneweights.z;\n"
    "\tq2 += zyr_bonequats2[int(boneindices.w)] * boneweights.w;\n"
    "\tfloat len = 1.0/length(q1);\n"
    "\tq1 *= len;\n"
    "\tq2 = (q2 - q1*dot(q1,q2)) * len;\n"
    // The bone quaternions hold the world transform already: the light's projection alone.
    "\tgl_Position = zyr_ShadowProj * vec4( transformDQ(position,q1,q2), 1.0 );\n";

// Runs inside main, which kBoneTransform leaves open, and repeats the two steps of
// kShadowAlphaVertex.
const char* const kBoneUVOutput =
    "\tuvVarying = uv * uvBounds0.xy + uvBounds0.zw;\n"
    "\tuvVarying = uvVarying * textureBounds0.xy + textureBounds0.zw;\n";

}  // namespace

// kBoneTransform begins with the bracket that closes the second array, so the second count must
// directly precede it. A boneCount of 32 gives zyr_bonequats1[32] and zyr_bonequats2[32]; zero
// would declare an empty array, which GLSL rejects.
void SetShadowBoneVertex(ZYRString& out, uint32_t boneCount, bool alphaMask) {
  out.SetStr(kBoneInputs);
  if (alphaMask) out.Append(kBoneUVInputs);
  out.Append("uniform mat4 zyr_ShadowProj;\nuniform vec4 zyr_bonequats1[");
  out.AppendUInt(boneCount);
  out.Append("];\nuniform vec4 zyr_bonequats2[");
  out.AppendUInt(boneCount);
  out.Append(kBoneTransform);
  if (alphaMask) out.Append(kBoneUVOutput);
  out.Append("}\n");
}

// The caller receives the new object and has to release it. flags replaces m_iFlags as a whole, so
// it must hold each bit the shader needs.
ZYRShader* MakeShader(const char* name, const char* vertexSource, const char* pixelSource, uint32_t flags) {
  ZYRShader* shader = new ZYRShader;
  shader->m_sVertexName.SetStr(name);
  shader->m_sPixelName.SetStr(name);
  shader->m_sVertexSource.SetStr(vertexSource);
  shader->m_sPixelSource.SetStr(pixelSource);
  shader->m_iFlags = flags;
  return shader;
}

}  // namespace zyr::defaultshaders
