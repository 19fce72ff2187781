// The generated 3D shader texts: whole texts for an unlit textured mesh, a skinned lit mesh and the
// fog variants; the lines that each feature, light count, shadow mode and smoothing brings, in
// both renderers' forms; lighting bases left unbuilt; and the mended normal-map cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated3dshaders.h"
#include "zyrshader.h"

namespace {

using zyr::LightingVariantRequest;
using zyr::ShaderDialect;
using zyr::ZYRLightingSettings;
using zyr::ZYRMeshShaderFeatures;
using zyr::ZYRShader;

constexpr ShaderDialect kGL = ShaderDialect::kOpenGL2;
constexpr ShaderDialect kVK = ShaderDialect::kVulkan;

// The two texts and the flags are copied out of a shader, so they outlive it.
struct Texts {
  std::string vertex, pixel;
  uint32_t flags;
};

// Builds a mesh shader, copies its texts and frees it. The name is checked with EXPECT because
// gtest's ASSERT macros return without a value and so cannot be used in a function that returns
// one.
Texts Mesh(const ZYRMeshShaderFeatures& features, ShaderDialect dialect) {
  ZYRShader* shader = zyr::NewGenerated3DShader(features, dialect);
  Texts texts{shader->m_sVertexSource.GetStr(), shader->m_sPixelSource.GetStr(), shader->m_iFlags};
  EXPECT_STREQ(shader->m_sVertexName.GetStr(), "Generated 3D Shader");
  delete shader;
  return texts;
}

// The variant's texts after the base's texts and the line break between them.
Texts Added(ZYRShader* base, const ZYRLightingSettings& settings, const LightingVariantRequest& request,
            ShaderDialect dialect) {
  // The returned texts hold just what the variant adds, so expected texts need not repeat the
  // base. The base must outlive this call, since the variant refers back to it.
  ZYRShader* variant = zyr::NewLightingVariant(base, settings, request, dialect);
  EXPECT_EQ(variant->GetBaseShader(), base);
  EXPECT_STREQ(variant->m_sPixelName.GetStr(), "Internal Generated 3D Shader");
  const std::string vertex = variant->m_sVertexSource.GetStr();
  const std::string pixel = variant->m_sPixelSource.GetStr();
  // The extra 1 skips the line break. A base text of 10 bytes gives a start of 11: the first 11
  // bytes must be the base and its break, and the addition begins at index 11. A variant that adds
  // nothing ends right there, and substr then gives an empty string.
  const size_t vertexStart = base->m_sVertexSource.GetNumBytes() + 1;
  const size_t pixelStart = base->m_sPixelSource.GetNumBytes() + 1;
  EXPECT_EQ(vertex.substr(0, vertexStart), std::string(base->m_sVertexSource.GetStr()) + "\n");
  EXPECT_EQ(pixel.substr(0, pixelStart), std::string(base->m_sPixelSource.GetStr()) + "\n");
  Texts texts{vertex.substr(vertexStart), pixel.substr(pixelStart), variant->m_iFlags};
  // The variant goes first; callers free or drop the base after this returns.
  delete variant;
  return texts;
}

ZYRMeshShaderFeatures UnlitTextured() {
  // The braces clear every feature, so each test sees the effect of just those it switches on.
  ZYRMeshShaderFeatures mesh{};
  mesh.uvs = mesh.image[0] = true;
  return mesh;
}

ZYRMeshShaderFeatures LitTextured() {
  ZYRMeshShaderFeatures mesh = UnlitTextured();
  mesh.lit = true;
  return mesh;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// With neither light nor fog there is nothing for a variant to supply: the text calls no undefined
// function, the flags are 0, and both renderers get the same text.
TEST(Generated3DTexts, UnlitTexturedMeshIsBuiltAsItIs) {
  for (ShaderDialect dialect : {kGL, kVK}) {
    const Texts texts = Mesh(UnlitTextured(), dialect);
    EXPECT_EQ(texts.flags, 0u);
    // The whole text is compared, down to the space after the opening brace. The bounds scale by
    // xy and then shift by zw: with (0.5, 0.5, 0.25, 0.0), the coordinate (1, 1) becomes (0.75,
    // 0.5).
    EXPECT_EQ(texts.vertex,
              "attribute vec3 position;\n"
              "\n"
              "uniform mat4 zyr_WorldViewProj;\n"
              "attribute vec2 uv;\n"
              "varying vec2 uvVarying;\n"
              "uniform vec4 uvBounds0;\n"
              "\n"
              "void main()\n"
              "{ \n"
              "    uvVarying = uv * uvBounds0.xy + uvBounds0.zw;\n"
              "    gl_Position = zyr_WorldViewProj * vec4(position,1.0);\n"
              "}\n");
    // Both blendTex and light stay at one here, so the result comes down to the texture times the
    // diffuse colour plus the emissive colour.
    EXPECT_EQ(texts.pixel,
              "varying vec2 uvVarying;\n"
              "uniform sampler2D texture0;\n"
              "uniform vec4 zyr_MeshDiffuse;\n"
              "uniform vec4 zyr_MeshEmissive;\n"
              "void main()\n"
              "{ \n"
              "    vec4 blendTex = vec4(1.0,1.0,1.0,1.0);\n"
              "    vec3 light = vec3(1.0,1.0,1.0);\n"
              "    vec4 texColor = texture2D(texture0, uvVarying);\n"
              "    gl_FragColor = texColor * blendTex * vec4(light,1.0) * zyr_MeshDiffuse + zyr_MeshEmissive;\n"
              "}\n");
  }
}

// Skinning blends dual quaternions: q1 holds the rotation and q2 the translation. A normal is a
// direction, so it takes the rotation from q1 and must not take the shift from q2.
TEST(Generated3DTexts, SkinnedLitMeshRotatesItsNormalByTheRealPart) {
  ZYRMeshShaderFeatures mesh{};
  mesh.lit = mesh.validBones = true;
  mesh.boneCount = 30;
  const Texts texts = Mesh(mesh, kGL);
  // A lit mesh is a base: its texts declare GetVSLighting and GetPSLighting without bodies, and
  // the lighting variants append those.
  EXPECT_EQ(texts.flags, ZYRShader::kVSLighting | ZYRShader::kPSLighting | ZYRShader::kValid);
  // The blended q1 is brought to unit length before q2 loses its part along q1; the other order
  // would remove the wrong amount. For a quarter turn about z, q1 is (0, 0, 0.7071, 0.7071) and
  // the normal (1, 0, 0) gains 2 * (-0.5, 0.5, 0), which gives (0, 1, 0). The bones carry the
  // vertex all the way to world space, so zyr_ViewProj replaces zyr_WorldViewProj, and boneCount
  // sizes both arrays.
  EXPECT_EQ(texts.vertex,
            "attribute vec3 position;\n"
            "attribute vec3 normal;\n"
            "varying vec3 posVarying;\n"
            "varying vec3 normalVarying;\n"
            "varying vec3 lightVarying;\n"
            "vec3 GetVSLighting( vec3 normal, vec3 pos );\n"
            "\n"
            "uniform mat4 zyr_ViewProj;\n"
            "attribute vec4 boneweights;\n"
            "attribute vec4 boneindices;\n"
            "uniform vec4 zyr_bonequats1[30];\n"
            "uniform vec4 zyr_bonequats2[30];\n"
            "\n"
            "vec3 transformDQ( vec3 p, vec4 q1, vec4 q2 )\n"
            "{\n"
            "    p += 2.0 * cross( q1.xyz, cross(q1.xyz, p) + q1.w*p );\n"
            "    p += 2.0 * (q1.w*q2.xyz - q2.w*q1.xyz + cross(q1.xyz,q2.xyz));\n"
            "    return p;\n"
            "}\n"
            "\n"
            "void main()\n"
            "{ \n"
            "    vec4 q1 = zyr_bonequats1[ int(boneindices.x) ] * boneweights.x;\n"
            "    q1 += zyr_bonequats1[ int(boneindices.y) ] * boneweights.y;\n"
            "    q1 += zyr_bonequats1[ int(boneindices.z) ] * boneweights.z;\n"
            "    q1 += zyr_bonequats1[ int(boneindices.w) ] * boneweights.w;\n"
            "    vec4 q2 = zyr_bonequats2[ int(boneindices.x) ] * boneweights.x;\n"
            "    q2 += zyr_bonequats2[ int(boneindices.y) ] * boneweights.y;\n"
            "    q2 += zyr_bonequats2[ int(boneindices.z) ] * boneweights.z;\n"
            "    q2 += zyr_bonequats2[ int(boneindices.w) ] * boneweights.w;\n"
            "    float len = 1.0/length(q1);\n"
            "    q1 *= len;\n"
            "    q2 = (q2 - q1*dot(q1,q2)) * len;\n"
            "    vec4 pos = vec4( transformDQ(position,q1,q2), 1.0 );\n"
            "    gl_Position = zyr_ViewProj * pos;\n"
            "\n"
            "    normalVarying = normal + 2.0*cross( q1.xyz, cross(q1.xyz,normal) + q1.w*normal );\n"
            "    posVarying = pos.xyz;\n"
            "    lightVarying = GetVSLighting( normalVarying, posVarying );\n"
            "}\n");
  // Interpolation between vertices shortens the normal, so the pixel text normalises it again. The
  // light is the sum of the vertex and pixel functions, so a light must be counted in one of them
  // and not in both.
  EXPECT_EQ(texts.pixel,
            "varying vec3 normalVarying;\n"
            "varying vec3 lightVarying;\n"
            "varying vec3 posVarying;\n"
            "vec3 GetPSLighting( vec3 normal, vec3 pos );\n"
            "uniform vec4 zyr_MeshDiffuse;\n"
            "uniform vec4 zyr_MeshEmissive;\n"
            "void main()\n"
            "{ \n"
            "    vec4 blendTex = vec4(1.0,1.0,1.0,1.0);\n"
            "    vec3 norm = normalize(normalVarying);\n"
            "    vec3 light = lightVarying + GetPSLighting( norm, posVarying ); \n"
            "    gl_FragColor = blendTex * vec4(light,1.0) * zyr_MeshDiffuse + zyr_MeshEmissive;\n"
            "}\n");
  // The Vulkan form declares the pixel varyings in the vertex text's order, lighting group first.
  EXPECT_TRUE(Has(Mesh(mesh, kVK).pixel,
                  "varying vec3 posVarying;\nvarying vec3 normalVarying;\nvarying vec3 lightVarying;\n"));
}

TEST(Generated3DTexts, FoggedMeshIsABaseWhoseVariantsCarryTheFog) {
  ZYRMeshShaderFeatures mesh = UnlitTextured();
  mesh.fogged = true;
  ZYRShader* base = zyr::NewGenerated3DShader(mesh, kGL);
  // The mesh is unlit, so fog alone makes it a base and no lighting flag is set.
  EXPECT_EQ(base->m_iFlags, ZYRShader::kApplyFog | ZYRShader::kValid);
  // Fog needs the distance to the camera, which brings in posVarying even without lighting.
  // ApplyFog is just declared here.
  EXPECT_TRUE(Has(base->m_sPixelSource.GetStr(),
                  "uniform sampler2D texture0;\nvarying vec3 posVarying;\nvec3 ApplyFog( vec3 color, vec3 pointPos );\n"));
  // Fog comes last, over the finished colour, and leaves alpha as it was.
  EXPECT_TRUE(Has(base->m_sPixelSource.GetStr(),
                  "    gl_FragColor.rgb = ApplyFog( gl_FragColor.rgb, posVarying );\n}\n"));

  // Each variant below opens with the sun's uniforms, even where its fog text does not read them.
  const char* const sun = "uniform vec3 zyr_DLightDir;\nuniform vec3 zyr_DLightColor;\n";
  struct Case {
    const char* name;
    ZYRLightingSettings settings;
    std::string fog;
  };
  // Settings are, in order, fog on, single fog colour, shadow mode and smoothing. For a point 150
  // away with fogRange (50, -0.01), the exponent is 100 * -0.01, so exp gives 0.37 and the pixel
  // keeps 37% of its own colour; nearer than 50 it keeps all of it. The factor 0.499 holds
  // sunPoint between 0.001 and 0.999, so pow never sees a negative base. Facing the sun, 0.999 to
  // the power 24 is 0.976, almost all fogColor2.
  const Case cases[] = {
      {"two colours", {1, 0, 0, 0},
       "\n"
       "uniform vec3 zyr_CameraPos;\n"
       "uniform vec2 fogRange;\n"
       "uniform vec3 fogColor1;\n"
       "uniform vec3 fogColor2;\n"
       "\n"
       "vec3 ApplyFog( vec3 color, vec3 pointPos )\n"
       "{\n"
       "    vec3 viewDir = zyr_CameraPos - pointPos;\n"
       "    float invDist = inversesqrt(dot(viewDir,viewDir));\n"
       "    float sunPoint = dot(viewDir*invDist,zyr_DLightDir)*0.499 + 0.5;\n"
       "    invDist = max( 0.0, 1.0/invDist - fogRange.x );\n"
       "    invDist = exp( invDist*fogRange.y );\n"
       "    vec3 fogColor = mix(fogColor1, fogColor2, pow(sunPoint,24.0));\n"
       "    color = mix( fogColor, color, invDist );\n"
       "    return color;\n"
       "}\n"},
      {"one colour", {1, 1, 0, 0},
       "\n"
       "uniform vec3 zyr_CameraPos;\n"
       "uniform vec2 fogRange;\n"
       "uniform vec3 fogColor1;\n"
       "\n"
       "vec3 ApplyFog( vec3 color, vec3 pointPos )\n"
       "{\n"
       "    vec3 viewDir = zyr_CameraPos - pointPos;\n"
       "    float invDist = inversesqrt(dot(viewDir,viewDir));\n"
       "    invDist = max( 0.0, 1.0/invDist - fogRange.x );\n"
       "    invDist = exp( invDist*fogRange.y );\n"
       "    vec3 fogColor = fogColor1;\n"
       "    color = mix( fogColor, color, invDist );\n"
       "    return color;\n"
       "}\n"},
      {"fog off", {0, 0, 0, 0}, "vec3 ApplyFog( vec3 color, vec3 pointPos )\n{\n    return color;\n}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With fog off, ApplyFog still gets a body that returns the colour unchanged, because the base
    // calls it whatever the settings.
    const Texts added = Added(base, c.settings, {0, 0, false, false, true}, kGL);
    // Fog is worked out per pixel and the mesh is unlit, so the vertex text gains nothing but the
    // line break that Added strips.
    EXPECT_EQ(added.vertex, "");
    EXPECT_EQ(added.pixel, sun + c.fog);
    // The variant is a finished shader, so it does not inherit kApplyFog or kValid from its base.
    EXPECT_EQ(added.flags, 0u);
  }
  delete base;

  // A user base that declares the camera position itself does not get it twice.
  ZYRShader user;
  // This base is a plain local with just a pixel text, so there is nothing to delete.
  user.m_iFlags = ZYRShader::kApplyFog | ZYRShader::kUserShader;
  user.m_sPixelSource.SetStr("uniform vec3 zyr_CameraPos;\nvec3 ApplyFog( vec3 color, vec3 pointPos );\n");
  const Texts added = Added(&user, {1, 1, 0, 0}, {0, 0, false, false, true}, kGL);
  EXPECT_FALSE(Has(added.pixel, "uniform vec3 zyr_CameraPos;"));
  // The user mark passes to the variant while kApplyFog is dropped.
  EXPECT_EQ(added.flags, uint32_t(ZYRShader::kUserShader));
}

// Parts are searched as substrings. Their indentation and line breaks are included, so a part
// cannot match the middle of a longer statement, and two lines in one part must be adjacent.
struct LineCase {
  const char* name;
  ZYRMeshShaderFeatures mesh;
  std::vector<std::string> pixelHas;
  std::vector<std::string> pixelLacks;
};

// The mesh is taken by value, so the caller's copy stays as it was. The plain function pointer
// accepts lambdas that capture nothing.
ZYRMeshShaderFeatures With(ZYRMeshShaderFeatures mesh, void (*change)(ZYRMeshShaderFeatures&)) {
  change(mesh);
  return mesh;
}

// The normal map in image[2] reads the second coordinate set if there is one and stage 1 has no
// image; otherwise it reads the first set, and the second belongs to stage 1. A light map in stage
// 1 adds to the light of a lit mesh but replaces the constant light of an unlit one.
TEST(Generated3DTexts, FeaturesBringTheirLines) {
  // A detail texture is doubled before it multiplies, so mid grey changes nothing: 0.5 * 2.0 =
  // 1.0. A stage 1 image on a mesh without coordinates becomes plain white, as there is nothing to
  // sample it with. The alpha mask discards below 0.5 and keeps a pixel at exactly 0.5.
  const LineCase cases[] = {
      {"normal map on the second set",
       With(LitTextured(), [](auto& m) { m.uv1 = m.image[2] = m.normalMap = true; }),
       {"varying vec2 uv1Varying;\n", "    vec2 texture2UV = uv1Varying;\n"},
       {}},
      {"normal map on the first set when stage 1 has an image",
       With(LitTextured(), [](auto& m) { m.uv1 = m.image[1] = m.image[2] = m.normalMap = true; }),
       {"    vec2 texture2UV = uvVarying;\n", "    vec4 tex1 = texture2D(texture1, uv1Varying);\n"},
       {}},
      {"normal map within bounds",
       With(LitTextured(), [](auto& m) { m.image[2] = m.normalMap = m.imageBounds[2] = true; }),
       {"uniform vec4 textureBounds2;\n", "    vec2 texture2UV = uvVarying*textureBounds2.xy + textureBounds2.zw;\n",
        "    mat3 TBN = mat3( tangent, binormal, norm );\n"},
       {}},
      {"light map, lit", With(LitTextured(), [](auto& m) { m.image[1] = m.lightMap = true; }),
       {"    vec4 tex1 = texture2D(texture1, uvVarying);\n", "    light += tex1.rgb;\n"},
       {"blendTex *="}},
      {"light map, unlit", With(UnlitTextured(), [](auto& m) { m.image[1] = m.lightMap = true; }),
       {"    light = tex1.rgb;\n"},
       {"light +="}},
      {"detail texture within bounds", With(UnlitTextured(), [](auto& m) { m.image[1] = m.imageBounds[1] = true; }),
       {"uniform vec4 textureBounds1;\n",
        "    vec4 tex1 = texture2D(texture1, uvVarying*textureBounds1.xy + textureBounds1.zw);\n",
        "    blendTex *= tex1 * 2.0;\n"},
       {}},
      {"stage 1 image without coordinates", With(ZYRMeshShaderFeatures{}, [](auto& m) { m.image[1] = true; }),
       {"    vec4 tex1 = vec4(1.0,1.0,1.0,1.0);\n"},
       {}},
      {"atlas image, colours and alpha mask",
       With(UnlitTextured(), [](auto& m) { m.imageBounds[0] = m.vertexColors = m.alphaMask = true; }),
       {"varying vec4 colorVarying;\n", "    vec4 blendTex = colorVarying;\n",
        "    vec4 texColor = texture2D(texture0, uvVarying*textureBounds0.xy + textureBounds0.zw);\n",
        "    if ( gl_FragColor.a < 0.5 ) discard;\n}\n"},
       {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pixel = Mesh(c.mesh, kGL).pixel;
    // The whole text is printed on failure, since a missing line is often there in a slightly
    // different form.
    for (const std::string& line : c.pixelHas) EXPECT_TRUE(Has(pixel, line)) << line << "\n" << pixel;
    for (const std::string& line : c.pixelLacks) EXPECT_FALSE(Has(pixel, line)) << line;
  }
}

// Normal mapping needs a tangent per vertex. It is either read from the mesh's attributes or
// derived from the normal in the vertex text.
TEST(Generated3DTexts, TangentsAreTheMeshsOwnOrComputed) {
  const ZYRMeshShaderFeatures computed = With(LitTextured(), [](auto& m) { m.image[2] = m.normalMap = true; });
  const ZYRMeshShaderFeatures own = With(computed, [](auto& m) { m.ownTangents = true; });
  EXPECT_TRUE(Has(Mesh(computed, kGL).vertex,
                  "    vec3 tangent;\n    if ( abs(normal.y) > 0.999 ) tangent = vec3( normal.y,0.0,0.0 );\n"));
  // The forms differ for a normal that points down: (0, -1, 0) gives the tangent (-1, 0, 0) in
  // OpenGL 2 and (1, 0, 0) in Vulkan. For one that points up they agree.
  EXPECT_TRUE(Has(Mesh(computed, kVK).vertex, "    if ( abs(normal.y) > 0.999 ) tangent = vec3( abs(normal.y),0.0,0.0 );\n"));
  const std::string vertex = Mesh(own, kGL).vertex;
  EXPECT_TRUE(Has(vertex, "attribute vec3 tangent;\nattribute vec3 binormal;\nvarying vec3 tangentVarying;\n"));
  // A local of this name would hide the attribute, and the mesh's own tangents would go unread.
  EXPECT_FALSE(Has(vertex, "    vec3 tangent;\n"));
  EXPECT_TRUE(Has(vertex, "    tangentVarying = normalize(zyr_WorldNormal * tangent);\n"));
}

// Without texture coordinates a normal map cannot be read; the mesh is lit by its normals alone.
TEST(Generated3DTexts, NormalMapWithoutCoordinatesIsLeftOut) {
  ZYRMeshShaderFeatures mesh{};
  mesh.lit = mesh.image[2] = mesh.normalMap = true;
  const Texts texts = Mesh(mesh, kGL);
  for (const std::string& text : {texts.vertex, texts.pixel}) {
    EXPECT_FALSE(Has(text, "tangent")) << text;
    // The part also matches the start of texture2D, so this proves that the pixel text samples no
    // texture at all. It holds because images 0 and 1 are unset at this point.
    EXPECT_FALSE(Has(text, "texture2")) << text;
  }
  // With the second set only, that set serves even when stage 1 has an image.
  mesh.uv1 = mesh.image[1] = true;
  EXPECT_TRUE(Has(Mesh(mesh, kGL).pixel, "    vec2 texture2UV = uv1Varying;\n"));
}

// GetPSLighting and GetVSLighting of a lit base for the lights and shadows asked for.
Texts Lighting(const ZYRLightingSettings& settings, const LightingVariantRequest& request, ShaderDialect dialect) {
  // A fresh base for each call keeps the cases independent.
  ZYRShader* base = zyr::NewGenerated3DShader(LitTextured(), dialect);
  const Texts texts = Added(base, settings, request, dialect);
  delete base;
  return texts;
}

// Ambient light starts the vertex sum and the pixel sum starts at zero. The base adds the two, so
// ambient counts once.
TEST(Generated3DTexts, LightsAreWrittenOnePerIndex) {
  const Texts none = Lighting({0, 0, 0, 0}, {0, 0, false, false, true}, kGL);
  EXPECT_EQ(none.vertex,
            "uniform vec3 zyr_LightAmbient;\n"
            "uniform vec3 zyr_DLightDir;\n"
            "uniform vec3 zyr_DLightColor;\n"
            "vec3 GetVSLighting( vec3 normal, vec3 pos )\n"
            "{\n"
            "    vec3 light = zyr_LightAmbient;\n"
            "    light += max(dot(-zyr_DLightDir, normal),0.0) * zyr_DLightColor;\n"
            "    return light;\n"
            "}\n");
  // The sun is already in the vertex function, so with no pixel lights this one returns black. It
  // must still exist, because the base calls it.
  EXPECT_EQ(none.pixel,
            "uniform vec3 zyr_DLightDir;\n"
            "uniform vec3 zyr_DLightColor;\n"
            "vec3 GetPSLighting( vec3 normal, vec3 pos )\n"
            "{\n"
            "    float scale = 0.01;\n"
            "    float scale2 = 0.0001;\n"
            "    vec3 light = vec3(0.0,0.0,0.0);\n"
            "    return light;\n"
            "}\n");

  // The request gives vertex lights, pixel lights, sun shadow, normal mapping and hardware shadow
  // mapping, in that order. Vertex and pixel lights are counted apart: three here for the vertex
  // function and two for the pixel function.
  const Texts three = Lighting({0, 0, 0, 0}, {3, 2, false, false, true}, kGL);
  EXPECT_TRUE(Has(three.vertex, "uniform vec4 zyr_VSLightPos[3];\nuniform vec4 zyr_VSLightColor[3];\n"));
  // The w of a light position is compared with a squared distance, so it holds the range squared.
  // With w = 10000 and a distance of 50, the falloff is 1 - 2500/10000 = 0.75, and squaring it
  // twice gives 0.316. From a distance of 100 on it is zero.
  EXPECT_TRUE(Has(three.vertex,
                  "    vec3 dir2;\n float atten;\n float lightRange;\n float intensity;\n"
                  "    dir2 = (zyr_VSLightPos[0].xyz - pos);\n"
                  "    lightRange = zyr_VSLightPos[0].w;\n"
                  "    atten = max(0.0, 1.0 - dot(dir2,dir2)/lightRange);\n"
                  "    atten *= atten; atten *= atten;\n"
                  "    intensity = max(0.0,dot(normalize(dir2),normal));\n"
                  "    light += zyr_VSLightColor[0].xyz * intensity * atten; \n"));
  EXPECT_TRUE(Has(three.vertex, "    light += zyr_VSLightColor[2].xyz * intensity * atten; \n    return light;\n"));
  // The dot matters: the array declarations contain "[3];", and just an access past the last light
  // would contain "[3].".
  EXPECT_FALSE(Has(three.vertex, "[3]."));
  // The offset is scaled by 0.01 and the squared range by 0.01 squared, so their ratio stays the
  // same while the numbers stay small.
  EXPECT_TRUE(Has(three.pixel,
                  "    vec3 dir;\n float atten;\n float lightRange;\n float intensity;\n"
                  "    dir = (zyr_PSLightPos[0].xyz - pos) * scale;\n"
                  "    lightRange = zyr_PSLightPos[0].w * scale2;\n"));
  EXPECT_TRUE(Has(three.pixel, "    light += zyr_PSLightColor[1].xyz * intensity * atten; \n    return light;\n"));
}

// The sun is lit per vertex unless a shadow or a normal map needs it per pixel. It must appear in
// exactly one place, or the base's sum would count it twice or lose it.
TEST(Generated3DTexts, SunStandsWhereShadowAndNormalMapPutIt) {
  const std::string sun = "    light += max(dot(-zyr_DLightDir, normal),0.0) * zyr_DLightColor;\n";
  struct Case {
    bool shadow, normalMapped;
    bool inVertex, plainInPixel, shadowedInPixel;
  };
  for (const Case& c : {Case{false, false, true, false, false}, Case{false, true, false, true, false},
                        Case{true, true, false, false, true}, Case{true, false, false, false, true}}) {
    SCOPED_TRACE(std::to_string(c.shadow) + std::to_string(c.normalMapped));
    // The shadow mode is 1 in all four cases, so the request alone decides whether the sun is
    // shadowed.
    const Texts texts = Lighting({0, 0, 1, 0}, {0, 0, c.shadow, c.normalMapped, true}, kGL);
    EXPECT_EQ(Has(texts.vertex, sun), c.inVertex);
    // The plain form is followed by an empty line, which the extra line break looks for.
    EXPECT_EQ(Has(texts.pixel, sun + "\n"), c.plainInPixel);
    EXPECT_EQ(Has(texts.pixel, "    light += dirLight*(1.0-shadow);\n    }\n"), c.shadowedInPixel);
  }
}

TEST(Generated3DTexts, SingleShadowMapInBothForms) {
  const LightingVariantRequest shadowed = {0, 0, true, false, true};
  // The bias grows as the surface turns away from the sun. With zyr_ShadowParams.y = 0.001, a
  // surface facing it gets 0.001, one with dotp = 0.5 gets 0.01 * 0.0625 + 0.001 = 0.001625, and a
  // grazing one nearly 0.011. Surfaces facing away skip the whole block and get no sunlight.
  const std::string opening =
      "uniform sampler2D shadowMap;\n"
      "varying vec4 shadowVarying;\n"
      "varying float depth;\n"
      "uniform vec4 zyr_ShadowParams;\n"
      "vec3 GetPSLighting( vec3 normal, vec3 pos )\n"
      "{\n"
      "    float scale = 0.01;\n"
      "    float scale2 = 0.0001;\n"
      "    vec3 light = vec3(0.0,0.0,0.0);\n"
      "    float dotp = dot(-zyr_DLightDir, normal);\n"
      "    if ( dotp > 0.0 ) {\n"
      "    vec3 dirLight = dotp * zyr_DLightColor;\n"
      "    dotp = 1.0-dotp;\n"
      "    dotp = dotp*dotp; dotp = dotp*dotp;\n"
      "    float bias = zyr_ShadowParams.y*10.0*dotp + zyr_ShadowParams.y;\n"
      "    vec3 shadowUV = shadowVarying.xyz;\n";
  // Past the depth in zyr_ShadowParams.x the shadow is dropped: with x = 100, a pixel at depth 120
  // gives step(0.0, -20.0) = 0 and takes the full sun.
  const std::string closing =
      "    shadow *= step(0.0, zyr_ShadowParams.x - depth);\n"
      "    light += dirLight*(1.0-shadow);\n"
      "    }\n"
      "    return light;\n"
      "}\n";
  EXPECT_TRUE(Has(Lighting({0, 0, 1, 0}, shadowed, kGL).pixel,
                  opening +
                      "    float pixelDepth = shadowUV.z - bias;\n"
                      "    float shadow = step(0.0,pixelDepth - texture2D( shadowMap, shadowUV.xy ).r);\n" +
                      closing));
  // Depth runs the other way in the Vulkan form, so both the bias and the comparison change sign.
  // OpenGL 2 shadows z = 0.5 behind a stored 0.4; Vulkan shadows z = 0.5 behind a stored 0.6.
  // Changing one sign without the other would make surfaces shadow themselves.
  EXPECT_TRUE(Has(Lighting({0, 0, 1, 0}, shadowed, kVK).pixel,
                  opening +
                      "    float pixelDepth = shadowUV.z + bias;\n"
                      "    float shadow = step(0.0,texture2D( shadowMap, shadowUV.xy ).r - pixelDepth);\n" +
                      closing));

  // The remap takes -1..1 to the 0..1 of texture coordinates. The depth is read from
  // gl_Position.w, so the mesh's main function must write gl_Position before it calls
  // GetVSLighting.
  const Texts glVertex = Lighting({0, 0, 1, 0}, shadowed, kGL);
  EXPECT_TRUE(Has(glVertex.vertex,
                  "uniform mat4 zyr_ShadowProj;\nvarying vec4 shadowVarying;\nvarying float depth;\n"
                  "vec3 GetVSLighting( vec3 normal, vec3 pos )\n{\n"
                  "    shadowVarying = zyr_ShadowProj * vec4(pos,1.0);\n"
                  "    shadowVarying.xy = shadowVarying.xy*0.5 + 0.5;\n"
                  "    shadowVarying.z = shadowVarying.z*0.5 + 0.5;\n"
                  "    depth = gl_Position.w;\n"));
  // Vulkan's clip z already runs from 0 to 1, so just xy is remapped.
  EXPECT_FALSE(Has(Lighting({0, 0, 1, 0}, shadowed, kVK).vertex, ".z*0.5"));

  // Perspective shadows divide by w in the pixel function; only OpenGL 2 remaps z.
  const std::string perspective = "    shadowUV.xyz = shadowUV / shadowVarying.w;\n    shadowUV.xy = shadowUV.xy*0.5 + 0.5;\n";
  EXPECT_TRUE(Has(Lighting({0, 0, 2, 0}, shadowed, kGL).pixel, perspective + "    shadowUV.z = shadowUV.z*0.5 + 0.5;\n"));
  EXPECT_TRUE(Has(Lighting({0, 0, 2, 0}, shadowed, kVK).pixel, perspective + "    float pixelDepth"));
  // The remap has to wait for the divide. For x = 2 and w = 4, dividing first gives 0.5 and then
  // 0.75; remapping first would give 1.5 / 4 = 0.375, a different texel.
  EXPECT_FALSE(Has(Lighting({0, 0, 2, 0}, shadowed, kGL).vertex, "shadowVarying.xy"));

  // Without hardware shadow mapping the bias counts twice.
  EXPECT_TRUE(Has(Lighting({0, 0, 1, 0}, {0, 0, true, false, false}, kGL).pixel,
                  "    float pixelDepth = shadowUV.z - bias;\n    pixelDepth -= bias;\n"));
  // Each form moves further in its own lit direction: z = 0.5 with a bias of 0.001 becomes 0.498
  // in OpenGL 2 and 0.502 here.
  EXPECT_TRUE(Has(Lighting({0, 0, 1, 0}, {0, 0, true, false, false}, kVK).pixel,
                  "    float pixelDepth = shadowUV.z + bias;\n    pixelDepth += bias;\n"));
}

// The search resumes one character after each match, so overlapping matches count too.
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Modes 1 and 3 write fixed tables of 4 and 16 offsets; modes 2 and 4 compute theirs in the
// shader. In each mode the samples are summed and multiplied by sampleFactor, so three shadowed
// samples out of four give 0.75.
TEST(Generated3DTexts, SmoothingWritesItsOffsets) {
  const LightingVariantRequest shadowed = {0, 0, true, false, true};
  struct Case {
    int smoothing;
    std::string has;
    size_t offsetLines;  // fixed offsets: lines that begin "    pd["
  };
  const Case cases[] = {
      {1, "    int samples = 4; float sampleFactor = 0.25;\n    vec2 pd[4];\n    pd[0] = vec2(0.5785557, 0.3818373);\n", 4},
      {2, "        pd[i].x = randomX*2.0 - 1.0;\n", 0},
      {3, "    pd[0] = vec2( -0.94201624, -0.39906216 );\n", 16},
      {4, "    for( int i = 0; i < samples; i++ ) {\n        float random = sin(float(i)*94.673 + base);\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.smoothing);
    const std::string pixel = Lighting({0, 0, 1, c.smoothing}, shadowed, kGL).pixel;
    EXPECT_TRUE(Has(pixel, c.has)) << pixel;
    // Four spaces after the line break pick out the table rows. Computed offsets sit deeper inside
    // a loop and are not counted.
    EXPECT_EQ(Count(pixel, "\n    pd["), c.offsetLines);
    EXPECT_TRUE(Has(pixel, "    float shadow = 0.0;\n    for( int i = 0; i < samples; i++ ) {\n"
                           "        shadow += step(0.0,pixelDepth - texture2D( shadowMap, vec2(shadowUV.xy + "
                           "pd[i]*zyr_ShadowParams.zw) ).r);\n    }\n    shadow = shadow*sampleFactor;\n"));
  }
  // The count above does not check the indices, so this pins the last one: 15 for 16 entries.
  EXPECT_TRUE(Has(Lighting({0, 0, 1, 3}, shadowed, kGL).pixel, "    pd[15] = vec2( 0.14383161, -0.14100790 );\n"));
}

// The chain tests the nearest range first, so the limits in zyr_ShadowParams2 must grow from w to
// x. With w = 10 and z = 40, a pixel at depth 25 fails the first test and reads shadowMap3. Past x
// no branch runs and shadow stays 0, fully lit.
TEST(Generated3DTexts, CascadesSampleEachMapInTurn) {
  const LightingVariantRequest shadowed = {0, 0, true, false, true};
  const std::string gl = Lighting({0, 0, 3, 3}, shadowed, kGL).pixel;
  EXPECT_TRUE(Has(gl, "uniform sampler2D shadowMap4;\nvarying vec3 shadow2Varying;\n"));
  // The gap between the blocker and the pixel sets the blur: a gap of 0.001 scales the offsets by
  // 0.3, and from about 0.0033 on they have full width, so shadows sharpen where objects touch.
  // This map uses just the first four offsets, hence the fixed 0.25.
  EXPECT_TRUE(Has(gl,
                  "    float shadow = 0.0;\n"
                  "    if( depth < zyr_ShadowParams2.w ) {\n"
                  "        float pixelDepth = shadow4Varying.z - bias;\n"
                  "        float dist = abs(texture2D( shadowMap4, shadow4Varying.xy ).r - pixelDepth);\n"
                  "        dist = min( dist*300.0, 1.0 );\n"
                  "        for( int i = 0; i < 4; i++ ) shadow += step(0.0,pixelDepth - texture2D( shadowMap4, "
                  "shadow4Varying.xy+pd[i]*zyr_ShadowParams.zw*vec2(dist,dist) ).r);\n"
                  "        shadow = shadow*0.25;\n"
                  "    }\n"
                  "    else if( depth < zyr_ShadowParams2.z ) {\n"
                  "        float pixelDepth = shadow3Varying.z - 0.5*bias;\n"));
  // The farthest map is sampled once even with smoothing on, and takes the full bias.
  EXPECT_TRUE(Has(gl,
                  "    else if( depth < zyr_ShadowParams2.x ) {\n"
                  "        float pixelDepth = shadowVarying.z - bias;\n"
                  "        shadow = step(0.0,pixelDepth - texture2D( shadowMap, shadowVarying.xy ).r);\n"
                  "    }\n"
                  "    light += dirLight*(1.0-shadow);\n"));
  const std::string vk = Lighting({0, 0, 3, 3}, shadowed, kVK).pixel;
  // The second map takes a quarter of the bias and every offset of the chosen mode, unlike the
  // four samples of the nearest map.
  EXPECT_TRUE(Has(vk,
                  "        float pixelDepth = shadow2Varying.z + 0.25*bias;\n"
                  "        float dist = abs(texture2D( shadowMap2, shadow2Varying.xy ).r - pixelDepth);\n"
                  "        dist = min( dist*300.0, 1.0 );\n"
                  "        for( int i = 0; i < samples; i++ ) shadow += step(0.0,texture2D( shadowMap2, "
                  "shadow2Varying.xy+pd[i]*zyr_ShadowParams.zw*vec2(dist,dist) ).r - pixelDepth);\n"
                  "        shadow = shadow*sampleFactor;\n"));
  // Without smoothing every map is sampled once.
  EXPECT_TRUE(Has(Lighting({0, 0, 3, 0}, shadowed, kVK).pixel,
                  "        shadow = step(0.0,texture2D( shadowMap3, shadow3Varying.xy ).r - pixelDepth);\n"));

  const std::string vertex = Lighting({0, 0, 3, 0}, shadowed, kGL).vertex;
  // The cascade coordinates are vec3 and already remapped here: unlike perspective shadows, they
  // need no divide by w in the pixel function.
  EXPECT_TRUE(Has(vertex,
                  "    shadow2Varying = (zyr_Shadow2Proj * vec4(pos,1.0)).xyz;\n"
                  "    shadow3Varying = (zyr_Shadow3Proj * vec4(pos,1.0)).xyz;\n"
                  "    shadow4Varying = (zyr_Shadow4Proj * vec4(pos,1.0)).xyz;\n"
                  "    shadow2Varying.xy = shadow2Varying.xy*0.5 + 0.5;\n"
                  "    shadow2Varying.z = shadow2Varying.z*0.5 + 0.5;\n"
                  "    shadow3Varying.xy = shadow3Varying.xy*0.5 + 0.5;\n"));
  // The part leaves out the number in the name, so it covers the varyings of all the cascades at
  // once.
  EXPECT_FALSE(Has(Lighting({0, 0, 3, 0}, shadowed, kVK).vertex, "Varying.z*0.5"));
}

}  // namespace
