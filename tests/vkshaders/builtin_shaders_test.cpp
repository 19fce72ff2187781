// Every built-in shader text, in the form the Vulkan renderer uses, converts, compiles to SPIR-V
// and passes spirv-val.
#include <gtest/gtest.h>

#include <string>

#include "defaultshaders.h"
#include "spirv_tools.h"
#include "vulkan/vulkanshaders_defaults.h"
#include "zyrstring.h"

namespace {

namespace shared = zyr::defaultshaders;
namespace vk = zyr::defaultshaders::vulkan;

struct BuiltIn {
  const char* name;
  std::string vertex;
  const char* pixel;  // empty: the shader has no pixel text
};

std::string Bones(bool alphaMask) {
  zyr::ZYRString text;
  shared::SetShadowBoneVertex(text, 40, alphaMask);
  return text.GetStr();
}

const BuiltIn kBuiltIns[] = {
    {"Quad", shared::kQuadVertex, shared::kQuadPixel},
    {"Sprite", vk::kSpriteVertex, shared::kTexColorPixel},
    {"Color", shared::kColorVertex, shared::kColorPixel},
    {"TexColor", shared::kTexColorVertex, shared::kTexColorPixel},
    {"Font", shared::kTexColorVertex, vk::kFontPixel},
    {"Shadow", shared::kShadowVertex, shared::kShadowPixel},
    {"ShadowAlpha", shared::kShadowAlphaVertex, shared::kShadowAlphaPixel},
    {"ShadowBone", Bones(false), shared::kShadowPixel},
    {"ShadowBoneAlpha", Bones(true), shared::kShadowAlphaPixel},
    {"ParticlesTex", shared::kParticlesTexVertex, shared::kTexColorPixel},
    {"ParticlesColor", shared::kParticlesColorVertex, shared::kColorPixel},
    {"Video", vk::kVideoVertex, ""},
    {"Camera", vk::kCameraVertex, ""},
    {"ARAndroid", vk::kARAndroidVertex, ""},
    {"ARiOS", vk::kCameraVertex, vk::kARiOSPixel},
    {"SkyBoxSun", vk::kSkyBoxSunVertex, shared::kSkyBoxSunPixel},
    {"SkyBox", vk::kSkyBoxVertex, shared::kSkyBoxPixel},
};

class BuiltInShader : public testing::TestWithParam<BuiltIn> {};

TEST_P(BuiltInShader, CompilesToValidSpirv) {
  zyrtest::SpirvPair pair;
  ASSERT_TRUE(zyrtest::CompilePair(GetParam().vertex.c_str(), GetParam().pixel, pair)) << pair.log;
  EXPECT_EQ(zyrtest::ValidateSpirv(pair.vertex), "");
  if (*GetParam().pixel) EXPECT_EQ(zyrtest::ValidateSpirv(pair.pixel), "");
}

INSTANTIATE_TEST_SUITE_P(Vulkan, BuiltInShader, testing::ValuesIn(kBuiltIns),
                         [](const testing::TestParamInfo<BuiltIn>& info) { return std::string(info.param.name); });

}  // namespace
