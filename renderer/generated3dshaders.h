// The generated 3D shaders that both renderers build: a mesh's vertex and pixel texts written for
// its features, and the lighting variants of a lighting base written for the current lights,
// shadows and fog. The texts are in the engine's GLSL dialect; the renderers' forms differ only
// where their clip depth, depth direction and converter require it.
#pragma once

#include <cstdint>

namespace zyr {

class ZYRShader;
class ZYRString;
struct ZYRMeshShaderFeatures;
struct ZYRLightingSettings;

enum class ShaderDialect : uint8_t { kOpenGL2, kVulkan };

// A new unbuilt "Generated 3D Shader" with the mesh's texts. When it is lit or fogged it is a
// lighting base, already valid and never built; otherwise the renderer builds it.
ZYRShader* NewGenerated3DShader(const ZYRMeshShaderFeatures& mesh, ShaderDialect dialect);

struct LightingVariantRequest {
  int vertexLights;  // 0 to 8
  int pixelLights;   // 0 to 4
  bool receiveShadow;
  bool normalMapped;
  bool supportsShadowMapping;  // the renderer's word: without it the depth bias counts twice
};

// A new unbuilt "Internal Generated 3D Shader": the base's texts with the bodies of its lighting
// and fog functions appended; its base is set and the base's user-shader flag copied.
ZYRShader* NewLightingVariant(ZYRShader* base, const ZYRLightingSettings& settings,
                              const LightingVariantRequest& request, ShaderDialect dialect);

}  // namespace zyr
