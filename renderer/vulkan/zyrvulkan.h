// The Vulkan renderer. Two frame slots let the CPU record one frame while the device runs the
// previous one; images and vertex data are multi-buffered, uploads go through staging buffers
// recorded at submission, and objects are destroyed by per-frame sweeps once no frame in flight
// can use them. Every Vulkan call goes through the renderer's function table. Main thread only.
#pragma once

#include <cstdint>

#include "core/carray.h"
#include "core/cidregistry.h"
#include "renderer.h"
#include "vulkanallocator.h"
#include "vulkanbindings.h"
#include "vulkanframebuffer.h"
#include "vulkanfunctions.h"
#include "vulkanimage.h"
#include "vulkanpipelines.h"
#include "vulkanshaders.h"
#include "vulkanvertices.h"

namespace zyr {

class ZYRString;

// Result codes of this renderer beyond the shared ones and those of the loader steps.
enum VulkanResult : int {
  kVulkanNoDevice = 2,
  kVulkanIncompatibleDriver = 7,
  kVulkanCreateInstance = 9,
  kVulkanNoGraphics = 10,
  kVulkanCreateDevice = 11,
  kVulkanCreateAllocator = 12,
  kVulkanCreateSurface = 13,
  kVulkanNoSurfaceFormats = 14,
  kVulkanCreateSwapChain = 15,
  kVulkanSurfaceSupportQuery = 16,
  kVulkanSurfaceUnsupported = 17,
  kVulkanSwapChainImages = 18,
  kVulkanCreateImageView = 19,
  kVulkanCreateImage = 21,
  kVulkanCreateRenderPass = 25,
  kVulkanCreateFramebuffer = 26,
  kVulkanAcquire = 27,
  kVulkanPresent = 28,
  kVulkanBeginCommandBuffer = 30,
  kVulkanEndCommandBuffer = 31,
  kVulkanQueueSubmit = 32,
  kVulkanFormatUnsupported = 33,
  kVulkanNotRenderable = 34,
  kVulkanCreatePipeline = 39,
  kVulkanAllocateCommandBuffers = 42,
  kVulkanCreateBuffer = 43,
  kVulkanMapMemory = 45,
  kVulkanNoImageData = 52,
  kVulkanUnknownFormat = 59,
};

class VulkanRenderer : public Renderer {
 public:
  enum FrameFlag : uint32_t {
    kClearScreen = 0x1,       // the next screen pass clears
    kPassOpen = 0x2,
    kSizedSurface = 0x4,      // a surface with an area and its swap chain exist
    kImageAcquired = 0x8,     // its image-available semaphore is not yet waited on
  };

  VulkanRenderer();
  ~VulkanRenderer() override;
  VulkanRenderer(const VulkanRenderer&) = delete;
  VulkanRenderer& operator=(const VulkanRenderer&) = delete;

  // The extension names the engine's commands collected; the renderer keeps pointers to their text.
  void AddDeviceExtensions(const cArray<ZYRString>& list);
  void AddInstanceExtensions(const cArray<ZYRString>& list);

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
  int BindShaderConstants(void* reserved, ZYRShader* shader, cArray<ZYRShaderConstantValue>* constants,
                          cArray<ZYRShaderConstantValue>* objectConstants, cSparseArray<cImage>* images,
                          RendererBinding** binding) override;
  int BindShaderConstantUpdates() override;
  int DeleteShaderConstants(RendererBinding* binding) override;
  int BindPipeline(void* reserved, ZYRShader* shader, const ZYRRenderState* renderState,
                   const ZYRVertexLayout* layout, RendererPipeline** pipeline) override;
  int DeletePipeline(RendererPipeline* pipeline) override;
  int DrawVertices(void* reserved, RendererVertices* vertices, int32_t count) override;

  // Frames (the begin-drawing step, submission, the per-frame sweep and the flush of read-backs).
  int BeginDrawing();
  void EndRenderPass();
  int SubmitFrame(int signal);
  int BeginCommandBuffers();
  // submitted: false when the frame's recording was dropped, so that pending transfers wait for
  // the next submission instead of ageing.
  void SweepDeferredDeletions(bool submitted = true);
  void Flush();

  // Surface, swap chain and presentation.
  int CreateSurface(void* moduleInstance, void* window);
  int CreateSwapChain(VkPresentModeKHR requested);
  int CreateScreenObjects();
  int CreateScreenFrameBuffers();
  int PresentFrame();
  void RebuildWhenSuboptimal();
  void ApplyPendingChanges();
  int ChangePresentMode(VkPresentModeKHR requested);
  int RebuildSwapChain();
  // Destroys the screen frame buffers, swap-chain views and swap chain; with passes also the
  // screen render passes and the depth buffer.
  void DestroySwapChainObjects(bool passes);

  // Images.
  void TransitionImage(VkCommandBuffer commands, VulkanImage* image, uint32_t state);
  void FinishRenderTarget(VulkanImage* image, VulkanImageVersion* version);
  void RecordImageTransfers(VulkanImage* image);
  void SweepImages(bool submitted);
  void DestroyImage(VulkanImage* image);
  VkSampler GetImageSampler(VulkanImage* image);
  // Images read by an outside VR runtime. The data record stays owned by the image: valid until
  // the next call for it or the image's destruction.
  void SetVRImage(VulkanImage* image, int on);
  void ResetVRImages();
  const VulkanVRImageData* GetVRImageData(VulkanImage* image);
  int CreateImageVersion(VulkanImage* image);
  int StageImage(VulkanImage* image, VulkanImageVersion* version, uint32_t mipLevel, uint32_t x, uint32_t y,
                 uint32_t width, uint32_t height, const uint8_t* pixels);
  // Render passes of the frame-buffer table: option 0x1 keeps depth shader read-only, 0x2 loads colour.
  int CreateRenderPass(VkFormat colour, VkFormat depth, uint32_t options, VkRenderPass* pass);
  void SweepFrameBuffers();
  // Hands the shader code the device and its functions, once the device exists.
  void ConnectShaders();

  // Pipelines. Screen pipelines go when the screen's render passes do; a deleted shader's
  // pipelines once no frame in flight uses them.
  int CreatePipeline(const VulkanPipelineKey& key, VkPipeline* pipeline);
  void DestroyPipeline(uint32_t index);
  void SweepPipelines();
  void RetireShaderPipelines(uint64_t shaderSerial);
  void DestroyScreenPipelines();
  void DestroyAllPipelines();

  // Constant bindings and the descriptor sets of shaders.
  VulkanDescriptorSetData* CreateDescriptorSetData(VulkanShaderData* data, uint32_t setIndex);
  void SweepShaderBindings();
  void DestroyShaderBinding(VulkanBinding* binding);
  void DestroyShaderData(VulkanShaderData* data);

  // Vertex objects.
  void RecordBufferTransfers(VulkanVertices* vertices);
  void SweepVertices(bool submitted);
  void DestroyVertices(VulkanVertices* vertices);
  int FillBuffer(VulkanVertices* vertices, bool index, const void* data, uint32_t bytes);
  int WriteWhole(VulkanVertices* vertices, VulkanBuffer* target, const void* data, uint32_t bytes);
  int WriteRange(VulkanVertices* vertices, VulkanBuffer* target, const void* data, uint32_t offset, uint32_t bytes);
  int ChooseBuffer(VulkanVertices* vertices, bool index, uint32_t bytes, VulkanBuffer* avoid);
  int UpdateRange(VulkanVertices* vertices, bool index, const void* data, uint32_t first, uint32_t count);

  // An error-level validation message seen during the renderer's last Vulkan calls is raised
  // here, after those calls returned: an exception carrying 1.
  static void RaiseValidationError();

  uint32_t frameFlags = kClearScreen;
  uint16_t scissorX = 0, scissorY = 0, scissorWidth = 0, scissorHeight = 0;
  uint16_t viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
  float clearColour[4] = {0, 0, 0, 0};
  uint32_t presentMode = 1;
  uint32_t antialiasMode = 0;
  uint32_t imageChangedInFlight = 0;
  uint32_t bufferChangedInFlight = 0;
  uint32_t bufferWaitIncludesTransfer = 0;
  uint32_t imageWaitIncludesTransfer = 0;
  cArray<VulkanImage> pendingImageTransfers{2};
  cArray<VulkanVertices> pendingBufferTransfers{2};
  cArray<VulkanImage> vrImages{2};
  VulkanImage* defaultImage = nullptr;
  cArray<const char> deviceExtensions{2};
  cArray<const char> instanceExtensions{2};
  VkCommandPool commandPool = VK_NULL_HANDLE;
  VkCommandPool transferCommandPool = VK_NULL_HANDLE;
  VulkanImage* depthImage = nullptr;
  VkRenderPass renderPasses[kRenderPassCount] = {};
  uint32_t frameSlot = 0;
  int32_t previousFrameSlot = -1;
  VkSwapchainKHR swapChain = VK_NULL_HANDLE;
  uint32_t swapChainImageCount = 0;
  VkImage* swapChainImages = nullptr;
  VkImageView* swapChainViews = nullptr;
  VkFramebuffer* screenFrameBuffers = nullptr;
  uint32_t bytesPerPixel = 0;
  int32_t acquiredImage = -1;
  int32_t presentImage = -1;
  VkFence frameFences[2] = {};
  VkFence oneTimeFence = VK_NULL_HANDLE;
  VkSemaphore bufferTransferDone[2] = {};
  VkSemaphore imageTransferDone[2] = {};
  VkSemaphore imageAvailable[2] = {};
  VkSemaphore renderFinished[2] = {};
  VkCommandBuffer bufferTransferCommands[2] = {};
  VkCommandBuffer imageTransferCommands[2] = {};
  VkCommandBuffer bufferCommands[2] = {};
  VkCommandBuffer imageCommands[2] = {};
  VkCommandBuffer drawCommands[2] = {};
  VkCommandBuffer oneTimeCommands = VK_NULL_HANDLE;
  VmaAllocator allocator = nullptr;
  bool dedicatedAllocation = false;
  uint32_t instanceApiVersion = VK_MAKE_API_VERSION(0, 1, 0, 0);
  uint32_t deviceApiVersion = VK_MAKE_API_VERSION(0, 1, 0, 0);
  uint32_t instanceExtensionCount = 0;
  VkExtensionProperties* instanceExtensionProperties = nullptr;
  VkInstance instance = VK_NULL_HANDLE;
  uint32_t hasProperties2 = 0;
  uint32_t deviceExtensionCount = 0;
  VkExtensionProperties* deviceExtensionProperties = nullptr;
  VkDevice device = VK_NULL_HANDLE;
  VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
  VkPhysicalDeviceMemoryProperties memoryProperties{};
  VkPhysicalDeviceMemoryBudgetPropertiesEXT memoryBudget{};
  VkPhysicalDeviceFeatures features{};
  int32_t graphicsFamily = -1;
  int32_t transferFamily = -1;
  VkPhysicalDeviceProperties properties{};
  VkQueue graphicsQueue = VK_NULL_HANDLE;
  VkQueue transferQueue = VK_NULL_HANDLE;
  VkSurfaceKHR surface = VK_NULL_HANDLE;
  VkSurfaceFormatKHR surfaceFormat{};
  VkPresentModeKHR swapChainPresentMode = VK_PRESENT_MODE_FIFO_KHR;
  uint32_t appliedVSync = 1;
  uint32_t vsync = 1;
  uint32_t rebuildRequested = 0;
  uint32_t suboptimalRebuilt = 0;  // for the window's size, see RebuildWhenSuboptimal
  VkDebugReportCallbackEXT debugCallback = VK_NULL_HANDLE;
  // The validation layer is wanted: set by the constructor when ZYR_VULKAN_VALIDATION is 1, so a
  // player never runs with it; the engine's own tests ask for it.
  bool validation = false;

  VulkanShaderDevice shaderDevice;
  VulkanShaders shaders{shaderDevice, shaderErrorMode};  // every shader's data

  cArray<VulkanPipeline> pipelines{2};               // sorted by key
  cIdRegistry<VulkanPipeline> livePipelines{1024};   // by address: is a caller's handle still live?
  VulkanBinding* bindings = nullptr;                 // every constant binding, newest first

  VulkanImage* images = nullptr;             // every image, newest first
  VulkanVertices* vertexObjects = nullptr;   // every vertex object, newest first
  uint32_t currentPrimitive = 0;             // of the pipeline bound last
  VkPipeline boundPipeline = VK_NULL_HANDLE;  // in the open render pass
  VulkanFrameBuffer* frameBuffers = nullptr;  // every frame buffer, newest first
  VulkanFrameBuffer* boundFrameBuffer = nullptr;  // null: the screen
  void* window = nullptr;                     // of the surface
  // Sampler cache: settings and sampler pairs sorted by settings.
  struct CachedSampler {
    uint32_t settings;
    VkSampler sampler;
  };
  CachedSampler* samplers = nullptr;
  uint32_t samplerCount = 0;
  uint32_t samplerCapacity = 0;

 private:
  int CreateInstance();
  int CreateDevice();
  int CreateAllocator();
  VkCommandBuffer DistinctOr(VkCommandBuffer commands, VkCommandBuffer same) const;
};

// An environment switch of the renderer (ZYR_VULKAN_ALLOW_CPU, ZYR_VULKAN_VALIDATION): on when it is "1".
bool VulkanSwitchOn(const char* name);

// The one Vulkan renderer, for records that need it from their destructors; null when none exists.
VulkanRenderer* GetVulkanRenderer();

// The maker installed for render modes 0 and 1: hands the new renderer the extension names that
// the extension commands collected.
Renderer* MakeVulkanRenderer();

// Registered as the debug-report callback: reports the message (errors at level "Error", the
// rest at "Info") and records an error for RaiseValidationError.
VKAPI_ATTR VkBool32 VKAPI_CALL ValidationMessageCallback(VkDebugReportFlagsEXT flags, VkDebugReportObjectTypeEXT type,
                                                         uint64_t object, size_t location, int32_t code,
                                                         const char* layerPrefix, const char* message, void* userData);

}  // namespace zyr
