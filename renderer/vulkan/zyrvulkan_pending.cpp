// Not built yet on this renderer: vertex objects and draws, shaders, constant bindings and
// pipelines. Each answers as a renderer that cannot make the object.
#include "apperrors.h"
#include "defaultshaders.h"
#include "zyr.h"
#include "zyrvulkan.h"

namespace zyr {

int VulkanRenderer::CreateVertices(uint32_t, RendererVertices**) { return kRendererUnusable; }
int VulkanRenderer::UpdateVertices(RendererVertices*, const void*, uint32_t, uint32_t) { return kRendererUnusable; }
int VulkanRenderer::UpdateIndices(RendererVertices*, const void*, uint32_t, uint32_t) { return kRendererUnusable; }
int VulkanRenderer::SetVertices(RendererVertices*, const void*, uint32_t) { return kRendererUnusable; }
int VulkanRenderer::SetIndices(RendererVertices*, const uint16_t*, uint32_t) { return kRendererUnusable; }
int VulkanRenderer::SetIndicesInt(RendererVertices*, const uint32_t*, uint32_t) { return kRendererUnusable; }
int VulkanRenderer::DeleteVertices(RendererVertices*) { return 0; }
int VulkanRenderer::DrawVertices(void*, RendererVertices*, int32_t) { return kRendererUnusable; }

const char* VulkanRenderer::GetQuadVertexShaderSource() { return defaultshaders::kQuadVertex; }
const char* VulkanRenderer::GetSpriteVertexShaderSource() { return defaultshaders::kTexColorVertex; }
ZYRShader* VulkanRenderer::LoadDefaultShaderColor() { return nullptr; }
ZYRShader* VulkanRenderer::LoadDefaultShaderTexColor() { return nullptr; }
ZYRShader* VulkanRenderer::LoadDefaultShaderFont() { return nullptr; }
ZYRShader* VulkanRenderer::LoadDefaultShaderShadow() { return nullptr; }
ZYRShader* VulkanRenderer::LoadDefaultShaderShadowAlpha() { return nullptr; }
ZYRShader* VulkanRenderer::LoadDefaultShaderShadowBone(uint32_t) { return nullptr; }
ZYRShader* VulkanRenderer::LoadDefaultShaderShadowBoneAlpha(uint32_t) { return nullptr; }
ZYRShader* VulkanRenderer::LoadDefaultShader3DParticlesTex() { return nullptr; }
ZYRShader* VulkanRenderer::LoadDefaultShader3DParticlesColor() { return nullptr; }
ZYRShader* VulkanRenderer::LoadDefaultShaderVideo() { return nullptr; }
ZYRShader* VulkanRenderer::LoadDefaultShaderDeviceCamera() { return nullptr; }
ZYRShader* VulkanRenderer::LoadDefaultShaderARAndroid() { return nullptr; }
ZYRShader* VulkanRenderer::LoadDefaultShaderARiOS() { return nullptr; }
ZYRShader* VulkanRenderer::LoadDefaultShaderQuad() { return nullptr; }
ZYRShader* VulkanRenderer::LoadDefaultShaderSkyBoxSun() { return nullptr; }
ZYRShader* VulkanRenderer::LoadDefaultShaderSkyBox() { return nullptr; }
ZYRShader* VulkanRenderer::Make3DShader(cMesh*) { return nullptr; }
ZYRShader* VulkanRenderer::Make3DLightingShader(ZYRShader*, int, int, int, int, int) { return nullptr; }
ZYRShader* VulkanRenderer::LoadShader(const char*, const char*, const char*, const char*) { return nullptr; }
ZYRShader* VulkanRenderer::LoadShaderSPIRV(const uint32_t*, uint32_t, const uint32_t*) { return nullptr; }
void VulkanRenderer::ReloadShader(ZYRShader*) {}
void VulkanRenderer::DeleteShader(ZYRShader*) {}
void VulkanRenderer::SetShaderConstant(ZYRShader*, uint32_t, ZYRShaderConstantValue*) {}

int VulkanRenderer::BindShaderConstants(void*, ZYRShader*, cArray<ZYRShaderConstantValue>*,
                                        cArray<ZYRShaderConstantValue>*, cSparseArray<cImage>*, RendererBinding**) {
  return kRendererUnusable;
}
int VulkanRenderer::BindShaderConstantUpdates() {
  Error("BindShaderConstantUpdates currently not used");
  return 1;
}
int VulkanRenderer::DeleteShaderConstants(RendererBinding*) { return 0; }
int VulkanRenderer::BindPipeline(void*, ZYRShader*, const ZYRRenderState*, const ZYRVertexLayout*, RendererPipeline**) {
  return kRendererUnusable;
}
int VulkanRenderer::DeletePipeline(RendererPipeline*) { return 0; }

}  // namespace zyr
