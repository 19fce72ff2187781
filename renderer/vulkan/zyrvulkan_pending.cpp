// Not built yet on this renderer: vertex objects and draws, constant bindings and pipelines.
// Each answers as a renderer that cannot make the object.
#include "apperrors.h"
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
