// The generated 3D shaders in their OpenGL 2 form: a mesh shader built at once unless it is a
// lighting base, and the lighting variants of a base.
#include "generated3dshaders.h"
#include "opengl2renderer.h"
#include "zyrshader.h"

namespace zyr {

namespace {

// The shader when it builds; otherwise it is destroyed and null returned.
ZYRShader* BuiltOrNull(OpenGL2Renderer& renderer, ZYRShader* shader) {
  renderer.BuildShader(shader);
  if (shader->m_iFlags & ZYRShader::kValid) return shader;
  renderer.DeleteShader(shader);
  delete shader;
  return nullptr;
}

}  // namespace

ZYRShader* OpenGL2Renderer::Make3DShader(cMesh*, const ZYRMeshShaderFeatures& features) {
  ZYRShader* shader = NewGenerated3DShader(features, ShaderDialect::kOpenGL2);
  return shader->IsLightingBase() ? shader : BuiltOrNull(*this, shader);
}

ZYRShader* OpenGL2Renderer::Make3DLightingShader(ZYRShader* base, const ZYRLightingSettings& settings, int,
                                                 int vertexLights, int pixelLights, int receiveShadow,
                                                 int normalMap) {
  if (!base) return nullptr;
  const LightingVariantRequest request = {vertexLights, pixelLights, receiveShadow != 0, normalMap != 0,
                                          supportsShadowMapping != 0};
  return BuiltOrNull(*this, NewLightingVariant(base, settings, request, ShaderDialect::kOpenGL2));
}

}  // namespace zyr
