// The OpenGL 2 renderer: OpenGL 2.0 through WGL on the engine's window. It keeps a cache of the
// OpenGL state it last set, so that binding the same program, buffer, texture or render state
// again issues no OpenGL call. Resources are destroyed at once. Main thread only.
#pragma once

#include <cstdint>

#include "opengl2functions.h"
#include "renderer.h"

#include <winapi/winapi_gdi.h>
#include <winapi/winapi_wgl.h>

namespace zyr {

inline constexpr uint32_t kOpenGL2TextureUnits = 8;

// Renderer result codes of this renderer beyond the shared ones.
enum OpenGL2Result : int {
  kOpenGL2FrameBufferIncomplete = 56,
  kOpenGL2NoShader = 57,
  kOpenGL2NoLayout = 58,
};

struct OpenGL2Image : RendererImage {
  enum Flag : uint32_t {
    kMipmapped = 0x1,
    kGeneratedMipmaps = 0x2,
    kDepth = 0x10000,
  };
  uint32_t textureName = 0;
  uint32_t width = 0;  // of level 0; a depth image records neither size
  uint32_t height = 0;
  uint32_t flags = 0;
  uint32_t pixelFormat = 0;  // GL_ALPHA, GL_LUMINANCE_ALPHA or GL_RGBA
  uint32_t pixelType = 0;    // GL_UNSIGNED_BYTE
};

struct OpenGL2Vertices : RendererVertices {
  enum Flag : uint32_t { kIndices32 = 0x1 };
  uint32_t vertexSize = 0;  // bytes, fixed at creation
  uint32_t vertexCount = 0;
  uint32_t bufferVertices = 0;  // the buffer's storage, in vertices
  uint32_t indexCount = 0;  // 0: drawn without indices
  uint32_t flags = 0;
  uint32_t vertexBuffer = 0;  // made on the first fill
  uint32_t indexBuffer = 0;   // made on the first index fill
};

// The images stay owned by the caller.
struct OpenGL2FrameBuffer : RendererFrameBuffer {
  enum Flag : uint32_t { kForceDepth = 0x10000 };
  OpenGL2Image* colour = nullptr;
  OpenGL2Image* depth = nullptr;
  uint32_t flags = 0;
  uint32_t depthRenderBuffer = 0;  // made for kForceDepth without a depth image
  uint32_t frameBuffer = 0;
};

class OpenGL2Renderer : public Renderer {
 public:
  OpenGL2Renderer() = default;
  ~OpenGL2Renderer() override = default;
  OpenGL2Renderer(const OpenGL2Renderer&) = delete;
  OpenGL2Renderer& operator=(const OpenGL2Renderer&) = delete;

  int GetIdentifier() override;
  const char* GetRendererName() override;
  int QueryFlag1() override;
  int QueryFlag2() override;
  int Init() override;
  int SetupWindow(void* moduleInstance, void* window, uint32_t width, uint32_t height) override;
  int ResizeWindow(void* moduleInstance, void* window, uint32_t width, uint32_t height) override;
  // Ends the process when the driver lacks a required function.
  int Setup() override;
  int Swap() override;
  void SetPresentMode(int mode) override;
  int ForcePresent() override;
  void RequestSwapChainRebuild() override;
  int CleanUp() override;
  void ResetInternalState() override;
  void* GetPhysicalDevice() override;
  void DestroySurface() override;
  void SetVSync(int interval) override;
  void SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height) override;
  void SetViewport(uint16_t x, uint16_t y, uint16_t width, uint16_t height) override;
  void ClearRenderTarget(float red, float green, float blue, float alpha) override;
  void ClearDepthBuffer() override;
  void SetAntialiasMode(int mode) override;
  void GetDataFromScreen(uint8_t** pixels, int32_t x, int32_t y, uint32_t width, uint32_t height) override;
  int IsRenderPassActive() override;

  bool IsImageFormatSupported(uint32_t format) override;
  int CreateImage2D(uint32_t format, uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t flags,
                    RendererImage** image) override;
  int UpdateSubImage2D(RendererImage* image, uint32_t mipLevel, uint32_t x, uint32_t y, uint32_t width,
                       uint32_t height, const uint8_t* pixels) override;
  int CreateDepthImage2D(uint32_t format, uint32_t width, uint32_t height, uint32_t flags,
                         RendererImage** image) override;
  int DeleteImage(RendererImage* image, int unbind) override;
  int SetImageSampleSettings(RendererImage* image, uint32_t flags) override;
  void SetImageMagFilter(RendererImage* image, uint32_t linear) override;
  void SetImageMinFilter(RendererImage* image, uint32_t linear) override;
  void SetImageWrapU(RendererImage* image, uint32_t repeat) override;
  void SetImageWrapV(RendererImage* image, uint32_t repeat) override;
  uint32_t GetImageData(RendererImage** image, uint8_t** pixels) override;
  uint32_t GetImageInternalID(RendererImage* image) override;
  void ClearImageBindings() override;
  int WrapExternalImage(uint32_t width, uint32_t height, uint32_t format, uint32_t textureName,
                        RendererImage** image) override;

  int CreateVertices(uint32_t vertexSize, RendererVertices** vertices) override;
  int UpdateVertices(RendererVertices* vertices, const void* data, uint32_t first, uint32_t count) override;
  int UpdateIndices(RendererVertices* vertices, const void* data, uint32_t first, uint32_t count) override;
  int SetVertices(RendererVertices* vertices, const void* data, uint32_t count) override;
  void* MapVertices(RendererVertices* vertices, uint32_t count) override;
  int UnmapVertices(RendererVertices* vertices, uint32_t used) override;
  int SetIndices(RendererVertices* vertices, const uint16_t* indices, uint32_t count) override;
  int SetIndicesInt(RendererVertices* vertices, const uint32_t* indices, uint32_t count) override;
  int DeleteVertices(RendererVertices* vertices) override;

  int CreateFrameBuffer(RendererImage* colour, RendererImage* depth, int forceDepth,
                        RendererFrameBuffer** frameBuffer) override;
  int DeleteFrameBuffer(RendererFrameBuffer* frameBuffer) override;
  void SetFrameBufferShadowMap(RendererFrameBuffer* frameBuffer) override;
  void BeginShadowMap(RendererFrameBuffer* frameBuffer) override;
  void BeginShadowMapCascade(RendererFrameBuffer* map1, RendererFrameBuffer* map2, RendererFrameBuffer* map3,
                             RendererFrameBuffer* map4) override;
  void EndShadowMap(RendererFrameBuffer* frameBuffer) override;
  void EndShadowMapCascade(RendererFrameBuffer* map1, RendererFrameBuffer* map2, RendererFrameBuffer* map3,
                           RendererFrameBuffer* map4) override;
  int BindFrameBuffer(void* reserved, RendererFrameBuffer* frameBuffer) override;

  const char* GetQuadVertexShaderSource() override;
  const char* GetSpriteVertexShaderSource() override;
  ZYRShader* LoadDefaultShaderColor() override;
  ZYRShader* LoadDefaultShaderTexColor() override;
  ZYRShader* LoadDefaultShaderFont() override;
  ZYRShader* LoadDefaultShaderShadow() override;
  ZYRShader* LoadDefaultShaderShadowAlpha() override;
  ZYRShader* LoadDefaultShaderShadowBone(uint32_t boneCount) override;
  ZYRShader* LoadDefaultShaderShadowBoneAlpha(uint32_t boneCount) override;
  ZYRShader* LoadDefaultShader3DParticlesTex() override;
  ZYRShader* LoadDefaultShader3DParticlesColor() override;
  ZYRShader* LoadDefaultShaderVideo() override;
  ZYRShader* LoadDefaultShaderDeviceCamera() override;
  ZYRShader* LoadDefaultShaderARAndroid() override;
  ZYRShader* LoadDefaultShaderARiOS() override;
  ZYRShader* LoadDefaultShaderQuad() override;
  ZYRShader* LoadDefaultShaderSkyBoxSun() override;
  ZYRShader* LoadDefaultShaderSkyBox() override;
  ZYRShader* Make3DShader(cMesh* mesh, const ZYRMeshShaderFeatures& features) override;
  ZYRShader* Make3DLightingShader(ZYRShader* base, const ZYRLightingSettings& settings, int sunActive,
                                  int vertexLights, int pixelLights, int receiveShadow, int normalMap) override;
  ZYRShader* LoadShader(const char* vertexSource, const char* pixelSource, const char* vertexName,
                        const char* pixelName) override;
  ZYRShader* LoadShaderSPIRV(const uint32_t* vertexCode, uint32_t vertexSize, const uint32_t* pixelCode,
                             uint32_t pixelSize) override;
  void ReloadShader(ZYRShader* shader) override;
  void DeleteShader(ZYRShader* shader) override;
  void SetShaderConstant(ZYRShader* shader, uint32_t uniformIndex, ZYRShaderConstantValue* value) override;
  // Compile-and-link, then reflection while still valid: how this renderer builds every shader it
  // makes. The shader's valid flag tells the outcome.
  void BuildShader(ZYRShader* shader);

  int BindShaderConstants(void* reserved, ZYRShader* shader, cArray<ZYRShaderConstantValue>* constants,
                          cArray<ZYRShaderConstantValue>* objectConstants, cSparseArray<cImage>* images,
                          RendererBinding** binding) override;
  int BindShaderConstantUpdates() override;
  int DeleteShaderConstants(RendererBinding* binding) override;
  int BindPipeline(void* reserved, ZYRShader* shader, const ZYRRenderState* renderState,
                   const ZYRVertexLayout* layout, RendererPipeline** pipeline) override;
  int DeletePipeline(RendererPipeline* pipeline) override;
  int DrawVertices(void* reserved, RendererVertices* vertices, int32_t count) override;

  // Binding through the state cache; each makes an OpenGL call only when the cache differs.
  // A unit above 7 returns 1 and binds nothing; a null image unbinds the unit.
  int BindImage(OpenGL2Image* image, uint32_t unit);
  void SetActiveUnit(uint32_t unit);
  // Changing the program or the vertex buffer clears attributesReady.
  void UseProgram(uint32_t program);
  void BindVertexBuffer(uint32_t buffer);
  void BindIndexBuffer(uint32_t buffer);
  void SetDepthWrite(int8_t on);
  void SetScissorTest(int8_t on);

  OpenGL2Functions gl;

  // The state cache: what the renderer last set. A state of -1 is not set yet.
  uint32_t boundTextures[kOpenGL2TextureUnits] = {};
  uint32_t boundVertexBuffer = 0;
  int32_t attributesReady = 0;  // the current program's attribute pointers are set for boundVertexBuffer
  uint32_t boundIndexBuffer = 0;
  OpenGL2FrameBuffer* boundFrameBuffer = nullptr;  // null: the window
  uint32_t currentProgram = 0;
  ZYRShader* currentShader = nullptr;
  const ZYRVertexLayout* currentLayout = nullptr;
  float depthBiasState = 0;
  float depthRangeNearState = 0;
  float depthRangeFarState = 1;
  int8_t activeUnitState = -1;
  int8_t scissorTestState = -1;
  int8_t cullModeState = -1;
  int8_t frontFaceState = -1;
  int8_t depthTestState = -1;
  int8_t depthFuncState = -1;
  int8_t depthClampState = -1;
  int8_t depthWriteState = -1;
  int8_t stencilTestState = -1;
  int8_t blendState = -1;
  int8_t srcBlendState = -1;
  int8_t dstBlendState = -1;
  uint16_t scissorX = 0;  // the renderer's scissor from SetScissor
  uint16_t scissorY = 0;
  uint16_t scissorWidth = 0;
  uint16_t scissorHeight = 0;
  uint16_t appliedScissorX = 65535;  // last passed to the scissor function
  uint16_t appliedScissorY = 65535;
  uint16_t appliedScissorWidth = 65535;
  uint16_t appliedScissorHeight = 65535;

 private:
  // Binds the image to unit 0 with unit 0 active, so that texture calls that follow reach it.
  void BindImageForEdit(OpenGL2Image* image);
  // Around a change of level 0 of the image bound for editing.
  void PrepareMipmaps(bool generate);
  void FinishMipmaps(bool generate);
  void ApplySampling(OpenGL2Image* image, uint32_t flags);
  int FillIndices(RendererVertices* vertices, const void* data, uint32_t count, bool wide);

  winapi::HWND window_ = nullptr;
  winapi::HDC deviceContext_ = nullptr;
  winapi::HGLRC context_ = nullptr;
};

// The maker installed for render modes 0 and 2.
Renderer* MakeOpenGL2Renderer();

}  // namespace zyr
