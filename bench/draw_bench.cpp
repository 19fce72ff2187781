// Draws per second of the OpenGL 2 and the Vulkan renderer, each on its own window (run under
// xvfb-run): many small textured quads each in its own draw, against the same quads in one
// batched draw. Each quad keeps its pipeline and
// constant-binding handles as a sprite does. Each iteration ends once the device has finished
// (glFinish, or a submission waited for), so the driver's rendering is measured too.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/csparsearray.h"
#include "opengl2/opengl2renderer.h"
#include "rendererinputs.h"
#include "renderstate.h"
#include "shaderconstants.h"
#include "vertexlayout.h"
#include "vulkan/zyrvulkan.h"
#include "zyrshader.h"

#include <winapi/winapi.h>

// The benchmark's one image takes the place of the engine's images; there is no camera.
namespace {
struct Image {
  zyr::RendererImage* rendererImage = nullptr;
  zyr::ZYRShaderConstantValue bounds;
};
}  // namespace

namespace zyr {
RendererImage* GetImageRendererImage(cImage* image) { return reinterpret_cast<Image*>(image)->rendererImage; }
uint32_t GetImageID(cImage*) { return 1; }
ZYRShaderConstantValue* GetImageTextureBounds(cImage* image) { return &reinterpret_cast<Image*>(image)->bounds; }
CameraShaderConstants GetCurrentCameraShaderConstants() { return {}; }
}  // namespace zyr

namespace {

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 480;
constexpr uint32_t kQuads = 1000;
constexpr float kQuadSide = 16;

struct Vertex {
  float x, y, z;
  float r, g, b, a;
  float u, v;
};

// Validation would measure the layer rather than the renderer.
void Prepare(zyr::OpenGL2Renderer&) {}
void Prepare(zyr::VulkanRenderer& renderer) { renderer.validation = false; }

// Waits until the device has drawn everything recorded so far.
void Finish(zyr::OpenGL2Renderer&) { glFinish(); }
void Finish(zyr::VulkanRenderer& renderer) { renderer.Flush(); }

template <class RendererType>
struct Scene {
  Scene() {
    setenv("ZYR_MESSAGE_SINK", "stderr", 0);  // a failed shader must not wait for a click
    setenv("ZYR_VULKAN_ALLOW_CPU", "1", 0);   // a machine without a GPU still has a Vulkan device
    winapi::WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = winapi::DefWindowProcW;
    windowClass.lpszClassName = L"ZYRBENCH";
    winapi::RegisterClassExW(&windowClass);
    window = winapi::CreateWindowExW(0, L"ZYRBENCH", L"Draw benchmark", winapi::WS_OVERLAPPEDWINDOW, 0, 0, kWidth,
                                     kHeight, nullptr, nullptr, nullptr, nullptr);
    winapi::ShowWindow(window, winapi::SW_SHOW);
    Prepare(renderer);
    ready = renderer.Init() == 0 && renderer.SetupWindow(nullptr, window, kWidth, kHeight) == 0 &&
            renderer.Setup() == 0;
    if (!ready) return;
    zyr::ZYRShader::InitGlobals(0, kWidth, kHeight);
    shader = renderer.LoadDefaultShaderTexColor();
    MakeImage();
    MakeLayouts();
    MakeQuads();
    renderer.SetViewport(0, 0, kWidth, kHeight);
    renderer.ClearRenderTarget(0, 0, 0, 1);
  }
  ~Scene() {
    if (ready) {
      for (size_t q = 0; q < quads.size(); ++q) {
        renderer.DeletePipeline(pipelines[q]);
        renderer.DeleteShaderConstants(bindings[q]);
        renderer.DeleteVertices(quads[q]);
      }
      renderer.DeletePipeline(batchPipeline);
      renderer.DeleteShaderConstants(batchBinding);
      renderer.DeleteVertices(batch);
      renderer.DeleteImage(image.rendererImage, 1);
      renderer.DeleteShader(shader);
      delete shader;
    }
    renderer.CleanUp();
    winapi::DestroyWindow(window);
  }

  void MakeImage() {
    std::vector<uint8_t> pixels(32 * 32 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7);
    renderer.CreateImage2D(zyr::kImageFormatRGBA8, 32, 32, pixels.data(), 0, &image.rendererImage);
    image.bounds.SetVector4(1, 1, 0, 0);
    images.SetItem(0, reinterpret_cast<zyr::cImage*>(&image));
  }

  void MakeLayouts() {
    for (zyr::ZYRVertexLayout* layout : {&stripLayout, &listLayout}) {
      layout->attributeCount = uint8_t(shader->m_iNumAttributes);
      layout->offsets = new uint16_t[shader->m_iNumAttributes];
      for (uint32_t i = 0; i < shader->m_iNumAttributes; ++i) {
        const uint8_t kind = shader->m_pAttributes[i].kind;
        layout->offsets[i] = kind == zyr::ZYRShaderAttribute::kColor ? offsetof(Vertex, r)
                             : kind == zyr::ZYRShaderAttribute::kUV  ? offsetof(Vertex, u)
                                                                     : 0;
      }
      layout->stride = sizeof(Vertex);
    }
    stripLayout.primitive = zyr::kPrimitiveTriangleStrip;
    listLayout.primitive = zyr::kPrimitiveTriangleList;
    state.flags = zyr::kRenderStateDefaultFlags | zyr::kRenderBlend | zyr::kBlendSrcAlpha |
                  zyr::kBlendOneMinusSrcAlpha << 4;
  }

  // Quads scattered over the window, in clip coordinates; each as its own strip and all in one list.
  void MakeQuads() {
    std::vector<Vertex> all;
    std::vector<uint16_t> indices;
    uint32_t seed = 1;
    for (uint32_t q = 0; q < kQuads; ++q) {
      seed = seed * 1664525u + 1013904223u;
      const float x = float(seed % (kWidth - 16)) / kWidth * 2 - 1;
      const float y = float((seed >> 16) % (kHeight - 16)) / kHeight * 2 - 1;
      const float w = kQuadSide / kWidth * 2, h = kQuadSide / kHeight * 2;
      const Vertex corners[4] = {{x, y, 0, 1, 1, 1, 1, 0, 1}, {x + w, y, 0, 1, 1, 1, 1, 1, 1},
                                 {x, y + h, 0, 1, 1, 1, 1, 0, 0}, {x + w, y + h, 0, 1, 1, 1, 1, 1, 0}};
      zyr::RendererVertices* quad = nullptr;
      renderer.CreateVertices(sizeof(Vertex), &quad);
      renderer.SetVertices(quad, corners, 4);
      quads.push_back(quad);
      pipelines.push_back(nullptr);
      bindings.push_back(nullptr);
      const uint16_t first = uint16_t(all.size());
      all.insert(all.end(), corners, corners + 4);
      for (uint16_t corner : {0, 1, 2, 2, 1, 3}) indices.push_back(uint16_t(first + corner));
    }
    renderer.CreateVertices(sizeof(Vertex), &batch);
    renderer.SetVertices(batch, all.data(), uint32_t(all.size()));
    renderer.SetIndices(batch, indices.data(), uint32_t(indices.size()));
  }

  void Draw(const zyr::ZYRVertexLayout& layout, zyr::RendererVertices* vertices, zyr::RendererPipeline** pipeline,
            zyr::RendererBinding** binding) {
    renderer.BindPipeline(nullptr, shader, &state, &layout, pipeline);
    renderer.BindShaderConstants(nullptr, shader, nullptr, nullptr, &images, binding);
    renderer.DrawVertices(nullptr, vertices, -1);
  }

  winapi::HWND window = nullptr;
  RendererType renderer;
  bool ready = false;
  zyr::ZYRShader* shader = nullptr;
  Image image;
  zyr::cSparseArray<zyr::cImage> images{1};
  zyr::ZYRVertexLayout stripLayout, listLayout;
  zyr::ZYRRenderState state;
  std::vector<zyr::RendererVertices*> quads;
  std::vector<zyr::RendererPipeline*> pipelines;
  std::vector<zyr::RendererBinding*> bindings;
  zyr::RendererVertices* batch = nullptr;
  zyr::RendererPipeline* batchPipeline = nullptr;
  zyr::RendererBinding* batchBinding = nullptr;
};

// One scene per renderer, made on first use and kept for the run: the renderers take turns.
template <class RendererType>
Scene<RendererType>* TheScene(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs an X display (xvfb-run)");
    return nullptr;
  }
  static Scene<RendererType> scene;
  if (!scene.ready) state.SkipWithError("the renderer could not start");
  return scene.ready ? &scene : nullptr;
}

template <class RendererType>
void BM_SeparateQuadDraws(benchmark::State& state) {
  Scene<RendererType>* scene = TheScene<RendererType>(state);
  if (!scene) return;
  for (auto _ : state) {
    for (size_t q = 0; q < scene->quads.size(); ++q)
      scene->Draw(scene->stripLayout, scene->quads[q], &scene->pipelines[q], &scene->bindings[q]);
    Finish(scene->renderer);
  }
  state.counters["draws/s"] = benchmark::Counter(double(kQuads), benchmark::Counter::kIsIterationInvariantRate);
}

template <class RendererType>
void BM_OneBatch(benchmark::State& state) {
  Scene<RendererType>* scene = TheScene<RendererType>(state);
  if (!scene) return;
  for (auto _ : state) {
    scene->Draw(scene->listLayout, scene->batch, &scene->batchPipeline, &scene->batchBinding);
    Finish(scene->renderer);
  }
  state.counters["draws/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["quads/s"] = benchmark::Counter(double(kQuads), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_TEMPLATE(BM_SeparateQuadDraws, zyr::OpenGL2Renderer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_SeparateQuadDraws, zyr::VulkanRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_OneBatch, zyr::OpenGL2Renderer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_OneBatch, zyr::VulkanRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
