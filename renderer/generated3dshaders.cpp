/*
 * Writes GLSL for 3D meshes in two stages, choosing lines by feature flags. NewGenerated3DShader
 * reduces the mesh features to a MeshText and writes base texts that declare and call
 * GetVSLighting, GetPSLighting and ApplyFog as needed, but give them no bodies. The shader's flags
 * record which of these the base needs. NewLightingVariant then copies the base texts and appends
 * the bodies for one set of lights, shadows and fog. Varyings and signatures are written
 * separately on each side, so a change in one writer must be repeated in its counterpart.
 */
#include "generated3dshaders.h"

#include <cstring>

#include "zyrshader.h"
#include "core/zyrstring.h"

namespace zyr {

namespace {

// What the mesh texts depend on, derived once from the cache's features.
struct MeshText {
  // uvs and uv1 are independent: a mesh may have the second coordinate set without the first.
  bool lit, uvs, uv1, colors, bones;
  // Printed as the size of both quaternion arrays when bones is set, so it must then be at least
  // 1.
  uint32_t boneCount;
  // Each bounds flag here implies its image, but image0 does not imply uvs; the pixel writer tests
  // both.
  bool image0, bounds0, image1, bounds1, lightMap;
  bool normalMap;     // a stage 2 image with the mesh's normal-map flag
  bool normalMapped;  // lit, a normal map and a coordinate set to read it with
  bool bounds2, ownTangents, alphaMask, fogged;
  bool vulkan;
};

// Combined conditions are settled here once, so that the vertex and pixel writers cannot disagree
// about which varyings exist.
MeshText Describe(const ZYRMeshShaderFeatures& f, ShaderDialect dialect) {
  MeshText m{};
  m.lit = f.lit;
  m.uvs = f.uvs;
  m.uv1 = f.uv1;
  m.colors = f.vertexColors;
  m.bones = f.validBones;
  m.boneCount = f.boneCount;
  m.image0 = f.image[0];
  m.bounds0 = f.image[0] && f.imageBounds[0];
  m.image1 = f.image[1];
  m.bounds1 = f.image[1] && f.imageBounds[1];
  // A stage 1 image without the light-map flag is treated as a detail texture by WriteMeshPixel.
  m.lightMap = f.image[1] && f.lightMap;
  m.normalMap = f.image[2] && f.normalMap;
  // Without any texture coordinates the normal map cannot be read: the mesh is lit by its
  // vertex normals alone.
  m.normalMapped = f.lit && m.normalMap && (f.uvs || f.uv1);
  // Not tied to image 2 here; it is read only under normalMapped, which already requires that
  // image.
  m.bounds2 = f.imageBounds[2];
  m.ownTangents = f.ownTangents;
  m.alphaMask = f.alphaMask;
  m.fogged = f.fogged;
  m.vulkan = dialect == ShaderDialect::kVulkan;
  return m;
}

// Writes a weighted sum of four array elements. For zyr_bonequats1 and q1 the first line is "vec4
// q1 = zyr_bonequats1[ int(boneindices.x) ] * boneweights.x;" and the other three use += for y, z
// and w. Signs are not aligned, so quaternions of opposite sign would cancel instead of blending.
void AppendBoneBlend(ZYRString& v, const char* quats, const char* name) {
  static constexpr const char* kComponents[] = {"x", "y", "z", "w"};
  for (int i = 0; i < 4; ++i) {
    v.Append(i == 0 ? "    vec4 " : "    ");
    v.Append(name);
    v.Append(i == 0 ? " = " : " += ");
    v.Append(quats);
    v.Append("[ int(boneindices.");
    v.Append(kComponents[i]);
    v.Append(") ] * boneweights.");
    v.Append(kComponents[i]);
    v.Append(";\n");
  }
}

// Lighting and fog need the world position, so those forms apply world and view-projection in two
// steps, while a plain mesh uses one combined matrix. With bones no world matrix is declared,
// because the blended quaternions already lead to world space.
void WriteMeshVertex(const MeshText& m, ZYRString& v) {
  v.Append("attribute vec3 position;\n");
  if (m.lit) {
    v.Append("attribute vec3 normal;\n"
             "varying vec3 posVarying;\n"
             "varying vec3 normalVarying;\n"
             "varying vec3 lightVarying;\n"
             "vec3 GetVSLighting( vec3 normal, vec3 pos );\n"
             "\n");
    if (!m.bones) v.Append("uniform mat3 zyr_WorldNormal;\nuniform mat4 zyr_World;\n");
    v.Append("uniform mat4 zyr_ViewProj;\n");
    if (m.normalMapped) {
      // Without own tangents, main computes locals named tangent and binormal instead, so the
      // later lines serve both cases.
      if (m.ownTangents) v.Append("attribute vec3 tangent;\nattribute vec3 binormal;\n");
      v.Append("varying vec3 tangentVarying;\nvarying vec3 binormalVarying;\n");
    }
  } else {
    v.Append("\n");
    if (m.fogged) v.Append("varying vec3 posVarying;\n");
    if (m.bones) v.Append("uniform mat4 zyr_ViewProj;\n");
    else if (m.fogged) v.Append("uniform mat4 zyr_World;\nuniform mat4 zyr_ViewProj;\n");
    else v.Append("uniform mat4 zyr_WorldViewProj;\n");
  }
  if (m.uvs) v.Append("attribute vec2 uv;\nvarying vec2 uvVarying;\nuniform vec4 uvBounds0;\n\n");
  if (m.uv1) v.Append("attribute vec2 uv1;\nvarying vec2 uv1Varying;\nuniform vec4 uvBounds1;\n\n");
  if (m.colors) v.Append("attribute vec4 color;\nvarying vec4 colorVarying;\n\n");
  if (m.bones) {
    v.Append("attribute vec4 boneweights;\nattribute vec4 boneindices;\nuniform vec4 zyr_bonequats1[");
    v.AppendUInt(m.boneCount);
    v.Append("];\nuniform vec4 zyr_bonequats2[");
    v.AppendUInt(m.boneCount);
    v.Append("];\n\n");
    // Dual-quaternion skinning: the real part rotates, the dual part then translates.
    v.Append("vec3 transformDQ( vec3 p, vec4 q1, vec4 q2 )\n"
             "{\n"
             "    p += 2.0 * cross( q1.xyz, cross(q1.xyz, p) + q1.w*p );\n"
             "    p += 2.0 * (q1.w*q2.xyz - q2.w*q1.xyz + cross(q1.xyz,q2.xyz));\n"
             "    return p;\n"
             "}\n"
             "\n");
  }

  v.Append("void main()\n{ \n");
  // Only the mesh's own scale and offset are applied here. The texture bounds follow in the pixel
  // text, since each image has its own.
  if (m.uvs) v.Append("    uvVarying = uv * uvBounds0.xy + uvBounds0.zw;\n");
  if (m.uv1) v.Append("    uv1Varying = uv1 * uvBounds1.xy + uvBounds1.zw;\n");
  if (m.colors) v.Append("    colorVarying = color;\n");
  // The tangent is the horizontal direction at right angles to the normal, and the binormal is
  // normal cross tangent. Normal (0, 0, 1) gives tangent (-1, 0, 0) and binormal (0, -1, 0). For a
  // nearly vertical normal the horizontal vector shrinks towards zero and cannot be normalised
  // reliably, hence the 0.999 branch.
  if (m.normalMapped && !m.ownTangents) {
    v.Append("    vec3 tangent;\n");
    // For normal (0, -1, 0) the Vulkan text gives tangent (1, 0, 0) and the other text (-1, 0, 0),
    // which also turns the binormal round.
    v.Append(m.vulkan ? "    if ( abs(normal.y) > 0.999 ) tangent = vec3( abs(normal.y),0.0,0.0 );\n"
                      : "    if ( abs(normal.y) > 0.999 ) tangent = vec3( normal.y,0.0,0.0 );\n");
    v.Append("    else tangent = normalize( vec3(-normal.z, 0.0, normal.x) );\n"
             "    vec3 binormal = normalize( vec3(normal.y*tangent.z, normal.z*tangent.x-normal.x*tangent.z, "
             "-normal.y*tangent.x) );\n");
  }
  if (m.bones) {
    AppendBoneBlend(v, "zyr_bonequats1", "q1");
    AppendBoneBlend(v, "zyr_bonequats2", "q2");
    // Dividing both parts by the length of q1 makes up for weights that do not sum to 1: half of a
    // single bone gives length 0.5 and len 2, which restores that bone. Subtracting q1*dot(q1,q2)
    // keeps the dual part at right angles to the real part, as a rigid transform requires. If the
    // weights are all zero, the length is zero and the division has no usable result.
    v.Append("    float len = 1.0/length(q1);\n"
             "    q1 *= len;\n"
             "    q2 = (q2 - q1*dot(q1,q2)) * len;\n"
             "    vec4 pos = vec4( transformDQ(position,q1,q2), 1.0 );\n"
             "    gl_Position = zyr_ViewProj * pos;\n");
    if (m.lit) {
      // Normals and tangents turn with the real part only.
      v.Append("\n"
               "    normalVarying = normal + 2.0*cross( q1.xyz, cross(q1.xyz,normal) + q1.w*normal );\n"
               "    posVarying = pos.xyz;\n"
               "    lightVarying = GetVSLighting( normalVarying, posVarying );\n");
      if (m.normalMapped)
        v.Append("    tangentVarying = tangent + 2.0*cross( q1.xyz, cross(q1.xyz,tangent) + q1.w*tangent );\n"
                 "    binormalVarying = binormal + 2.0*cross( q1.xyz, cross(q1.xyz,binormal) + q1.w*binormal );\n");
    } else if (m.fogged) {
      v.Append("    posVarying = pos.xyz;\n");
    }
  } else if (m.lit) {
    // gl_Position must be set before GetVSLighting is called, because the shadow code in that
    // function reads gl_Position.w. The normal is normalised first since the lighting uses plain
    // dot products.
    v.Append("    vec4 pos = zyr_World * vec4(position,1.0);\n"
             "    gl_Position = zyr_ViewProj * pos;\n"
             "    vec3 norm = normalize(zyr_WorldNormal * normal);\n"
             "    posVarying = pos.xyz;\n"
             "    normalVarying = norm;\n"
             "    lightVarying = GetVSLighting( norm, posVarying );\n");
    if (m.normalMapped)
      v.Append("    tangentVarying = normalize(zyr_WorldNormal * tangent);\n"
               "    binormalVarying = normalize(zyr_WorldNormal * binormal);\n");
  } else if (m.fogged) {
    v.Append("    vec4 pos = zyr_World * vec4(position,1.0);\n"
             "    gl_Position = zyr_ViewProj * pos;\n"
             "    posVarying = pos.xyz;\n");
  } else {
    v.Append("    gl_Position = zyr_WorldViewProj * vec4(position,1.0);\n");
  }
  v.Append("}\n");
}

void WriteTextureDeclarations(const MeshText& m, ZYRString& p) {
  if (m.uvs) {
    p.Append("varying vec2 uvVarying;\n");
    if (m.image0) p.Append("uniform sampler2D texture0;\n");
    if (m.bounds0) p.Append("uniform vec4 textureBounds0;\n");
  }
  // The vertex text writes uv1Varying whenever the set exists; GLSL allows a varying that the
  // pixel text does not declare.
  if (m.uv1 && (m.image1 || m.normalMap)) p.Append("varying vec2 uv1Varying;\n");
  if (m.image1) p.Append("uniform sampler2D texture1;\n");
  if (m.bounds1) p.Append("uniform vec4 textureBounds1;\n");
  if (m.colors) p.Append("varying vec4 colorVarying;\n");
}

// Each prototype goes together with its flag. NewLightingVariant appends a body only where the
// flag is set, so a prototype without its flag would leave the call undefined.
void WriteLightingDeclarations(const MeshText& m, ZYRString& p, uint32_t& flags) {
  if (m.lit) {
    flags |= ZYRShader::kPSLighting;
    // The Vulkan form declares its varyings in the vertex text's order.
    p.Append(m.vulkan ? "varying vec3 posVarying;\nvarying vec3 normalVarying;\nvarying vec3 lightVarying;\n"
                      : "varying vec3 normalVarying;\nvarying vec3 lightVarying;\nvarying vec3 posVarying;\n");
    p.Append("vec3 GetPSLighting( vec3 normal, vec3 pos );\n");
    if (m.normalMapped) {
      p.Append("uniform sampler2D texture2;\n");
      if (m.bounds2) p.Append("uniform vec4 textureBounds2;\n");
      p.Append("varying vec3 tangentVarying;\nvarying vec3 binormalVarying;\nuniform vec2 zyr_NormalScale;\n");
    }
  }
  if (m.fogged) {
    flags |= ZYRShader::kApplyFog;
    // The lit branch has already declared posVarying, and a second declaration would be an error.
    if (!m.lit) p.Append("varying vec3 posVarying;\n");
    p.Append("vec3 ApplyFog( vec3 color, vec3 pointPos );\n");
  }
}

void WriteMeshPixel(const MeshText& m, ZYRString& p, uint32_t& flags) {
  // The vertex text puts the lighting and fog varyings before the coordinates and colours, so the
  // Vulkan form has to write the lighting declarations first to keep that order.
  if (m.vulkan) {
    WriteLightingDeclarations(m, p, flags);
    WriteTextureDeclarations(m, p);
  } else {
    WriteTextureDeclarations(m, p);
    WriteLightingDeclarations(m, p, flags);
  }
  p.Append("uniform vec4 zyr_MeshDiffuse;\nuniform vec4 zyr_MeshEmissive;\nvoid main()\n{ \n");
  p.Append(m.colors ? "    vec4 blendTex = colorVarying;\n" : "    vec4 blendTex = vec4(1.0,1.0,1.0,1.0);\n");
  if (m.lit) {
    // Interpolation between vertices shortens the normal, so it is normalised again for each
    // pixel.
    p.Append("    vec3 norm = normalize(normalVarying);\n");
    if (m.normalMapped) {
      // The second set serves the normal map unless it belongs to the stage 1 image.
      const bool firstSet = m.uvs && (!m.uv1 || m.image1);
      // With uvs alone, or with both sets and a stage 1 image, uvVarying is used. With both sets
      // and no stage 1 image it is uv1Varying, as it is when uv1 is the only set.
      p.Append(firstSet ? "    vec2 texture2UV = uvVarying" : "    vec2 texture2UV = uv1Varying");
      p.Append(m.bounds2 ? "*textureBounds2.xy + textureBounds2.zw;\n" : ";\n");
      // Texel channels run 0..1 and are spread to -1..1, so (0.5, 0.5, 1) becomes (0, 0, 1) and
      // leaves norm unchanged. zyr_NormalScale multiplies the coordinates after the bounds have
      // been applied.
      p.Append("    vec3 normalmap = texture2D(texture2, texture2UV*zyr_NormalScale).xyz;\n"
               "    normalmap = normalmap * 2.0 - 1.0;\n"
               "    vec3 tangent = normalize(tangentVarying);\n"
               "    vec3 binormal = normalize(binormalVarying);\n"
               "    mat3 TBN = mat3( tangent, binormal, norm );\n"
               "    norm = TBN * normalmap;\n");
    }
    p.Append("    vec3 light = lightVarying + GetPSLighting( norm, posVarying ); \n");
  } else {
    // White is neutral in the final product, so an unlit mesh shows its texture and colours
    // unchanged unless a light map replaces it.
    p.Append("    vec3 light = vec3(1.0,1.0,1.0);\n");
  }
  if (m.image1) {
    if (m.uv1 || m.uvs) {
      // The second coordinate set is preferred for stage 1; the first serves when there is no
      // second.
      p.Append("    vec4 tex1 = texture2D(texture1, ");
      p.Append(m.uv1 ? "uv1Varying" : "uvVarying");
      p.Append(m.bounds1 ? "*textureBounds1.xy + textureBounds1.zw);\n" : ");\n");
    } else {
      p.Append("    vec4 tex1 = vec4(1.0,1.0,1.0,1.0);\n");
    }
    // On a lit mesh the light map adds to the computed light; on an unlit one it replaces the
    // white. A detail texel is doubled so that 0.5 is neutral: lower values darken and higher ones
    // brighten. The factor applies to alpha too.
    if (m.lightMap) p.Append(m.lit ? "    light += tex1.rgb;\n" : "    light = tex1.rgb;\n");
    else p.Append("    blendTex *= tex1 * 2.0;\n");  // a detail texture
  }
  if (m.uvs && m.image0) {
    p.Append(m.bounds0 ? "    vec4 texColor = texture2D(texture0, uvVarying*textureBounds0.xy + textureBounds0.zw);\n"
                       : "    vec4 texColor = texture2D(texture0, uvVarying);\n");
    p.Append("    gl_FragColor = texColor * blendTex * vec4(light,1.0) * zyr_MeshDiffuse + zyr_MeshEmissive;\n");
  } else {
    p.Append("    gl_FragColor = blendTex * vec4(light,1.0) * zyr_MeshDiffuse + zyr_MeshEmissive;\n");
  }
  // The test uses the finished alpha, after vertex colour, diffuse and emissive have had their
  // effect.
  if (m.alphaMask) p.Append("    if ( gl_FragColor.a < 0.5 ) discard;\n");
  // Fog comes last so that it covers the complete colour, emissive included; alpha is left alone.
  if (m.fogged) p.Append("    gl_FragColor.rgb = ApplyFog( gl_FragColor.rgb, posVarying );\n");
  p.Append("}\n");
}

// Appends prefix, the number and suffix.
void AppendNumbered(ZYRString& text, const char* prefix, int number, const char* suffix) {
  text.Append(prefix);
  text.AppendInt(number);
  text.Append(suffix);
}

// Cascade maps 2 to 4 as (varying, sampler) names.
constexpr const char* kCascadeNames[3][2] = {
    {"shadow2Varying", "shadowMap2"}, {"shadow3Varying", "shadowMap3"}, {"shadow4Varying", "shadowMap4"}};

// Appends the body of GetVSLighting. The shadow varyings declared here must match those in
// WriteLightingPixel, so both have to be given the same request and mode. Mode 3 adds three more
// projections for cascades, and mode 2 leaves the shadow position undivided for the pixel text.
void WriteLightingVertex(const LightingVariantRequest& r, int mode, bool vulkan, ZYRString& v) {
  const bool shadow = r.receiveShadow;
  v.Append("uniform vec3 zyr_LightAmbient;\nuniform vec3 zyr_DLightDir;\nuniform vec3 zyr_DLightColor;\n");
  // GLSL has no zero-sized arrays, so nothing is declared when there are no vertex lights.
  if (r.vertexLights > 0) {
    AppendNumbered(v, "uniform vec4 zyr_VSLightPos[", r.vertexLights, "];\n");
    AppendNumbered(v, "uniform vec4 zyr_VSLightColor[", r.vertexLights, "];\n");
  }
  if (shadow) {
    v.Append("uniform mat4 zyr_ShadowProj;\nvarying vec4 shadowVarying;\nvarying float depth;\n");
    if (mode == 3)
      v.Append("uniform mat4 zyr_Shadow2Proj;\nuniform mat4 zyr_Shadow3Proj;\nuniform mat4 zyr_Shadow4Proj;\n"
               "varying vec3 shadow2Varying;\nvarying vec3 shadow3Varying;\nvarying vec3 shadow4Varying;\n");
  }
  v.Append("vec3 GetVSLighting( vec3 normal, vec3 pos )\n{\n");
  if (shadow) {
    v.Append("    shadowVarying = zyr_ShadowProj * vec4(pos,1.0);\n");
    // OpenGL 2's clip depth runs -1..1, Vulkan's 0..1 already.
    if (mode != 2) {
      // Maps clip -1..1 to texture 0..1, so -1 becomes 0 and 0 becomes 0.5. No division by w is
      // made, which suits projections that keep w at 1; mode 2 divides in WriteSingleShadow.
      v.Append("    shadowVarying.xy = shadowVarying.xy*0.5 + 0.5;\n");
      if (!vulkan) v.Append("    shadowVarying.z = shadowVarying.z*0.5 + 0.5;\n");
    }
    if (mode == 3) {
      // Map 2 gives "shadow2Varying = (zyr_Shadow2Proj * vec4(pos,1.0)).xyz;". The w component is
      // dropped, so the cascade projections must keep it at 1.
      for (int map = 2; map <= 4; ++map) {
        AppendNumbered(v, "    shadow", map, "Varying = (zyr_Shadow");
        AppendNumbered(v, "", map, "Proj * vec4(pos,1.0)).xyz;\n");
      }
      for (const auto& names : kCascadeNames) {
        const char* name = names[0];
        v.Append("    ");
        v.Append(name);
        v.Append(".xy = ");
        v.Append(name);
        v.Append(".xy*0.5 + 0.5;\n");
        if (!vulkan) {
          v.Append("    ");
          v.Append(name);
          v.Append(".z = ");
          v.Append(name);
          v.Append(".z*0.5 + 0.5;\n");
        }
      }
    }
    // With a perspective projection, clip w is the distance along the view axis. The pixel text
    // compares it with the shadow range or the cascade splits.
    v.Append("    depth = gl_Position.w;\n");
  }
  v.Append("    vec3 light = zyr_LightAmbient;\n");
  // With a shadow or a normal map the pixel text adds the sun instead; adding it here as well
  // would count it twice.
  if (!shadow && !r.normalMapped) v.Append("    light += max(dot(-zyr_DLightDir, normal),0.0) * zyr_DLightColor;\n");
  for (int i = 0; i < r.vertexLights; ++i) {
    // The locals are declared once, before the first light, since repeating them in the same scope
    // would not compile.
    if (i == 0) v.Append("    vec3 dir2;\n float atten;\n float lightRange;\n float intensity;\n");
    AppendNumbered(v, "    dir2 = (zyr_VSLightPos[", i, "].xyz - pos);\n");
    // The w component is compared with a squared distance: a value of 100 ends the light at 10
    // units. At 5 units the base is 1 - 25/100 = 0.75, and its fourth power about 0.32.
    AppendNumbered(v, "    lightRange = zyr_VSLightPos[", i, "].w;\n");
    // (1 - d² / range)⁴, clamped at 0.
    v.Append("    atten = max(0.0, 1.0 - dot(dir2,dir2)/lightRange);\n"
             "    atten *= atten; atten *= atten;\n"
             "    intensity = max(0.0,dot(normalize(dir2),normal));\n");
    AppendNumbered(v, "    light += zyr_VSLightColor[", i, "].xyz * intensity * atten; \n");
  }
  v.Append("    return light;\n}\n");
}

// Declares samples, sampleFactor and the offset array pd. Values 1 and 2 use four samples, 3 and 4
// sixteen; the odd ones are fixed and the even ones vary with position. Outside 1 to 4 nothing is
// declared, so the shadow writers must not use these names then.
void WriteSampleOffsets(int smoothing, ZYRString& p) {
  static constexpr const char* kFixed16[16] = {
      "-0.94201624, -0.39906216", "0.94558609, -0.76890725",  "-0.094184101, -0.92938870", "0.34495938, 0.29387760",
      "-0.91588581, 0.45771432",  "-0.81544232, -0.87912464", "-0.38277543, 0.27676845",   "0.97484398, 0.75648379",
      "0.44323325, -0.97511554",  "0.53742981, -0.47373420",  "-0.26496911, -0.41893023",  "0.79197514, 0.19090188",
      "-0.24188840, 0.99706507",  "-0.81409955, 0.91437590",  "0.19984126, 0.78641367",   "0.14383161, -0.14100790"};
  // Offsets that change with the world position.
  const char* const kRandomBase = "    float base = dot(floor(pos*1000.0),vec3(0.0129898,0.078233,0.045164));\n";
  // Needs base and a loop variable i in scope. base is the same for the whole loop, so i is what
  // sets the samples apart.
  const char* const kRandomLines =
      "        float random = sin(float(i)*94.673 + base);\n"
      "        float randomX = fract(random * 43758.5453);\n"
      "        float randomY = fract(random * 55204.6122);\n";
  switch (smoothing) {
    case 1:
      p.Append("    int samples = 4; float sampleFactor = 0.25;\n"
               "    vec2 pd[4];\n"
               "    pd[0] = vec2(0.5785557, 0.3818373);\n"
               "    pd[1] = vec2(-0.5812719, -0.451035);\n"
               "    pd[2] = vec2(-0.4778019, 0.4936384);\n"
               "    pd[3] = vec2(0.5724188, -0.4114415);\n");
      break;
    case 2:
      p.Append("    int samples = 4; float sampleFactor = 0.25;\n    vec2 pd[4];\n");
      p.Append(kRandomBase);
      p.Append("    for( int i = 0; i < 4; i++ ) {\n");
      p.Append(kRandomLines);
      // Stretches 0..1 to -1..1, so 0.75 becomes 0.5.
      p.Append("        pd[i].x = randomX*2.0 - 1.0;\n        pd[i].y = randomY*2.0 - 1.0;\n    }\n");
      break;
    case 3:
      p.Append("    int samples = 16; float sampleFactor = 0.0625;\n    vec2 pd[16];\n");
      for (int k = 0; k < 16; ++k) {
        AppendNumbered(p, "    pd[", k, "] = vec2( ");
        p.Append(kFixed16[k]);
        p.Append(" );\n");
      }
      break;
    case 4:
      p.Append("    int samples = 16; float sampleFactor = 0.0625;\n    vec2 pd[16];\n");
      p.Append(kRandomBase);
      p.Append("    for( int i = 0; i < samples; i++ ) {\n");
      p.Append(kRandomLines);
      // Spreads the samples over -2..2, twice as wide as smoothing 2: 0.75 becomes 1.0.
      p.Append("        pd[i].x = randomX*4.0 - 2.0;\n        pd[i].y = randomY*4.0 - 2.0;\n    }\n");
      break;
    default:
      break;
  }
}

// One depth comparison: OpenGL 2 counts a sample as shadowed when the pixel lies behind the stored
// depth, Vulkan (reversed depth) when the stored depth lies in front of the pixel's.
void AppendComparison(ZYRString& p, bool vulkan, const char* sample) {
  // step(0.0, x) is 1 from x = 0 upwards, so equal depths count as shadowed. A pixel at 0.5 behind
  // a stored 0.6 gives 1 here; in the other form it is a pixel at 0.6 and a stored 0.5.
  if (vulkan) {
    p.Append("step(0.0,");
    p.Append(sample);
    p.Append(" - pixelDepth)");
  } else {
    p.Append("step(0.0,pixelDepth - ");
    p.Append(sample);
    p.Append(")");
  }
}

void WriteSingleShadow(const LightingVariantRequest& r, int mode, int smoothing, bool vulkan, ZYRString& p) {
  p.Append("    vec3 shadowUV = shadowVarying.xyz;\n");
  if (mode == 2) {
    // The division by w is made for each pixel, because a quotient taken at the vertices would not
    // interpolate correctly.
    p.Append("    shadowUV.xyz = shadowUV / shadowVarying.w;\n    shadowUV.xy = shadowUV.xy*0.5 + 0.5;\n");
    if (!vulkan) p.Append("    shadowUV.z = shadowUV.z*0.5 + 0.5;\n");
  }
  // The bias moves the pixel towards the light, so that a surface does not shadow itself through
  // rounding. Reversed depth grows towards the light, hence the opposite sign.
  p.Append(vulkan ? "    float pixelDepth = shadowUV.z + bias;\n" : "    float pixelDepth = shadowUV.z - bias;\n");
  // Doubles the bias in total: 0.001 becomes 0.002.
  if (!r.supportsShadowMapping) p.Append(vulkan ? "    pixelDepth += bias;\n" : "    pixelDepth -= bias;\n");
  // This range must agree with WriteSampleOffsets, which declares pd, samples and sampleFactor for
  // 1 to 4 only. Three shadowed samples out of four give a shadow of 0.75.
  if (smoothing >= 1 && smoothing <= 4) {
    p.Append("    float shadow = 0.0;\n    for( int i = 0; i < samples; i++ ) {\n        shadow += ");
    AppendComparison(p, vulkan, "texture2D( shadowMap, vec2(shadowUV.xy + pd[i]*zyr_ShadowParams.zw) ).r");
    p.Append(";\n    }\n    shadow = shadow*sampleFactor;\n");
  } else {
    p.Append("    float shadow = ");
    AppendComparison(p, vulkan, "texture2D( shadowMap, shadowUV.xy ).r");
    p.Append(";\n");
  }
  // No shadow beyond the shadow range.
  p.Append("    shadow *= step(0.0, zyr_ShadowParams.x - depth);\n");
}

// Cascades: zyr_ShadowParams2 holds the split depths, the nearest in w.
void WriteCascadeShadow(int smoothing, bool vulkan, ZYRString& p) {
  struct Cascade {
    const char* test;
    const char* varying;
    const char* map;
    const char* bias;
  };
  // The rows form one if/else chain, so the nearest cascade must stay first and the limits must
  // rise from w to x. Each bias is an expression pasted into the text.
  static constexpr Cascade kCascades[4] = {
      {"    if( depth < zyr_ShadowParams2.w ) {\n", "shadow4Varying", "shadowMap4", "bias"},
      {"    else if( depth < zyr_ShadowParams2.z ) {\n", "shadow3Varying", "shadowMap3", "0.5*bias"},
      {"    else if( depth < zyr_ShadowParams2.y ) {\n", "shadow2Varying", "shadowMap2", "0.25*bias"},
      {"    else if( depth < zyr_ShadowParams2.x ) {\n", "shadowVarying", "shadowMap", "bias"},
  };
  // Pixels beyond the last split match no branch and keep this zero, which leaves them fully lit.
  p.Append("    float shadow = 0.0;\n");
  for (int i = 0; i < 4; ++i) {
    const Cascade& c = kCascades[i];
    const bool firstMap = i == 3;  // sampled once whatever the smoothing
    ZYRString sample;
    sample.Format("texture2D( %s, %s.xy ).r", c.map, c.varying);
    p.Append(c.test);
    p.Append("        float pixelDepth = ");
    p.Append(c.varying);
    p.Append(vulkan ? ".z + " : ".z - ");
    p.Append(c.bias);
    p.Append(";\n");
    if (firstMap || smoothing < 1 || smoothing > 4) {
      p.Append("        shadow = ");
      AppendComparison(p, vulkan, sample.GetStr());
      p.Append(";\n");
    } else {
      // The offsets shrink with the depth difference, saturating at 1/300.
      p.Append("        float dist = abs(");
      // A depth difference of 1/600 gives dist 0.5 and halves the sample spread, so shadows are
      // sharper near the object that casts them.
      p.Append(sample);
      p.Append(" - pixelDepth);\n        dist = min( dist*300.0, 1.0 );\n");
      // The OpenGL 2 loop reads four offsets even when sixteen were declared, and its factor below
      // is 0.25 to match. Loop count and factor must change together.
      p.Append(vulkan ? "        for( int i = 0; i < samples; i++ ) shadow += "
                      : "        for( int i = 0; i < 4; i++ ) shadow += ");
      ZYRString offset;
      offset.Format("texture2D( %s, %s.xy+pd[i]*zyr_ShadowParams.zw*vec2(dist,dist) ).r", c.map, c.varying);
      AppendComparison(p, vulkan, offset.GetStr());
      p.Append(vulkan ? ";\n        shadow = shadow*sampleFactor;\n" : ";\n        shadow = shadow*0.25;\n");
    }
    p.Append("    }\n");
  }
}

void WriteShadowedSun(const LightingVariantRequest& r, int mode, int smoothing, bool vulkan, ZYRString& p) {
  // The bias grows to 11 times the base bias at grazing light.
  p.Append("    float dotp = dot(-zyr_DLightDir, normal);\n"
           "    if ( dotp > 0.0 ) {\n"
           "    vec3 dirLight = dotp * zyr_DLightColor;\n"
           "    dotp = 1.0-dotp;\n"
           "    dotp = dotp*dotp; dotp = dotp*dotp;\n"
           "    float bias = zyr_ShadowParams.y*10.0*dotp + zyr_ShadowParams.y;\n");
  // The offsets must be written before either shadow writer, whose text uses pd and bias.
  WriteSampleOffsets(smoothing, p);
  if (mode == 3) WriteCascadeShadow(smoothing, vulkan, p);
  else WriteSingleShadow(r, mode, smoothing, vulkan, p);
  // Both shadow writers leave a variable named shadow in this scope, 0 for lit and 1 for fully
  // shadowed. The brace closes the dotp test opened above.
  p.Append("    light += dirLight*(1.0-shadow);\n    }\n");
}

// Appends the body of GetPSLighting, whose result the base text adds to the vertex light. Without
// shadow or normal map it holds the pixel lights alone, as the vertex text already has the sun.
void WriteLightingPixel(const LightingVariantRequest& r, int mode, int smoothing, bool vulkan, ZYRString& p) {
  const bool shadow = r.receiveShadow;
  if (shadow) {
    p.Append("uniform sampler2D shadowMap;\nvarying vec4 shadowVarying;\nvarying float depth;\n"
             "uniform vec4 zyr_ShadowParams;\n");
    if (mode == 3)
      p.Append("uniform sampler2D shadowMap2;\nuniform sampler2D shadowMap3;\nuniform sampler2D shadowMap4;\n"
               "varying vec3 shadow2Varying;\nvarying vec3 shadow3Varying;\nvarying vec3 shadow4Varying;\n"
               "uniform vec4 zyr_ShadowParams2;\n");
  }
  if (r.pixelLights > 0) {
    AppendNumbered(p, "uniform vec4 zyr_PSLightPos[", r.pixelLights, "];\n");
    AppendNumbered(p, "uniform vec4 zyr_PSLightColor[", r.pixelLights, "];\n");
  }
  p.Append("vec3 GetPSLighting( vec3 normal, vec3 pos )\n"
           "{\n"
           "    float scale = 0.01;\n"
           "    float scale2 = 0.0001;\n"
           "    vec3 light = vec3(0.0,0.0,0.0);\n");
  if (shadow) WriteShadowedSun(r, mode, smoothing, vulkan, p);
  else if (r.normalMapped) p.Append("    light += max(dot(-zyr_DLightDir, normal),0.0) * zyr_DLightColor;\n\n");
  for (int i = 0; i < r.pixelLights; ++i) {
    if (i == 0) p.Append("    vec3 dir;\n float atten;\n float lightRange;\n float intensity;\n");
    // (0.01 d)² / (0.0001 range) is d² / range: the scaling keeps the numbers small.
    AppendNumbered(p, "    dir = (zyr_PSLightPos[", i, "].xyz - pos) * scale;\n");
    // For w = 100 and a distance of 5, this is 0.0025 / 0.01 = 0.25, the same ratio as 25 / 100.
    AppendNumbered(p, "    lightRange = zyr_PSLightPos[", i, "].w * scale2;\n");
    p.Append("    atten = max(0.0, 1.0 - dot(dir,dir)/lightRange);\n"
             "    atten *= atten; atten *= atten;\n"
             "    intensity = max(0.0,dot(normalize(dir),normal));\n");
    AppendNumbered(p, "    light += zyr_PSLightColor[", i, "].xyz * intensity * atten; \n");
  }
  p.Append("    return light;\n}\n");
}

void WriteFog(const ZYRLightingSettings& settings, ZYRString& p) {
  // The base text still calls ApplyFog when fog is off, so a body that returns the colour
  // unchanged is needed.
  if (!settings.fogMode) {
    p.Append("vec3 ApplyFog( vec3 color, vec3 pointPos )\n{\n    return color;\n}\n");
    return;
  }
  const bool oneColor = settings.fogColorsEqual != 0;
  p.Append("\n");
  // The text already begins with a copy of the base, which may declare this uniform itself;
  // declaring it again could clash.
  if (!std::strstr(p.GetStr(), "vec3 zyr_CameraPos")) p.Append("uniform vec3 zyr_CameraPos;\n");
  p.Append("uniform vec2 fogRange;\nuniform vec3 fogColor1;\n");
  if (!oneColor) p.Append("uniform vec3 fogColor2;\n");
  p.Append("\n"
           "vec3 ApplyFog( vec3 color, vec3 pointPos )\n"
           "{\n"
           "    vec3 viewDir = zyr_CameraPos - pointPos;\n"
           "    float invDist = inversesqrt(dot(viewDir,viewDir));\n");
  // Looking towards the sun the fog takes the sun's colour.
  if (!oneColor) p.Append("    float sunPoint = dot(viewDir*invDist,zyr_DLightDir)*0.499 + 0.5;\n");
  // fogRange.x is where the fog starts, fogRange.y the negative exponent rate.
  p.Append("    invDist = max( 0.0, 1.0/invDist - fogRange.x );\n"
           "    invDist = exp( invDist*fogRange.y );\n");
  // The high power confines fogColor2 to a narrow area around the sun: 0.999 gives about 0.98,
  // while 0.9 gives only about 0.08.
  p.Append(oneColor ? "    vec3 fogColor = fogColor1;\n"
                    : "    vec3 fogColor = mix(fogColor1, fogColor2, pow(sunPoint,24.0));\n");
  // invDist is now the share of the original colour. With a start of 100 and a rate of -0.01, a
  // point 200 away keeps exp(-1), about 37 percent.
  p.Append("    color = mix( fogColor, color, invDist );\n    return color;\n}\n");
}

}  // namespace

// The caller receives a new object whose texts may call functions that only NewLightingVariant
// defines.
ZYRShader* NewGenerated3DShader(const ZYRMeshShaderFeatures& features, ShaderDialect dialect) {
  const MeshText m = Describe(features, dialect);
  ZYRShader* shader = new ZYRShader;
  shader->m_sVertexName.SetStr("Generated 3D Shader");
  shader->m_sPixelName.SetStr("Generated 3D Shader");
  // WriteMeshVertex takes no flags, so the vertex lighting bit is set here; WriteMeshPixel adds
  // the pixel lighting and fog bits.
  uint32_t flags = m.lit ? uint32_t(ZYRShader::kVSLighting) : 0u;
  WriteMeshVertex(m, shader->m_sVertexSource);
  WriteMeshPixel(m, shader->m_sPixelSource, flags);
  shader->m_iFlags = flags;
  if (shader->IsLightingBase()) shader->m_iFlags |= ZYRShader::kValid;
  return shader;
}

// Both appended bodies are written from the same request and mode, which keeps their shadow
// varyings in step. The base is only read for its texts and flags and linked to the new shader.
ZYRShader* NewLightingVariant(ZYRShader* base, const ZYRLightingSettings& settings,
                              const LightingVariantRequest& request, ShaderDialect dialect) {
  const bool vulkan = dialect == ShaderDialect::kVulkan;
  ZYRShader* variant = new ZYRShader;
  variant->m_sVertexName.SetStr("Internal Generated 3D Shader");
  variant->m_sPixelName.SetStr("Internal Generated 3D Shader");
  variant->SetBaseShader(base);
  // The lighting and fog bits are not taken over: they ask for bodies, and the variant's texts
  // receive those below.
  variant->m_iFlags = base->m_iFlags & ZYRShader::kUserShader;
  ZYRString& v = variant->m_sVertexSource;
  ZYRString& p = variant->m_sPixelSource;
  v.SetStr(base->m_sVertexSource);
  // The line break keeps the appended text off the base's last line, which could end in a comment.
  v.Append("\n");
  p.SetStr(base->m_sPixelSource);
  p.Append("\n");
  const int mode = settings.shadowMappingMode;
  if (base->m_iFlags & ZYRShader::kVSLighting) WriteLightingVertex(request, mode, vulkan, v);
  // Written whatever the flags are, and before the bodies, because both the pixel lighting and the
  // two-colour fog read the sun's direction.
  p.Append("uniform vec3 zyr_DLightDir;\nuniform vec3 zyr_DLightColor;\n");
  if (base->m_iFlags & ZYRShader::kPSLighting) WriteLightingPixel(request, mode, settings.shadowSmoothing, vulkan, p);
  if (base->m_iFlags & ZYRShader::kApplyFog) WriteFog(settings, p);
  return variant;
}

}  // namespace zyr
