// The Vulkan renderer's shader slots on lavapipe with the validation layer: built-in, user and
// generated shaders are built on its device, a deleted shader's data goes at a later frame, and
// clean-up destroys what is left.
#include <string>
#include <vector>

#include "vulkan/vulkan_fixture.h"
#include "vulkan_device_fixture.h"
#include "zyrshader.h"

namespace {

using zyr::VulkanShaderData;
using zyr::ZYRShader;
using VulkanRendererShaders = zyrtest::VulkanRendererTest;

using zyrtest::Data;

TEST_F(VulkanRendererShaders, ShadersAreBuiltOnTheRenderersDevice) {
  ZYRShader* color = renderer->LoadDefaultShaderColor();
  ZYRShader* sprite = renderer->LoadShader(renderer->GetSpriteVertexShaderSource(),
                                           "uniform sampler2D texture0;\nvarying vec2 uvVarying;\n"
                                           "varying vec4 colorVarying;\nvoid main() { gl_FragColor = "
                                           "texture2D(texture0, uvVarying) * colorVarying; }\n",
                                           "Default Sprite Shader", "sprite.ps");
  zyr::ZYRMeshShaderFeatures mesh{};
  mesh.lit = mesh.uvs = mesh.image[0] = true;
  ZYRShader* base = renderer->Make3DShader(nullptr, mesh);
  ASSERT_NE(base, nullptr);
  ZYRShader* variant = renderer->Make3DLightingShader(base, {0, 0, 1, 1}, 1, 2, 1, 1, 0);
  for (ZYRShader* shader : {color, sprite, variant}) {
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(shader->m_iFlags & ZYRShader::kValid) << shader->m_sPixelName.GetStr();
    ASSERT_NE(Data(shader), nullptr);
    EXPECT_NE(Data(shader)->pipelineLayout, VK_NULL_HANDLE);
  }
  EXPECT_EQ(Reports(), std::vector<std::string>{});

  // Deleted shaders keep their data until the frame sweep; clean-up takes the rest.
  for (ZYRShader* shader : {color, sprite}) {
    renderer->DeleteShader(shader);
    delete shader;
  }
  EXPECT_EQ(renderer->Swap(), 0);
  EXPECT_EQ(renderer->Swap(), 0);
  int live = 0;
  for (VulkanShaderData* data = renderer->shaders.first; data; data = data->next) ++live;
  EXPECT_EQ(live, 1);
  renderer->DeleteShader(variant);
  delete variant;
  delete base;
}

}  // namespace
