// The caches of generated shaders: mesh feature keys, lighting keys, mesh shaders, lighting
// variants and shadow shaders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shader_fixture.h"
#include "support/recording_renderer.h"

using shadertest::ErrorLog;
using zyr::ZYRLightingSettings;
using zyr::ZYRMeshShaderFeatures;
using zyr::ZYRShader;

namespace {

// Empty braces set each feature to false or zero, the starting point that With also uses.
ZYRMeshShaderFeatures Plain() { return ZYRMeshShaderFeatures{}; }

// Applies a change to an otherwise empty feature set and returns it, so that a table row names
// only the features it is about.
template <class Change>
ZYRMeshShaderFeatures With(Change change) {
  ZYRMeshShaderFeatures mesh{};
  change(mesh);
  return mesh;
}

using shadertest::kNoFog;

}  // namespace

TEST(MeshShaderKey, BitsFollowTheFeatures) {
  struct Case {
    const char* name;
    ZYRMeshShaderFeatures mesh;
    uint32_t key;
  };
  // Bit 0 is set in every row. Lit adds 0x2, UVs 0x4, second UVs 0x8, valid bones 0x10, and the
  // bone count fills bits 8 to 15: 40 bones give 0x2800 + 0x10 + 0x1 = 0x2811, while 300 keeps
  // only 300 - 256 = 44, or 0x2C. Stage 0 uses 0x40000 for its image and 0x80000 for its bounds.
  // Features that lack what they depend on, such as bounds without an image or a normal map on an
  // unlit mesh, leave the key unchanged, so such meshes share a shader.
  const Case cases[] = {
      {"nothing", Plain(), 0x1},
      {"stage 0 atlas sub-image", With([](auto& m) { m.image[0] = m.imageBounds[0] = true; }), 0xC0001},
      {"stage 0 whole image", With([](auto& m) { m.image[0] = true; }), 0x40001},
      {"bounds without an image", With([](auto& m) { m.imageBounds[0] = m.imageBounds[1] = true; }), 0x1},
      {"lit with UVs", With([](auto& m) { m.lit = m.uvs = true; }), 0x7},
      {"second UVs", With([](auto& m) { m.uv1 = true; }), 0x9},
      {"40 bones", With([](auto& m) { m.validBones = true; m.boneCount = 40; }), 0x2811},
      {"300 bones keep the low byte", With([](auto& m) { m.validBones = true; m.boneCount = 300; }), 0x2C11},
      {"bone count without valid bones", With([](auto& m) { m.boneCount = 40; }), 0x1},
      {"light map", With([](auto& m) { m.image[1] = m.lightMap = m.imageBounds[1] = true; }), 0x300021},
      {"light-map flag without an image", With([](auto& m) { m.lightMap = true; }), 0x1},
      {"alpha mask", With([](auto& m) { m.alphaMask = true; }), 0x41},
      {"fogged", With([](auto& m) { m.fogged = true; }), 0x81},
      {"lit normal map with bounds",
       With([](auto& m) { m.lit = m.image[2] = m.normalMap = m.imageBounds[2] = true; }), 0x410003},
      {"normal map unlit", With([](auto& m) { m.image[2] = m.normalMap = m.imageBounds[2] = true; }), 0x1},
      {"normal map with own tangents", With([](auto& m) { m.lit = m.image[2] = m.normalMap = m.ownTangents = true; }),
       0x810003},
      {"own tangents without a normal map", With([](auto& m) { m.lit = m.ownTangents = true; }), 0x3},
      {"vertex colours", With([](auto& m) { m.vertexColors = true; }), 0x20001},
  };
  for (const Case& c : cases) EXPECT_EQ(ZYRShader::MakeMeshShaderKey(c.mesh), c.key) << c.name;
}

TEST(LightingKey, BitsFollowLightsFogAndShadows) {
  struct Case {
    const char* name;
    ZYRLightingSettings settings;
    bool shadowsOn;
    uint32_t vertexLights, pixelLights;
    bool receives;
    uint32_t key;
  };
  // The low byte is the vertex light count plus 1 and the next byte the pixel light count: 12 and
  // 6 give 0x60D, while 255 and 256 both wrap to 0. The shadow mode sits at bit 18 and the
  // smoothing at bit 20, so mode 2 with smoothing 3 adds 0x80000 + 0x300000. Both drop out unless
  // shadows are on, the mesh receives them and the mode is not 0.
  const Case cases[] = {
      {"no lights", kNoFog, false, 0, 0, false, 0x1},
      {"counts as given", kNoFog, false, 12, 6, false, 0x60D},
      {"low bytes only", kNoFog, false, 255, 256, false, 0x0},
      {"fog, colours equal", {1, 1, 0, 0}, false, 0, 0, false, 0x30001},
      {"shadow mode 2, smoothing 3", {0, 0, 2, 3}, true, 0, 0, true, 0x380001},
      {"cascades, smoothing 4", {0, 0, 3, 4}, true, 1, 1, true, 0x4C0102},
      {"smoothing 5 enters as 0", {0, 0, 1, 5}, true, 0, 0, true, 0x40001},
      {"mesh receives no shadows", {0, 0, 2, 3}, true, 0, 0, false, 0x1},
      {"shadows off", {0, 0, 2, 3}, false, 0, 0, true, 0x1},
      {"no shadow mode", {0, 0, 0, 3}, true, 0, 0, true, 0x1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZYRShader::MakeLightingKey(c.settings, c.shadowsOn, c.vertexLights, c.pixelLights, c.receives), c.key)
        << c.name;
}

class ShaderCaches : public testing::Test {
 protected:
  // Each call loads a new shader, even though the text is the same, so two calls give two bases
  // with separate variants.
  ZYRShader* LightingBase() {
    return renderer->LoadShader("uniform vec4 wave;\n", "vec3 GetPSLighting( vec3 normal, vec3 pos );\n", "base",
                                "base");
  }

  // Members are destroyed in reverse order, so the log is set up before the renderer and outlives
  // it.
  ErrorLog errors;
  zyrtest::InstalledRecordingRenderer renderer;
};

// The second request for the lit key must return the same pointer without a build. Together with
// the plain shader that makes two builds for three requests.
TEST_F(ShaderCaches, MeshShadersAreFoundAgainByKey) {
  const auto lit = With([](auto& m) { m.lit = m.uvs = true; });
  ZYRShader* first = ZYRShader::GetMeshShader(nullptr, lit);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetKey(), 0x7u);
  EXPECT_EQ(ZYRShader::GetMeshShader(nullptr, lit), first);
  ZYRShader* plain = ZYRShader::GetMeshShader(nullptr, Plain());
  EXPECT_NE(plain, first);
  EXPECT_EQ(renderer->Count("Make3DShader"), 2);
  EXPECT_EQ(first->GetRefCount(), 0);  // the caller takes its own reference
}

// The lighting key of a variant with no lights, fog or shadows equals the plain mesh key 1.
TEST_F(ShaderCaches, MeshShaderSearchPassesOverVariants) {
  ZYRShader* variant = LightingBase()->GetLightingShader(kNoFog, false, 0, 0, false, false);
  ASSERT_EQ(variant->GetKey(), 0x1u);
  ZYRShader* mesh = ZYRShader::GetMeshShader(nullptr, Plain());
  EXPECT_NE(mesh, variant);
  // Having no base shader is what sets a mesh shader apart from a variant when their keys are
  // equal, so a search by key alone would return the wrong one.
  EXPECT_EQ(mesh->GetBaseShader(), nullptr);
}

// A failed build must leave no entry behind, or later requests would find a null or broken shader
// instead of trying again. The two recorded builds are the failed one and the retry.
TEST_F(ShaderCaches, FailedGenerationCachesNothing) {
  renderer->FailNextShaderBuilds(1);
  EXPECT_EQ(ZYRShader::GetMeshShader(nullptr, Plain()), nullptr);
  EXPECT_NE(ZYRShader::GetMeshShader(nullptr, Plain()), nullptr);
  EXPECT_EQ(renderer->Count("Make3DShader"), 2);

  ZYRShader* base = LightingBase();
  // The failure is ordered only after the base has been loaded, so that it falls on the variant
  // and not on the base.
  renderer->FailNextShaderBuilds(1);
  EXPECT_EQ(base->GetLightingShader(kNoFog, false, 0, 0, false, false), nullptr);
  EXPECT_EQ(base->GetVariantCount(), 0u);
  EXPECT_NE(base->GetLightingShader(kNoFog, false, 0, 0, false, false), nullptr);
}

// A variant belongs to one base and one key. Repeating a request finds it again; turning on fog,
// or asking another base, makes a new one. That leaves two variants on the first base, one on the
// other, and three builds in all.
TEST_F(ShaderCaches, VariantsAreFoundAgainPerBaseAndKey) {
  ZYRShader* base = LightingBase();
  ZYRShader* other = LightingBase();
  ZYRShader* variant = base->GetLightingShader(kNoFog, true, 2, 1, false, false);
  ASSERT_NE(variant, nullptr);
  EXPECT_EQ(variant->GetBaseShader(), base);
  EXPECT_FALSE(variant->IsLightingBase());
  EXPECT_EQ(base->GetLightingShader(kNoFog, true, 2, 1, false, false), variant);
  EXPECT_NE(base->GetLightingShader({1, 0, 0, 0}, true, 2, 1, false, false), variant);
  EXPECT_NE(other->GetLightingShader(kNoFog, true, 2, 1, false, false), variant);
  EXPECT_EQ(base->GetVariantCount(), 2u);
  EXPECT_EQ(other->GetVariantCount(), 1u);
  EXPECT_EQ(renderer->Count("Make3DLightingShader"), 3);
}

TEST_F(ShaderCaches, VariantCountsAreCutAndShadowsPassedOnlyWhenMapped) {
  struct Case {
    const char* name;
    ZYRLightingSettings settings;
    bool shadowsOn, receives;
    int receiveShadow;
    uint32_t keyLow;
  };
  // The requested 12 vertex and 6 pixel lights are cut to 8 and 4 before the key is made, so its
  // low half is (4 << 8) + (8 + 1) = 0x0409. Without the cut it would be 0x060D, and requests
  // above the limits would build equal shaders under different keys.
  const Case cases[] = {
      {"shadows mapped", {0, 0, 1, 0}, true, true, 1, 0x0409},
      {"no shadow mode", {0, 0, 0, 0}, true, true, 0, 0x0409},
      {"shadows off", {0, 0, 1, 0}, false, true, 0, 0x0409},
      {"mesh receives none", {0, 0, 1, 0}, true, false, 0, 0x0409},
  };
  for (const Case& c : cases) {
    // A new base for each row keeps a variant from an earlier row from being found, which would
    // leave no new build request to compare.
    ZYRShader* base = LightingBase();
    ZYRShader* variant = base->GetLightingShader(c.settings, c.shadowsOn, 12, 6, c.receives, true);
    ASSERT_NE(variant, nullptr) << c.name;
    // The mask removes the shadow bits, which differ between the rows.
    EXPECT_EQ(variant->GetKey() & 0xFFFF, c.keyLow) << c.name;
    // Base, sun, vertex lights, pixel lights, shadow reception and normal map.
    const std::string request = "Make3DLightingShader(" + renderer->NameOf(base) + ", " +
                                std::to_string(c.shadowsOn ? 1 : 0) + ", 8, 4, " + std::to_string(c.receiveShadow) +
                                ", 1)";
    EXPECT_EQ(renderer->Last("Make3DLightingShader"), request) << c.name;
  }
}

TEST_F(ShaderCaches, ShadowShadersAreMadeOnFirstUseAndRemadeForMoreBones) {
  struct Case {
    int32_t bones;
    bool alpha;
    const char* name;
    const char* made;  // the renderer call it causes, or null
  };
  // The rows depend on their order, because the shadow shaders persist from one to the next. A
  // count of zero or below means no bones. A bone shader serves any mesh with up to its own number
  // of bones, so 30 reuses the one made for 40, and 41 forces a new one, after which even 1 bone
  // gets the shader for 41. The alpha-mask kind is kept and replaced separately.
  const Case cases[] = {
      {0, false, "Shadow Shader", "LoadDefaultShaderShadow()"},
      {-3, false, "Shadow Shader", nullptr},
      {0, true, "Shadow Alpha Mask Shader", "LoadDefaultShaderShadowAlpha()"},
      {40, false, "Shadow Bone Shader 40", "LoadDefaultShaderShadowBone(40)"},
      {30, false, "Shadow Bone Shader 40", nullptr},
      {40, true, "Shadow Bone Alpha Mask Shader 40", "LoadDefaultShaderShadowBoneAlpha(40)"},
      {41, false, "Shadow Bone Shader 41", "LoadDefaultShaderShadowBone(41)"},
      {41, true, "Shadow Bone Alpha Mask Shader 41", "LoadDefaultShaderShadowBoneAlpha(41)"},
      {1, true, "Shadow Bone Alpha Mask Shader 41", nullptr},
  };
  for (const Case& c : cases) {
    const size_t calls = renderer->Calls().size();
    ZYRShader* shader = ZYRShader::GetShadowShader(c.bones, c.alpha);
    ASSERT_NE(shader, nullptr) << c.name;
    EXPECT_EQ(shader->m_sVertexName.GetStr(), std::string(c.name));
    // Only the calls recorded since the snapshot belong to this row.
    const std::vector<std::string> made(renderer->Calls().begin() + calls, renderer->Calls().end());
    // When a shader is replaced, its deletion may be recorded too, so just the last new call is
    // compared; a reused shader must cause no call at all.
    if (c.made)
      EXPECT_EQ(made.back(), c.made) << c.name;
    else
      EXPECT_TRUE(made.empty()) << c.name;
  }
  // Each bone shader made again for 41 bones deleted the one made for 40.
  EXPECT_EQ(renderer->Count("DeleteShader"), 2);
}
