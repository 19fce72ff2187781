// A renderer that draws nothing: it records every call with its arguments, keeps image and
// screen pixels so that read-backs answer, builds shader objects from their texts, and counts
// draws, so that engine code above the renderer runs without a display. Misuse that a real
// renderer would not survive (a handle used after its deletion, a draw beyond the end of its
// data) is reported as an error.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "renderer.h"
#include "rendererselect.h"
#include "renderstate.h"

namespace zyrtest {

// One draw with what BindPipeline and BindShaderConstants had made current.
struct RecordedDraw {
  zyr::ZYRShader* shader = nullptr;
  zyr::ZYRRenderState renderState;
  uint16_t stride = 0;
  uint8_t primitive = 0;
  std::vector<uint16_t> offsets;
  std::vector<const zyr::cImage*> images;  // by texture stage
  std::string vertices;                    // handle names as in the call log
  std::string target;                      // "screen" or the frame buffer's name
  uint32_t count = 0;                      // vertices, or indices when indexed
  std::vector<uint8_t> vertexData;         // the vertex object's contents when drawn
};

// What a live vertex object holds: its vertex bytes and its indices widened to 32 bits.
struct RecordedVertices {
  uint32_t vertexSize = 0;
  std::vector<uint8_t> vertices;
  uint32_t indexSize = 0;  // 2 or 4 once indices are set
  std::vector<uint32_t> indices;
};

// One SetShaderConstant, its value by address.
struct RecordedConstant {
  zyr::ZYRShader* shader = nullptr;
  uint32_t location = 0;
  zyr::ZYRShaderConstantValue* value = nullptr;
};

class RecordingRenderer : public zyr::Renderer {
 public:
  // Answers as the renderer of that identifier would: its name, data words, flags and image
  // formats.
  explicit RecordingRenderer(int identifier = zyr::kRendererOpenGL2);
  ~RecordingRenderer() override;

  // Every call in order as "Operation(arguments)"; handles and shaders appear by name
  // ("image1", "vertices2", "shader1", "null").
  const std::vector<std::string>& Calls() const { return calls_; }
  int Count(const std::string& operation) const;
  std::string Last(const std::string& operation) const;  // "" when never called
  const std::vector<RecordedDraw>& Draws() const { return draws_; }
  const std::vector<RecordedConstant>& AttachedConstants() const { return constants_; }
  void ClearRecords();
  std::string NameOf(const void* handleOrShader) const;
  size_t LiveHandles() const;  // handles of every kind not yet deleted
  // The vertex data last set on the live vertex object of that name, as floats, and the size of
  // its indices (2 or 4; 0 without indices or without such an object).
  std::vector<float> VertexFloats(const std::string& name) const;
  uint32_t IndexSize(const std::string& name) const;
  // The data of a live vertex object; an unknown or deleted handle is reported and gives none.
  RecordedVertices ContentsOf(const zyr::RendererVertices* vertices) const;
  // The next count shader-making calls are logged but answer null, as a renderer that cannot
  // build the shader does.
  void FailNextShaderBuilds(int count) { shaderFailures_ = count; }
  // What IsRenderPassActive answers: whether something was drawn to the screen this frame.
  void SetRenderPassActive(int active) { renderPassActive_ = active; }

  int GetIdentifier() override;
  const char* GetRendererName() override;
  int QueryFlag1() override;
  int QueryFlag2() override;
  int Init() override;
  int SetupWindow(void* moduleInstance, void* window, uint32_t width, uint32_t height) override;
  int ResizeWindow(void* moduleInstance, void* window, uint32_t width, uint32_t height) override;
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
                    zyr::RendererImage** image) override;
  int UpdateSubImage2D(zyr::RendererImage* image, uint32_t mipLevel, uint32_t x, uint32_t y, uint32_t width,
                       uint32_t height, const uint8_t* pixels) override;
  int CreateDepthImage2D(uint32_t format, uint32_t width, uint32_t height, uint32_t flags,
                         zyr::RendererImage** image) override;
  int DeleteImage(zyr::RendererImage* image, int unbind) override;
  int SetImageSampleSettings(zyr::RendererImage* image, uint32_t flags) override;
  void SetImageMagFilter(zyr::RendererImage* image, uint32_t linear) override;
  void SetImageMinFilter(zyr::RendererImage* image, uint32_t linear) override;
  void SetImageWrapU(zyr::RendererImage* image, uint32_t repeat) override;
  void SetImageWrapV(zyr::RendererImage* image, uint32_t repeat) override;
  uint32_t GetImageData(zyr::RendererImage** image, uint8_t** pixels) override;
  uint32_t GetImageInternalID(zyr::RendererImage* image) override;
  void ClearImageBindings() override;
  int WrapExternalImage(uint32_t width, uint32_t height, uint32_t format, uint32_t textureName,
                        zyr::RendererImage** image) override;

  int CreateVertices(uint32_t vertexSize, zyr::RendererVertices** vertices) override;
  int UpdateVertices(zyr::RendererVertices* vertices, const void* data, uint32_t first, uint32_t count) override;
  int UpdateIndices(zyr::RendererVertices* vertices, const void* data, uint32_t first, uint32_t count) override;
  int SetVertices(zyr::RendererVertices* vertices, const void* data, uint32_t count) override;
  // The recorder hands out no buffer: its vertices always come through SetVertices.
  void* MapVertices(zyr::RendererVertices*, uint32_t) override { return nullptr; }
  int UnmapVertices(zyr::RendererVertices*, uint32_t) override { return zyr::kRendererUnusable; }
  int SetIndices(zyr::RendererVertices* vertices, const uint16_t* indices, uint32_t count) override;
  int SetIndicesInt(zyr::RendererVertices* vertices, const uint32_t* indices, uint32_t count) override;
  int DeleteVertices(zyr::RendererVertices* vertices) override;

  int CreateFrameBuffer(zyr::RendererImage* colour, zyr::RendererImage* depth, int forceDepth,
                        zyr::RendererFrameBuffer** frameBuffer) override;
  int DeleteFrameBuffer(zyr::RendererFrameBuffer* frameBuffer) override;
  void SetFrameBufferShadowMap(zyr::RendererFrameBuffer* frameBuffer) override;
  void BeginShadowMap(zyr::RendererFrameBuffer* frameBuffer) override;
  void BeginShadowMapCascade(zyr::RendererFrameBuffer* map1, zyr::RendererFrameBuffer* map2,
                             zyr::RendererFrameBuffer* map3, zyr::RendererFrameBuffer* map4) override;
  void EndShadowMap(zyr::RendererFrameBuffer* frameBuffer) override;
  void EndShadowMapCascade(zyr::RendererFrameBuffer* map1, zyr::RendererFrameBuffer* map2,
                           zyr::RendererFrameBuffer* map3, zyr::RendererFrameBuffer* map4) override;
  int BindFrameBuffer(void* reserved, zyr::RendererFrameBuffer* frameBuffer) override;

  const char* GetQuadVertexShaderSource() override;
  const char* GetSpriteVertexShaderSource() override;
  // Every shader-making operation builds a ZYRShader with its names, texts and a uniform map:
  // each uniform the texts declare that is not an engine constant or built-in uniform, numbered
  // from 0 in order of declaration. Its flags follow the texts: the lighting and fog functions
  // they declare, and the sprite uniforms they read. Default shaders have a fixed name for both
  // texts and no source; a SPIR-V shader has no source either, so its map is empty.
  zyr::ZYRShader* LoadDefaultShaderColor() override;
  zyr::ZYRShader* LoadDefaultShaderTexColor() override;
  zyr::ZYRShader* LoadDefaultShaderFont() override;
  zyr::ZYRShader* LoadDefaultShaderShadow() override;
  zyr::ZYRShader* LoadDefaultShaderShadowAlpha() override;
  zyr::ZYRShader* LoadDefaultShaderShadowBone(uint32_t boneCount) override;
  zyr::ZYRShader* LoadDefaultShaderShadowBoneAlpha(uint32_t boneCount) override;
  zyr::ZYRShader* LoadDefaultShader3DParticlesTex() override;
  zyr::ZYRShader* LoadDefaultShader3DParticlesColor() override;
  zyr::ZYRShader* LoadDefaultShaderVideo() override;
  zyr::ZYRShader* LoadDefaultShaderDeviceCamera() override;
  zyr::ZYRShader* LoadDefaultShaderARAndroid() override;
  zyr::ZYRShader* LoadDefaultShaderARiOS() override;
  zyr::ZYRShader* LoadDefaultShaderQuad() override;
  zyr::ZYRShader* LoadDefaultShaderSkyBoxSun() override;
  zyr::ZYRShader* LoadDefaultShaderSkyBox() override;
  zyr::ZYRShader* Make3DShader(zyr::cMesh* mesh, const zyr::ZYRMeshShaderFeatures& features) override;
  zyr::ZYRShader* Make3DLightingShader(zyr::ZYRShader* base, const zyr::ZYRLightingSettings& settings, int sunActive,
                                       int vertexLights, int pixelLights, int receiveShadow, int normalMap) override;
  zyr::ZYRShader* LoadShader(const char* vertexSource, const char* pixelSource, const char* vertexName,
                             const char* pixelName) override;
  zyr::ZYRShader* LoadShaderSPIRV(const uint32_t* vertexCode, uint32_t vertexSize, const uint32_t* pixelCode,
                                  uint32_t pixelSize) override;
  void ReloadShader(zyr::ZYRShader* shader) override;
  void DeleteShader(zyr::ZYRShader* shader) override;
  void SetShaderConstant(zyr::ZYRShader* shader, uint32_t uniformIndex, zyr::ZYRShaderConstantValue* value) override;

  int BindShaderConstants(void* reserved, zyr::ZYRShader* shader, zyr::cArray<zyr::ZYRShaderConstantValue>* constants,
                          zyr::cArray<zyr::ZYRShaderConstantValue>* objectConstants,
                          zyr::cSparseArray<zyr::cImage>* images, zyr::RendererBinding** binding) override;
  int BindShaderConstantUpdates() override;
  int DeleteShaderConstants(zyr::RendererBinding* binding) override;
  int BindPipeline(void* reserved, zyr::ZYRShader* shader, const zyr::ZYRRenderState* renderState,
                   const zyr::ZYRVertexLayout* layout, zyr::RendererPipeline** pipeline) override;
  int DeletePipeline(zyr::RendererPipeline* pipeline) override;
  int DrawVertices(void* reserved, zyr::RendererVertices* vertices, int32_t count) override;

 private:
  struct Image;
  struct Vertices;
  struct FrameBuffer;
  struct Pipeline;
  struct Binding;
  template <class Record>
  using Records = std::vector<std::unique_ptr<Record>>;

  template <class... Args>
  void Log(const char* operation, const Args&... args);
  // Logs the call and builds a shader that has one name for both texts and no source.
  template <class... Args>
  zyr::ZYRShader* BuildWithoutText(const std::string& name, uint32_t flags, const char* operation,
                                   const Args&... args);
  zyr::ZYRShader* Build(const char* vertexName, const char* pixelName, const char* vertexSource,
                        const char* pixelSource, uint32_t flags);
  std::string Name(const void* handleOrShader);  // names a shader when built or first seen
  template <class Record, class Handle>
  Record* Live(const Records<Record>& records, const Handle* handle, const char* operation) const;
  template <class Record>
  Record* Add(Records<Record>& records, const char* kind);
  template <class Record>
  void Remove(Records<Record>& records, Record* record);
  bool Supports(uint32_t format) const;
  int RefuseUnsupported(uint32_t format) const;
  int MakeImage(const char* operation, uint32_t format, uint32_t width, uint32_t height, const uint8_t* pixels,
                uint32_t flags, zyr::RendererImage** image);
  void Fill(std::vector<uint8_t>& rgba, float red, float green, float blue, float alpha);

  int identifier_;
  std::vector<std::string> calls_;
  std::ostringstream line_;  // reused by Log: a new stream a call costs more than the call's work
  std::vector<RecordedDraw> draws_;
  std::vector<RecordedConstant> constants_;
  int shaderFailures_ = 0;
  int renderPassActive_ = 0;
  std::map<const void*, std::string> names_;
  std::map<std::string, int> nameCounts_;
  Records<Image> images_;
  Records<Vertices> vertices_;
  Records<FrameBuffer> frameBuffers_;
  Records<Pipeline> pipelines_;
  Records<Binding> bindings_;
  std::vector<uint8_t> screen_;  // RGBA, rows from the top
  FrameBuffer* target_ = nullptr;
  bool pipelineBound_ = false;
  RecordedDraw current_;  // the draw that the binds have prepared
};

// Installs a new recording renderer as the engine's renderer for the life of the object, with
// a window of the given size, as engine start-up would. At its end every shader is deleted
// before the renderer goes, as engine clean-up does.
class InstalledRecordingRenderer {
 public:
  explicit InstalledRecordingRenderer(int identifier = zyr::kRendererOpenGL2, uint32_t width = 640,
                                      uint32_t height = 480);
  // A recorder of a class of its own (derived from RecordingRenderer), made by make, as OpenGL 2.
  InstalledRecordingRenderer(zyr::RendererFactory make, uint32_t width, uint32_t height);
  ~InstalledRecordingRenderer();
  InstalledRecordingRenderer(const InstalledRecordingRenderer&) = delete;
  InstalledRecordingRenderer& operator=(const InstalledRecordingRenderer&) = delete;

  RecordingRenderer* operator->() const { return renderer_; }
  RecordingRenderer& operator*() const { return *renderer_; }

 private:
  void Install(const zyr::RendererFactories& factories, int identifier, uint32_t width, uint32_t height);

  RecordingRenderer* renderer_;
};

}  // namespace zyrtest
