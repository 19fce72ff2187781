// The Vulkan renderer's shader operations: each hands over to the renderer's shader code.
#include "defaultshaders.h"
#include "vulkanshaders_defaults.h"
#include "zyrshader.h"
#include "zyrvulkan.h"

namespace zyr {

// Gives the shader code the device, its uniform alignment and the Vulkan functions it calls. The
// values are copied, so the device must be created and its properties read before this runs, and
// it must run before the first shader is made.
void VulkanRenderer::ConnectShaders() {
  shaderDevice.device = device;
  // Vulkan caps this limit at 256, so narrowing it to 32 bits loses nothing.
  shaderDevice.minUniformAlignment = uint32_t(properties.limits.minUniformBufferOffsetAlignment);
  shaderDevice.createShaderModule = vkCreateShaderModule;
  shaderDevice.destroyShaderModule = vkDestroyShaderModule;
  shaderDevice.createDescriptorSetLayout = vkCreateDescriptorSetLayout;
  shaderDevice.destroyDescriptorSetLayout = vkDestroyDescriptorSetLayout;
  shaderDevice.createPipelineLayout = vkCreatePipelineLayout;
  shaderDevice.destroyPipelineLayout = vkDestroyPipelineLayout;
}

// The shared text serves Vulkan as it stands.
const char* VulkanRenderer::GetQuadVertexShaderSource() { return defaultshaders::kQuadVertex; }
// The sprite text is the Vulkan form, with each declaration on a line of its own for the
// converter.
const char* VulkanRenderer::GetSpriteVertexShaderSource() { return defaultshaders::vulkan::kSpriteVertex; }

// Like the other default loaders here, this can return a shader whose kValid flag is clear, so
// test the flag and not for null.
ZYRShader* VulkanRenderer::LoadDefaultShaderColor() { return shaders.LoadBuiltIn(VulkanBuiltIn::kColor); }
ZYRShader* VulkanRenderer::LoadDefaultShaderTexColor() { return shaders.LoadBuiltIn(VulkanBuiltIn::kTexColor); }
ZYRShader* VulkanRenderer::LoadDefaultShaderFont() { return shaders.LoadBuiltIn(VulkanBuiltIn::kFont); }
ZYRShader* VulkanRenderer::LoadDefaultShaderShadow() { return shaders.LoadBuiltIn(VulkanBuiltIn::kShadow); }
ZYRShader* VulkanRenderer::LoadDefaultShaderShadowAlpha() { return shaders.LoadBuiltIn(VulkanBuiltIn::kShadowAlpha); }
// The bone count goes into the generated vertex text, so the result suits that count and another
// count needs another shader.
ZYRShader* VulkanRenderer::LoadDefaultShaderShadowBone(uint32_t boneCount) {
  return shaders.LoadBuiltIn(VulkanBuiltIn::kShadowBone, boneCount);
}
ZYRShader* VulkanRenderer::LoadDefaultShaderShadowBoneAlpha(uint32_t boneCount) {
  return shaders.LoadBuiltIn(VulkanBuiltIn::kShadowBoneAlpha, boneCount);
}
ZYRShader* VulkanRenderer::LoadDefaultShader3DParticlesTex() {
  return shaders.LoadBuiltIn(VulkanBuiltIn::kParticlesTex);
}
ZYRShader* VulkanRenderer::LoadDefaultShader3DParticlesColor() {
  return shaders.LoadBuiltIn(VulkanBuiltIn::kParticlesColor);
}
ZYRShader* VulkanRenderer::LoadDefaultShaderVideo() { return shaders.LoadBuiltIn(VulkanBuiltIn::kVideo); }
ZYRShader* VulkanRenderer::LoadDefaultShaderDeviceCamera() {
  return shaders.LoadBuiltIn(VulkanBuiltIn::kDeviceCamera);
}
// Makes its shader on any platform; nothing here checks for Android, and the iOS loader below is
// the same.
ZYRShader* VulkanRenderer::LoadDefaultShaderARAndroid() { return shaders.LoadBuiltIn(VulkanBuiltIn::kARAndroid); }
ZYRShader* VulkanRenderer::LoadDefaultShaderARiOS() { return shaders.LoadBuiltIn(VulkanBuiltIn::kARiOS); }
ZYRShader* VulkanRenderer::LoadDefaultShaderQuad() { return shaders.LoadBuiltIn(VulkanBuiltIn::kQuad); }
ZYRShader* VulkanRenderer::LoadDefaultShaderSkyBoxSun() { return shaders.LoadBuiltIn(VulkanBuiltIn::kSkyBoxSun); }
ZYRShader* VulkanRenderer::LoadDefaultShaderSkyBox() { return shaders.LoadBuiltIn(VulkanBuiltIn::kSkyBox); }

// The mesh is not used: the features alone decide the shader. Null means that the build failed.
ZYRShader* VulkanRenderer::Make3DShader(cMesh*, const ZYRMeshShaderFeatures& features) {
  return shaders.Make3DShader(features);
}

// The unnamed number is ignored. Whether the device can do shadow mapping is added here, so the
// generated text can depend on it as well as on receiveShadow. A null base gives null.
ZYRShader* VulkanRenderer::Make3DLightingShader(ZYRShader* base, const ZYRLightingSettings& settings, int,
                                                int vertexLights, int pixelLights, int receiveShadow, int normalMap) {
  return shaders.Make3DLightingShader(base, settings, vertexLights, pixelLights, receiveShadow, normalMap,
                                      supportsShadowMapping != 0);
}

ZYRShader* VulkanRenderer::LoadShader(const char* vertexSource, const char* pixelSource, const char* vertexName,
                                      const char* pixelName) {
  return shaders.LoadShader(vertexSource, pixelSource, vertexName, pixelName);
}

// Sizes are in bytes and pass through unchanged.
ZYRShader* VulkanRenderer::LoadShaderSPIRV(const uint32_t* vertexCode, uint32_t vertexSize, const uint32_t* pixelCode,
                                           uint32_t pixelSize) {
  return shaders.LoadShaderSPIRV(vertexCode, vertexSize, pixelCode, pixelSize);
}

// Does nothing, so a shader keeps the modules and layouts it was first built with.
void VulkanRenderer::ReloadShader(ZYRShader*) {}

// The data waits for the per-frame sweep, until no binding refers to it.
void VulkanRenderer::DeleteShader(ZYRShader* shader) {
  if (!shader) return;
  // Pipelines are found by the shader's serial number, so this needs the shader object alive. The
  // object itself is not deleted here; that stays with the caller.
  RetireShaderPipelines(shader->GetSerial());
  shaders.DeleteShader(shader);
}

// The index goes on as the constant's location and is resolved in the shader data. The value
// becomes the member's default there.
void VulkanRenderer::SetShaderConstant(ZYRShader* shader, uint32_t uniformIndex, ZYRShaderConstantValue* value) {
  shaders.SetShaderConstant(shader, uniformIndex, value);
}

}  // namespace zyr
