// Shader modules, descriptor set layouts and pipeline layouts made on a real device with the
// validation layer watching: every built-in shader, a user shader, SPIR-V handed in, and the
// generated shaders with a lighting variant that uses every shadow map; all destroyed again.
#include <string>
#include <vector>

#include "vulkan/vulkanshaders_compile.h"
#include "vulkan_device_fixture.h"
#include "zyrshader.h"

namespace {

using zyr::VulkanBuiltIn;
using zyr::VulkanShaderData;
using zyr::ZYRShader;
using VulkanShaderModules = zyrtest::VulkanDeviceTest;

using zyrtest::Data;

TEST_F(VulkanShaderModules, BuiltInShadersBuild) {
  errorMode_ = 2;  // the camera shaders without a pixel text fail by design
  std::vector<ZYRShader*> made;
  // Walks the enumerators by number, so the range must stay contiguous. A shader that fails still
  // has to come back as an object, since its flags are read below.
  for (int which = int(VulkanBuiltIn::kColor); which <= int(VulkanBuiltIn::kSkyBox); ++which)
    made.push_back(shaders_.LoadBuiltIn(VulkanBuiltIn(which), 40));
  int valid = 0;
  for (ZYRShader* shader : made) {
    if (shader->m_iFlags & ZYRShader::kValid) {
      ++valid;
      ASSERT_NE(Data(shader), nullptr);
      EXPECT_NE(Data(shader)->vertexModule, VK_NULL_HANDLE) << shader->m_sVertexName.GetStr();
      EXPECT_NE(Data(shader)->pipelineLayout, VK_NULL_HANDLE) << shader->m_sVertexName.GetStr();
    }
  }
  // Some built-ins are expected to fail, so the count pins how many pass: one that stops building,
  // or a new one in the range that builds, changes it.
  EXPECT_EQ(valid, 13);
  EXPECT_EQ(TakeValidationMessages(), std::vector<std::string>{});
  for (ZYRShader* shader : made) {
    shaders_.DeleteShader(shader);
    delete shader;
  }
  // DeleteShader alone leaves the Vulkan data on the list; this frees it, and the list must then
  // be empty.
  shaders_.DestroyDeleted();
  EXPECT_EQ(shaders_.first, nullptr);
}

TEST_F(VulkanShaderModules, UserTextsAndSpirvBuild) {
  // Both texts use loose uniforms, zyr_Ortho and tint, which Vulkan does not accept as they stand,
  // so loading has to rewrite them. shadowMap is declared but never sampled.
  ZYRShader* text = shaders_.LoadShader(
      "attribute vec3 position;\nattribute vec4 color;\nvarying vec4 colorVarying;\nuniform mat4 zyr_Ortho;\n"
      "void main() { gl_Position = zyr_Ortho * vec4(position, 1.0); colorVarying = color; }\n",
      "uniform sampler2D texture0;\nuniform sampler2D shadowMap;\nvarying vec4 colorVarying;\nuniform vec4 tint;\n"
      "void main() { gl_FragColor = texture2D(texture0, colorVarying.xy) * colorVarying * tint; }\n",
      "v", "p");
  ASSERT_NE(text, nullptr);
  uint32_t* words[2] = {};
  uint32_t counts[2] = {};
  ASSERT_TRUE(zyr::CompileGLSLToSPIRV(
      zyr::kSpirvStageVertex,
      "#version 450\nlayout(location = 0) in vec3 position;\nlayout(set = 1, binding = 0) uniform B { mat4 m; };\n"
      "void main() { gl_Position = m * vec4(position, 1.0); }\n",
      words[0], counts[0], nullptr));
  ASSERT_TRUE(zyr::CompileGLSLToSPIRV(
      zyr::kSpirvStagePixel,
      "#version 450\nlayout(location = 0) out vec4 color;\nlayout(set = 0, binding = 1) uniform sampler2D texture3;\n"
      "void main() { color = texture(texture3, vec2(0.5)); }\n",
      words[1], counts[1], nullptr));
  // The counts are in 32-bit words and the loader takes bytes, hence the factor 4. The word arrays
  // belong to the caller, which releases them straight after the load.
  ZYRShader* spirv = shaders_.LoadShaderSPIRV(words[0], counts[0] * 4, words[1], counts[1] * 4);
  delete[] words[0];
  delete[] words[1];
  ASSERT_NE(spirv, nullptr);
  // The vertex stage uses set 1 and the pixel stage set 0, so the layout spans two sets.
  EXPECT_EQ(Data(spirv)->setCount, 2u);
  EXPECT_EQ(TakeValidationMessages(), std::vector<std::string>{});
  // Vulkan data still held after this is left to DestroyAll in the fixture's TearDown, which runs
  // before the device is destroyed.
  for (ZYRShader* shader : {text, spirv}) {
    shaders_.DeleteShader(shader);
    delete shader;
  }
}

TEST_F(VulkanShaderModules, GeneratedShadersBuild) {
  zyr::ZYRMeshShaderFeatures mesh{};
  mesh.lit = mesh.uvs = mesh.uv1 = mesh.fogged = mesh.image[0] = mesh.image[1] = mesh.lightMap = true;
  mesh.image[2] = mesh.normalMap = true;
  ZYRShader* base = shaders_.Make3DShader(mesh);
  ASSERT_NE(base, nullptr);
  // The variant is generated from base, so base must stay alive until this returns.
  ZYRShader* variant = shaders_.Make3DLightingShader(base, {1, 0, 3, 4}, 8, 4, 1, 1, true);
  ASSERT_NE(variant, nullptr);
  EXPECT_NE(Data(variant)->pipelineLayout, VK_NULL_HANDLE);
  EXPECT_EQ(TakeValidationMessages(), std::vector<std::string>{});
  shaders_.DeleteShader(variant);
  delete variant;
  delete base;
}

}  // namespace
