// The abstract renderer: every draw of the engine goes through one object of this interface.
// Resources are opaque handles that only the renderer creates, refills and deletes; their users
// hold them in slots whose addresses go to the creating operation (a null slot receives a new
// object, a filled one is refilled or replaced).
#pragma once

#include <cstdint>

namespace zyr {

class ZYRShader;
class ZYRShaderConstantValue;
struct ZYRRenderState;
class ZYRVertexLayout;
class cImage;
class cMesh;
struct ZYRMeshShaderFeatures;
struct ZYRLightingSettings;
template <class T>
class cArray;
template <class T>
class cSparseArray;

// Handle bases: each renderer derives its own records from them.
struct RendererImage {};
struct RendererVertices {};  // a vertex buffer with an optional index buffer
struct RendererFrameBuffer {};
struct RendererPipeline {};
struct RendererBinding {};  // the constant and image bindings of one drawable

// Image format codes of the image operations.
enum RendererImageFormat : uint32_t {
  kImageFormatR8 = 0,  // OpenGL 2 stores it as alpha
  kImageFormatRG8 = 1,
  kImageFormatRGBA8 = 2,
  kImageFormatR16F = 3,
  kImageFormatRG16F = 4,
  kImageFormatRGBA16F = 5,
  kImageFormatR32F = 6,
  kImageFormatRG32F = 7,
  kImageFormatRGBA32F = 8,
  kImageFormatDepth16 = 9,
  kImageFormatDepth24 = 10,
  kImageFormatDepth32F = 11,
};
inline constexpr uint32_t kImageFormatCount = 12;

// Image flags of the image operations.
enum RendererImageFlag : uint32_t {
  kImageMipmapped = 0x1,
  kImageGenerateMipmaps = 0x2,
  kImageNearestMin = 0x8,
  kImageNearestMag = 0x10,
  kImageRepeat = 0x40,
};

// Results of the operations that can fail; the operation has reported why before it returns.
// Each renderer adds codes of its own; callers test only for non-zero.
enum RendererResult : int {
  kRendererOK = 0,
  kRendererNullArgument = 1,
  kRendererUnusable = 2,
  kRendererNoMipLevel = 51,
  kRendererVerticesBeyondEnd = 53,
  kRendererIndicesBeyondEnd = 54,
};

// Values of GetIdentifier.
inline constexpr int kRendererOpenGL2 = 0;
inline constexpr int kRendererVulkan = 2;

class Renderer {
 public:
  // Frees the renderer object only; CleanUp must have run first.
  virtual ~Renderer() = default;

  virtual int GetIdentifier() = 0;
  virtual const char* GetRendererName() = 0;
  virtual int QueryFlag1() = 0;
  virtual int QueryFlag2() = 0;

  // Init sets the data words and creates the API instance, before any window work; SetupWindow
  // binds the renderer to the window and sets the surface size; Setup finishes after it.
  virtual int Init() = 0;
  virtual int SetupWindow(void* moduleInstance, void* window, uint32_t width, uint32_t height) = 0;
  virtual int ResizeWindow(void* moduleInstance, void* window, uint32_t width, uint32_t height) = 0;
  virtual int Setup() = 0;
  virtual int Swap() = 0;
  virtual void SetPresentMode(int mode) = 0;
  virtual int ForcePresent() = 0;
  virtual void RequestSwapChainRebuild() = 0;
  virtual int CleanUp() = 0;
  virtual void ResetInternalState() = 0;
  virtual void* GetPhysicalDevice() = 0;
  virtual void DestroySurface() = 0;
  virtual void SetVSync(int interval) = 0;

  // Render-target pixels; a scissor of four zeros means none.
  virtual void SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height) = 0;
  virtual void SetViewport(uint16_t x, uint16_t y, uint16_t width, uint16_t height) = 0;
  virtual void ClearRenderTarget(float red, float green, float blue, float alpha) = 0;
  virtual void ClearDepthBuffer() = 0;
  virtual void SetAntialiasMode(int mode) = 0;  // 1 on, anything else off
  // Allocates width x height x 4 bytes of RGBA, rows from the top; the caller frees it with delete[].
  virtual void GetDataFromScreen(uint8_t** pixels, int32_t x, int32_t y, uint32_t width, uint32_t height) = 0;
  virtual int IsRenderPassActive() = 0;

  virtual bool IsImageFormatSupported(uint32_t format) = 0;
  virtual int CreateImage2D(uint32_t format, uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t flags,
                            RendererImage** image) = 0;
  virtual int UpdateSubImage2D(RendererImage* image, uint32_t mipLevel, uint32_t x, uint32_t y, uint32_t width,
                               uint32_t height, const uint8_t* pixels) = 0;
  virtual int CreateDepthImage2D(uint32_t format, uint32_t width, uint32_t height, uint32_t flags,
                                 RendererImage** image) = 0;
  virtual int DeleteImage(RendererImage* image, int unbind) = 0;
  virtual int SetImageSampleSettings(RendererImage* image, uint32_t flags) = 0;
  virtual void SetImageMagFilter(RendererImage* image, uint32_t linear) = 0;
  virtual void SetImageMinFilter(RendererImage* image, uint32_t linear) = 0;
  virtual void SetImageWrapU(RendererImage* image, uint32_t repeat) = 0;
  virtual void SetImageWrapV(RendererImage* image, uint32_t repeat) = 0;
  // Level 0 into a new array that the caller frees with delete[]; the byte count, 0 without an image.
  virtual uint32_t GetImageData(RendererImage** image, uint8_t** pixels) = 0;
  virtual uint32_t GetImageInternalID(RendererImage* image) = 0;
  virtual void ClearImageBindings() = 0;
  virtual int WrapExternalImage(uint32_t width, uint32_t height, uint32_t format, uint32_t textureName,
                                RendererImage** image) = 0;

  // A slot whose object already has the vertex size keeps it; another size is replaced.
  virtual int CreateVertices(uint32_t vertexSize, RendererVertices** vertices) = 0;
  virtual int UpdateVertices(RendererVertices* vertices, const void* data, uint32_t first, uint32_t count) = 0;
  virtual int UpdateIndices(RendererVertices* vertices, const void* data, uint32_t first, uint32_t count) = 0;
  virtual int SetVertices(RendererVertices* vertices, const void* data, uint32_t count) = 0;
  // Vertices written in place instead of copied by SetVertices: MapVertices hands out room for
  // count vertices in the object's own buffer, or null where the renderer cannot (fill through
  // SetVertices then); UnmapVertices makes the first `used` of them the object's contents. The
  // object is neither drawn nor filled in between.
  virtual void* MapVertices(RendererVertices* vertices, uint32_t count) = 0;
  virtual int UnmapVertices(RendererVertices* vertices, uint32_t used) = 0;
  virtual int SetIndices(RendererVertices* vertices, const uint16_t* indices, uint32_t count) = 0;
  virtual int SetIndicesInt(RendererVertices* vertices, const uint32_t* indices, uint32_t count) = 0;
  virtual int DeleteVertices(RendererVertices* vertices) = 0;

  // With no depth image and forceDepth set the renderer supplies its own depth storage.
  virtual int CreateFrameBuffer(RendererImage* colour, RendererImage* depth, int forceDepth,
                                RendererFrameBuffer** frameBuffer) = 0;
  virtual int DeleteFrameBuffer(RendererFrameBuffer* frameBuffer) = 0;
  virtual void SetFrameBufferShadowMap(RendererFrameBuffer* frameBuffer) = 0;
  virtual void BeginShadowMap(RendererFrameBuffer* frameBuffer) = 0;
  virtual void BeginShadowMapCascade(RendererFrameBuffer* map1, RendererFrameBuffer* map2, RendererFrameBuffer* map3,
                                     RendererFrameBuffer* map4) = 0;
  virtual void EndShadowMap(RendererFrameBuffer* frameBuffer) = 0;
  virtual void EndShadowMapCascade(RendererFrameBuffer* map1, RendererFrameBuffer* map2, RendererFrameBuffer* map3,
                                   RendererFrameBuffer* map4) = 0;
  // A null frame buffer is the screen. Every caller passes 0 as reserved.
  virtual int BindFrameBuffer(void* reserved, RendererFrameBuffer* frameBuffer) = 0;

  virtual const char* GetQuadVertexShaderSource() = 0;
  virtual const char* GetSpriteVertexShaderSource() = 0;

  // The built-in shaders; the caller owns the new shader, null when it cannot be built.
  virtual ZYRShader* LoadDefaultShaderColor() = 0;
  virtual ZYRShader* LoadDefaultShaderTexColor() = 0;
  virtual ZYRShader* LoadDefaultShaderFont() = 0;
  virtual ZYRShader* LoadDefaultShaderShadow() = 0;
  virtual ZYRShader* LoadDefaultShaderShadowAlpha() = 0;
  virtual ZYRShader* LoadDefaultShaderShadowBone(uint32_t boneCount) = 0;
  virtual ZYRShader* LoadDefaultShaderShadowBoneAlpha(uint32_t boneCount) = 0;
  virtual ZYRShader* LoadDefaultShader3DParticlesTex() = 0;
  virtual ZYRShader* LoadDefaultShader3DParticlesColor() = 0;
  virtual ZYRShader* LoadDefaultShaderVideo() = 0;
  virtual ZYRShader* LoadDefaultShaderDeviceCamera() = 0;
  virtual ZYRShader* LoadDefaultShaderARAndroid() = 0;
  virtual ZYRShader* LoadDefaultShaderARiOS() = 0;
  virtual ZYRShader* LoadDefaultShaderQuad() = 0;
  virtual ZYRShader* LoadDefaultShaderSkyBoxSun() = 0;
  virtual ZYRShader* LoadDefaultShaderSkyBox() = 0;

  // The generated shaders, from what the caches read of the mesh and of the 3D scene's settings.
  virtual ZYRShader* Make3DShader(cMesh* mesh, const ZYRMeshShaderFeatures& features) = 0;
  virtual ZYRShader* Make3DLightingShader(ZYRShader* base, const ZYRLightingSettings& settings, int sunActive,
                                          int vertexLights, int pixelLights, int receiveShadow, int normalMap) = 0;
  virtual ZYRShader* LoadShader(const char* vertexSource, const char* pixelSource, const char* vertexName,
                                const char* pixelName) = 0;
  // Sizes in bytes.
  virtual ZYRShader* LoadShaderSPIRV(const uint32_t* vertexCode, uint32_t vertexSize, const uint32_t* pixelCode,
                                     uint32_t pixelSize) = 0;
  virtual void ReloadShader(ZYRShader* shader) = 0;
  virtual void DeleteShader(ZYRShader* shader) = 0;
  // The value stays owned by the caller.
  virtual void SetShaderConstant(ZYRShader* shader, uint32_t uniformIndex, ZYRShaderConstantValue* value) = 0;

  // One draw: BindPipeline, BindShaderConstants, then DrawVertices once or more. A uniform set
  // by the constant list is not taken from the per-object list; images are indexed by texture stage.
  virtual int BindShaderConstants(void* reserved, ZYRShader* shader, cArray<ZYRShaderConstantValue>* constants,
                                  cArray<ZYRShaderConstantValue>* objectConstants, cSparseArray<cImage>* images,
                                  RendererBinding** binding) = 0;
  virtual int BindShaderConstantUpdates() = 0;
  virtual int DeleteShaderConstants(RendererBinding* binding) = 0;
  virtual int BindPipeline(void* reserved, ZYRShader* shader, const ZYRRenderState* renderState,
                           const ZYRVertexLayout* layout, RendererPipeline** pipeline) = 0;
  virtual int DeletePipeline(RendererPipeline* pipeline) = 0;
  // count -1 draws everything; indexed when the object has indices.
  virtual int DrawVertices(void* reserved, RendererVertices* vertices, int32_t count) = 0;

  // Data words, set by Init, SetupWindow or Setup and read directly by the engine.
  int32_t supportsDepthImages = 0;
  int32_t supports32BitIndices = 0;
  int32_t supportsNonPow2Images = 0;
  int32_t supportsNonPow2Mipmaps = 0;
  int32_t supportsDepthClamp = 0;
  int32_t supportsShadowMapping = 0;
  int32_t flipYForImages = 0;  // an image render target is stored upside down
  int32_t invertY = 0;         // clip-space y points down
  int32_t depthZeroToOne = 0;  // clip-space depth 0..1, else -1..1
  int32_t reversedDepth = 0;   // near is depth 1, far is depth 0
  uint32_t maxImageSize = 0;
  uint32_t maxVertexUniformVectors = 0;
  uint32_t maxPixelUniformVectors = 0;
  uint32_t maxVaryingFloats = 0;
  uint32_t surfaceWidth = 0;
  uint32_t surfaceHeight = 0;
  uint32_t verticesDrawn = 0;
  uint32_t polygonsDrawn = 0;   // triangles
  int32_t shaderErrorMode = 0;  // 0 reports every shader problem, 2 none of compile, link or reflection
};

}  // namespace zyr
