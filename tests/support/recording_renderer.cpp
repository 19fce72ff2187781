// The recording renderer: identity, window and frame, draw state and draws. Images, vertex
// objects and frame buffers are in recording_renderer_resources.cpp, shaders in
// recording_renderer_shaders.cpp.
#include "support/recording_renderer.h"

#include "core/carray.h"
#include "core/csparsearray.h"
#include "rendererselect.h"
#include "support/recording_renderer_records.h"
#include "vertexlayout.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyrtest {

using namespace zyr;

RecordingRenderer::RecordingRenderer(int identifier) : identifier_(identifier) {}

RecordingRenderer::~RecordingRenderer() = default;

// The opening bracket belongs to the prefix so that counting "Setup" does not also count
// "SetupWindow(640, ...".
int RecordingRenderer::Count(const std::string& operation) const {
  const std::string prefix = operation + "(";
  return int(
      std::count_if(calls_.begin(), calls_.end(), [&](const std::string& call) { return call.starts_with(prefix); }));
}

std::string RecordingRenderer::Last(const std::string& operation) const {
  const std::string prefix = operation + "(";
  for (auto call = calls_.rbegin(); call != calls_.rend(); ++call)
    if (call->starts_with(prefix)) return *call;
  return "";
}

// Clears only the logs. Names, live handles, the drawn totals and the bound draw state stay, so a
// draw after this call still records what was bound before it.
void RecordingRenderer::ClearRecords() {
  calls_.clear();
  draws_.clear();
  constants_.clear();
}

// Never gives out a name: a pointer not seen before answers "?", unlike Name, which registers it
// as a shader.
std::string RecordingRenderer::NameOf(const void* handleOrShader) const {
  if (!handleOrShader) return "null";
  const auto name = names_.find(handleOrShader);
  return name == names_.end() ? "?" : name->second;
}

size_t RecordingRenderer::LiveHandles() const {
  return images_.size() + vertices_.size() + frameBuffers_.size() + pipelines_.size() + bindings_.size();
}

// Names go by address and are kept once given, so the same shader reads the same throughout the
// log. The first unknown pointer becomes "shader1", the next one "shader2".
std::string RecordingRenderer::Name(const void* handleOrShader) {
  if (handleOrShader && !names_.count(handleOrShader))
    names_[handleOrShader] = "shader" + std::to_string(++nameCounts_["shader"]);
  return NameOf(handleOrShader);
}

int RecordingRenderer::GetIdentifier() {
  Log("GetIdentifier");
  return identifier_;
}

const char* RecordingRenderer::GetRendererName() {
  Log("GetRendererName");
  return identifier_ == kRendererVulkan ? "Vulkan" : "OpenGL";
}

int RecordingRenderer::QueryFlag1() {
  Log("QueryFlag1");
  return identifier_ == kRendererVulkan;
}

int RecordingRenderer::QueryFlag2() {
  Log("QueryFlag2");
  return identifier_ == kRendererVulkan;
}

// Any identifier other than Vulkan gets the OpenGL answers. The image flip and the inverted y axis
// are opposites: exactly one of them is set for either renderer.
int RecordingRenderer::Init() {
  Log("Init");
  const bool vulkan = identifier_ == kRendererVulkan;
  supportsDepthImages = 1;
  supports32BitIndices = 1;
  supportsNonPow2Images = 1;
  supportsNonPow2Mipmaps = vulkan;
  supportsDepthClamp = vulkan;
  supportsShadowMapping = 1;
  flipYForImages = !vulkan;
  invertY = vulkan;
  depthZeroToOne = vulkan;
  reversedDepth = vulkan;
  maxImageSize = 16384;
  maxVertexUniformVectors = vulkan ? 16384 : 4096;
  maxPixelUniformVectors = vulkan ? 16384 : 4096;
  maxVaryingFloats = 128;
  return 0;
}

int RecordingRenderer::SetupWindow(void*, void*, uint32_t width, uint32_t height) {
  Log("SetupWindow", width, height);
  surfaceWidth = width;
  surfaceHeight = height;
  // Four bytes a pixel, all zero: 640 by 480 takes 1,228,800 bytes. The cast comes first so that
  // the product is not computed in 32 bits.
  screen_.assign(size_t(width) * height * 4, 0);
  return 0;
}

int RecordingRenderer::ResizeWindow(void*, void*, uint32_t width, uint32_t height) {
  Log("ResizeWindow", width, height);
  surfaceWidth = width;
  surfaceHeight = height;
  // The old pixels are dropped, not scaled: after a resize the screen is all zero again.
  screen_.assign(size_t(width) * height * 4, 0);
  return 0;
}

int RecordingRenderer::Setup() {
  Log("Setup");
  return 0;
}

int RecordingRenderer::Swap() {
  Log("Swap");
  return 0;
}

void RecordingRenderer::SetPresentMode(int mode) { Log("SetPresentMode", mode); }

int RecordingRenderer::ForcePresent() {
  Log("ForcePresent");
  return 0;
}

void RecordingRenderer::RequestSwapChainRebuild() { Log("RequestSwapChainRebuild"); }

int RecordingRenderer::CleanUp() {
  Log("CleanUp");
  return 0;
}

void RecordingRenderer::ResetInternalState() { Log("ResetInternalState"); }

void* RecordingRenderer::GetPhysicalDevice() {
  Log("GetPhysicalDevice");
  return nullptr;
}

void RecordingRenderer::DestroySurface() { Log("DestroySurface"); }
void RecordingRenderer::SetVSync(int interval) { Log("SetVSync", interval); }

void RecordingRenderer::SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  Log("SetScissor", x, y, width, height);
}

void RecordingRenderer::SetViewport(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  Log("SetViewport", x, y, width, height);
}

void RecordingRenderer::ClearDepthBuffer() { Log("ClearDepthBuffer"); }
void RecordingRenderer::SetAntialiasMode(int mode) { Log("SetAntialiasMode", mode); }

int RecordingRenderer::IsRenderPassActive() {
  Log("IsRenderPassActive");
  // Answers what SetRenderPassActive last stored; DrawVertices does not change it.
  return renderPassActive_;
}

int RecordingRenderer::BindShaderConstants(void*, ZYRShader* shader, cArray<ZYRShaderConstantValue>* constants,
                                           cArray<ZYRShaderConstantValue>* objectConstants,
                                           cSparseArray<cImage>* images, RendererBinding** binding) {
  // The highest used stage sets the size, so with stage 2 as the highest, three entries are
  // recorded.
  const int stages = images ? images->GetHighestUsed() + 1 : 0;
  // Logged before the checks, so refused calls appear in the log too. "no slot" means the caller
  // passed no place for a handle, while "null" means the place was still empty.
  Log("BindShaderConstants", Name(shader), constants ? constants->GetCount() : 0,
      objectConstants ? objectConstants->GetCount() : 0, stages, binding ? NameOf(*binding) : "no slot");
  if (!shader || !binding) return Fail(kRendererNullArgument, "BindShaderConstants: null shader or binding slot");
  if (*binding && !Live(bindings_, *binding, "BindShaderConstants")) return kRendererUnusable;
  // An empty slot gets a new binding and a filled one keeps its handle, so a caller that binds
  // repeatedly through one slot makes a single binding.
  if (!*binding) *binding = Add(bindings_, "binding");
  // Replaces the whole list, so no image of an earlier bind carries over into the next draw.
  current_.images.assign(size_t(stages), nullptr);
  for (int stage = 0; stage < stages; ++stage) current_.images[size_t(stage)] = images->GetItem(uint32_t(stage));
  return 0;
}

int RecordingRenderer::BindShaderConstantUpdates() {
  Log("BindShaderConstantUpdates");
  Error("BindShaderConstantUpdates currently not used");
  return 1;
}

int RecordingRenderer::DeleteShaderConstants(RendererBinding* binding) {
  Log("DeleteShaderConstants", NameOf(binding));
  // Deleting null succeeds and does nothing, but a handle that is no longer live is refused.
  if (!binding) return 0;
  Binding* record = Live(bindings_, binding, "DeleteShaderConstants");
  if (!record) return kRendererUnusable;
  Remove(bindings_, record);
  return 0;
}

int RecordingRenderer::BindPipeline(void*, ZYRShader* shader, const ZYRRenderState* renderState,
                                    const ZYRVertexLayout* layout, RendererPipeline** pipeline) {
  Log("BindPipeline", Name(shader), renderState ? Hex{renderState->flags} : Hex{0}, layout ? layout->stride : 0,
      layout ? layout->primitive : 0, pipeline ? NameOf(*pipeline) : "no slot");
  if (!renderState || !layout || !pipeline)
    return Fail(kRendererNullArgument, "BindPipeline: null render state, vertex layout or pipeline slot");
  if (!shader) return Fail(kRendererUnusable, "BindPipeline: no shader");
  if (*pipeline && !Live(pipelines_, *pipeline, "BindPipeline")) return kRendererUnusable;
  if (!*pipeline) *pipeline = Add(pipelines_, "pipeline");
  // The state is copied, so later changes to the caller's render state or layout do not reach the
  // draws. It stays current until the next successful bind, as the refusals above return before
  // touching it.
  current_.shader = shader;
  current_.renderState = *renderState;
  current_.stride = layout->stride;
  current_.primitive = layout->primitive;
  // Without offsets both ends of the range are null, which leaves the list empty.
  current_.offsets.assign(layout->offsets, layout->offsets ? layout->offsets + layout->attributeCount : nullptr);
  pipelineBound_ = true;
  return 0;
}

int RecordingRenderer::DeletePipeline(RendererPipeline* pipeline) {
  Log("DeletePipeline", NameOf(pipeline));
  if (!pipeline) return 0;
  Pipeline* record = Live(pipelines_, pipeline, "DeletePipeline");
  if (!record) return kRendererUnusable;
  Remove(pipelines_, record);
  return 0;
}

int RecordingRenderer::DrawVertices(void*, RendererVertices* vertices, int32_t count) {
  Log("DrawVertices", NameOf(vertices), count);
  if (!vertices) return kRendererNullArgument;
  const Vertices* record = Live(vertices_, vertices, "DrawVertices");
  if (!record) return kRendererUnusable;
  // The message goes through "%s" so that a percent sign in it is not taken for a format.
  if (!pipelineBound_) return Fail(57, "%s", apperrors[57].message);
  const bool indexed = record->IndexCount() > 0;
  const uint32_t available = indexed ? record->IndexCount() : record->VertexCount();
  // A negative count draws everything. With 4 vertices and 6 indices, -1 draws 6 indices and 7 is
  // refused.
  const uint32_t drawn = count < 0 ? available : uint32_t(count);
  if (drawn > available)
    return Fail(kRendererUnusable, "DrawVertices: %u %s asked for, %u available", drawn,
                indexed ? "indices" : "vertices", available);
  // An indexed draw adds all the object's vertices however few indices it uses, while the polygons
  // follow the number drawn. The 6 indices above add 4 vertices.
  verticesDrawn += indexed ? record->VertexCount() : drawn;
  polygonsDrawn += CountPolygons(current_.primitive, drawn);
  // A copy, so the bound state remains for the next draw. The vertex bytes are copied too, and
  // later updates of the object leave this record as it was.
  RecordedDraw draw = current_;
  draw.vertices = NameOf(vertices);
  draw.target = target_ ? NameOf(static_cast<RendererFrameBuffer*>(target_)) : "screen";
  draw.count = drawn;
  draw.vertexData = record->vertexData;
  draws_.push_back(std::move(draw));
  return 0;
}

namespace {

// A factory takes no arguments, so each identifier needs a function of its own.
Renderer* MakeOpenGL2Recorder() { return new RecordingRenderer(kRendererOpenGL2); }
Renderer* MakeVulkanRecorder() { return new RecordingRenderer(kRendererVulkan); }

}  // namespace

InstalledRecordingRenderer::InstalledRecordingRenderer(int identifier, uint32_t width, uint32_t height) {
  Install({MakeVulkanRecorder, MakeOpenGL2Recorder}, identifier, width, height);
}

InstalledRecordingRenderer::InstalledRecordingRenderer(RendererFactory make, uint32_t width, uint32_t height) {
  // The same factory fills both places, so the recorder comes from make whichever one is chosen.
  Install({make, make}, kRendererOpenGL2, width, height);
}

// The factories are swapped only while the renderer is chosen and then put back, so later choices
// use the previous ones. The cast is unchecked: a factory passed in must make a RecordingRenderer
// or a class derived from it.
void InstalledRecordingRenderer::Install(const RendererFactories& factories, int identifier, uint32_t width,
                                         uint32_t height) {
  const RendererFactories previous = SetRendererFactories(factories);
  ChooseRenderer(identifier == kRendererVulkan ? 1 : 2);
  SetRendererFactories(previous);
  renderer_ = static_cast<RecordingRenderer*>(GetRenderer());
  renderer_->SetupWindow(nullptr, nullptr, width, height);
  renderer_->Setup();
}

InstalledRecordingRenderer::~InstalledRecordingRenderer() {
  ZYRShader::DeleteAll();  // a deleted shader tells the installed renderer, so they go first
  // Goes through renderer_, so it has to come before DeleteRenderer.
  renderer_->CleanUp();
  DeleteRenderer();
}

}  // namespace zyrtest
