// Not built yet on this renderer: constant bindings and pipelines. Each answers as a renderer
// that cannot make the object.
#include "apperrors.h"
#include "zyr.h"
#include "zyrvulkan.h"

namespace zyr {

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
