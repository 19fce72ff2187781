/*
 * Builds the table of vertex and pixel text pairs that the parameterised shader test walks by
 * pointer and count. Rows mix the common default texts with Vulkan's own, and some texts serve
 * several rows. The two bone-skinned vertex texts are generated while the table is initialised.
 */
#include "builtin_texts.h"

#include "defaultshaders.h"
#include "vulkan/vulkanshaders_defaults.h"
#include "core/zyrstring.h"

namespace zyrtest {

namespace {

namespace shared = zyr::defaultshaders;
namespace vk = zyr::defaultshaders::vulkan;

std::string Bones(bool alphaMask) {
  // The returned std::string holds its own copy, so the table keeps no pointer into this local.
  zyr::ZYRString text;
  shared::SetShadowBoneVertex(text, 40, alphaMask);
  return text.GetStr();
}

}  // namespace

// Row names become test names, so they must be unique and use letters, digits or underscores. The
// pixel pointer must not be null, because the test reads its first character.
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

const size_t kBuiltInCount = std::size(kBuiltIns);

}  // namespace zyrtest
