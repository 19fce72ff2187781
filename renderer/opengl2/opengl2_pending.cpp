// Shader programs, constant binding, pipelines and draws not built yet: each answers as a
// renderer that cannot do it.
#include "opengl2renderer.h"

namespace zyr {

const char* OpenGL2Renderer::GetQuadVertexShaderSource() { return ""; }
const char* OpenGL2Renderer::GetSpriteVertexShaderSource() { return ""; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderColor() { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderTexColor() { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderFont() { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderShadow() { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderShadowAlpha() { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderShadowBone(uint32_t) { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderShadowBoneAlpha(uint32_t) { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShader3DParticlesTex() { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShader3DParticlesColor() { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderVideo() { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderDeviceCamera() { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderARAndroid() { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderARiOS() { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderQuad() { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderSkyBoxSun() { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderSkyBox() { return nullptr; }
ZYRShader* OpenGL2Renderer::Make3DShader(cMesh*) { return nullptr; }
ZYRShader* OpenGL2Renderer::Make3DLightingShader(ZYRShader*, int, int, int, int, int) { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadShader(const char*, const char*, const char*, const char*) { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadShaderSPIRV(const uint32_t*, uint32_t, const uint32_t*) { return nullptr; }
void OpenGL2Renderer::ReloadShader(ZYRShader*) {}
void OpenGL2Renderer::DeleteShader(ZYRShader*) {}
void OpenGL2Renderer::SetShaderConstant(ZYRShader*, uint32_t, ZYRShaderConstantValue*) {}

int OpenGL2Renderer::BindShaderConstants(void*, ZYRShader*, cArray<ZYRShaderConstantValue>*,
                                         cArray<ZYRShaderConstantValue>*, cSparseArray<cImage>*,
                                         RendererBinding**) {
  return kRendererUnusable;
}
int OpenGL2Renderer::BindShaderConstantUpdates() { return 1; }
int OpenGL2Renderer::DeleteShaderConstants(RendererBinding*) { return 0; }
int OpenGL2Renderer::BindPipeline(void*, ZYRShader*, const ZYRRenderState*, const ZYRVertexLayout*,
                                  RendererPipeline**) {
  return kRendererUnusable;
}
int OpenGL2Renderer::DeletePipeline(RendererPipeline*) { return 0; }
int OpenGL2Renderer::DrawVertices(void*, RendererVertices*, int32_t) { return kRendererNullArgument; }

}  // namespace zyr
