// The built-in and generated shaders on the Vulkan renderer: each is made with its texts, then
// converted, compiled and reflected like a user's shader in the engine's dialect.
#include "defaultshaders.h"
#include "generated3dshaders.h"
#include "vulkanshaders.h"
#include "vulkanshaders_defaults.h"
#include "zyrshader.h"

namespace zyr {

namespace {

// Flag for shaders the engine makes itself, passed with each text below other than the shadow
// ones.
constexpr uint32_t kBuiltIn = ZYRShader::kBuiltIn;
// The shadow shaders carry both flags, so a test for either one matches them.
constexpr uint32_t kShadow = ZYRShader::kBuiltIn | ZYRShader::kUserShader;

// Makes the shader object with its names, texts and flags; nothing is compiled here. The switch
// covers the drawing, shadow and sky shaders, the table after it the camera and video ones. A
// value found in neither gives null, and LoadBuiltIn uses the result at once, so a new enumerator
// needs a case or a row here.
ZYRShader* MakeBuiltIn(VulkanBuiltIn which, uint32_t boneCount) {
  using namespace defaultshaders;
  switch (which) {
    case VulkanBuiltIn::kColor: return MakeShader("Default Color Shader", kColorVertex, kColorPixel, kBuiltIn);
    case VulkanBuiltIn::kTexColor:
      return MakeShader("Default TexColor Shader", kTexColorVertex, kTexColorPixel, kBuiltIn);
    case VulkanBuiltIn::kFont:
      // Shares the textured vertex text; the pixel text is the Vulkan one, because it reads the
      // glyph from the red channel.
      return MakeShader("Default Font Shader", kTexColorVertex, vulkan::kFontPixel, kBuiltIn);
    case VulkanBuiltIn::kShadow: return MakeShader("Shadow Shader", kShadowVertex, kShadowPixel, kShadow);
    case VulkanBuiltIn::kShadowAlpha:
      return MakeShader("Shadow Alpha Mask Shader", kShadowAlphaVertex, kShadowAlphaPixel, kShadow);
    case VulkanBuiltIn::kShadowBone:
    case VulkanBuiltIn::kShadowBoneAlpha: {
      const bool alpha = which == VulkanBuiltIn::kShadowBoneAlpha;
      // The vertex text depends on the bone count, so the shader starts with an empty one and
      // SetShadowBoneVertex fills it in place. The pixel text is the same as for the shadow shader
      // without bones.
      ZYRShader* shader = MakeShader(alpha ? "Shadow Bone Alpha Mask Shader" : "Shadow Bone Shader", "",
                                     alpha ? kShadowAlphaPixel : kShadowPixel, kShadow);
      SetShadowBoneVertex(shader->m_sVertexSource, boneCount, alpha);
      return shader;
    }
    case VulkanBuiltIn::kParticlesTex:
      return MakeShader("Default 3D Particles Tex Shader", kParticlesTexVertex, kTexColorPixel, kBuiltIn);
    case VulkanBuiltIn::kParticlesColor:
      return MakeShader("Default 3D Particles Color Shader", kParticlesColorVertex, kColorPixel, kBuiltIn);
    case VulkanBuiltIn::kQuad: return MakeShader("Default Quad Shader", kQuadVertex, kQuadPixel, kBuiltIn);
    case VulkanBuiltIn::kSkyBoxSun:
      return MakeShader("Default SkyBox Sun Shader", vulkan::kSkyBoxSunVertex, kSkyBoxSunPixel, kBuiltIn);
    case VulkanBuiltIn::kSkyBox:
      return MakeShader("Default SkyBox Shader", vulkan::kSkyBoxVertex, kSkyBoxPixel, kBuiltIn);
    // Leaves the switch for the table lookup below.
    default: break;
  }
  // The camera and video shaders: vertex and pixel names differ, and only iOS has a pixel text.
  struct Camera {
    VulkanBuiltIn which;
    const char* vertexName;
    const char* pixelName;
    const char* vertex;
    const char* pixel;
  };
  const Camera kCameras[] = {
      {VulkanBuiltIn::kVideo, "Video Fullscreen", "Video Texture Android", vulkan::kVideoVertex, ""},
      {VulkanBuiltIn::kDeviceCamera, "Camera Fullscreen", "Camera Texture Android", vulkan::kCameraVertex, ""},
      {VulkanBuiltIn::kARAndroid, "AR Fullscreen", "AR Texture Android", vulkan::kARAndroidVertex, ""},
      {VulkanBuiltIn::kARiOS, "AR Fullscreen", "AR Texture iOS", vulkan::kCameraVertex, vulkan::kARiOSPixel},
  };
  for (const Camera& camera : kCameras) {
    if (camera.which != which) continue;
    ZYRShader* shader = MakeShader(camera.vertexName, camera.vertex, camera.pixel, kBuiltIn);
    // MakeShader takes a single name, so the pixel stage gets its own here. This has to come
    // before compilation, whose error reports name each stage separately.
    shader->m_sPixelName.SetStr(camera.pixelName);
    return shader;
  }
  return nullptr;
}

// Holds the same four values as the rows of kCameras; keep the two in step.
bool IsCamera(VulkanBuiltIn which) {
  return which == VulkanBuiltIn::kVideo || which == VulkanBuiltIn::kDeviceCamera ||
         which == VulkanBuiltIn::kARAndroid || which == VulkanBuiltIn::kARiOS;
}

}  // namespace

// Returns the shader even when its compilation or reflection fails, with kValid cleared, where
// BuiltOrNull would delete it and return null. boneCount matters only to the two bone shadow
// shaders.
ZYRShader* VulkanShaders::LoadBuiltIn(VulkanBuiltIn which, uint32_t boneCount) {
  ZYRShader* shader = MakeBuiltIn(which, boneCount);
  InternalCompileShader(shader, kEngineDialect);
  // Reflection needs the SPIR-V of both stages, so it runs only once the modules exist.
  if (shader->m_iFlags & ZYRShader::kValid) InternalEnumerateShaderResources(shader);
  // A 2 x 2 rotation of the texture coordinates, upright to begin with.
  if (IsCamera(which)) shader->SetConstantByName("orientation", 1, 0, 0, 1);
  return shader;
}

// A lighting base comes back uncompiled, to be turned into variants by Make3DLightingShader.
// Without lighting the shader is built at once, and null means that the build failed.
ZYRShader* VulkanShaders::Make3DShader(const ZYRMeshShaderFeatures& features) {
  ZYRShader* shader = NewGenerated3DShader(features, ShaderDialect::kVulkan);
  return shader->IsLightingBase() ? shader : BuiltOrNull(shader);
}

ZYRShader* VulkanShaders::Make3DLightingShader(ZYRShader* base, const ZYRLightingSettings& settings,
                                               int vertexLights, int pixelLights, int receiveShadow, int normalMap,
                                               bool supportsShadowMapping) {
  if (!base) return nullptr;
  // The light counts pass through unchanged, while the shadow and normal map numbers shrink to yes
  // or no: a receiveShadow of 2 becomes true.
  const LightingVariantRequest request = {vertexLights, pixelLights, receiveShadow != 0, normalMap != 0,
                                          supportsShadowMapping};
  return BuiltOrNull(NewLightingVariant(base, settings, request, ShaderDialect::kVulkan));
}

}  // namespace zyr
