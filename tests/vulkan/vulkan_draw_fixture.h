// Drawing with the Vulkan renderer: shaders made by the test, vertex objects, layouts fed by
// attribute kind, read-back of the window, and stand-ins for the engine's images and current
// camera. Without a display the engine-wide ortho matrix is the identity: vertices are in clip
// space, where y points down on this renderer.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/csparsearray.h"
#include "rendererinputs.h"
#include "renderstate.h"
#include "shaderconstants.h"
#include "vertexlayout.h"
#include "vulkan_fixture.h"
#include "zyrshader.h"

namespace zyrtest {

// What the renderer reads of an engine image; handed to it as a zyr::cImage.
struct StandInImage {
  zyr::RendererImage* rendererImage = nullptr;
  zyr::ZYRShaderConstantValue bounds;
  uint32_t id = 0;
  zyr::cImage* AsImage() { return reinterpret_cast<zyr::cImage*>(this); }
};
// The current camera as the renderer sees it; all null until a test sets it.
extern zyr::CameraShaderConstants standInCamera;

// Interleaved vertex of the tests: every attribute a test shader may read.
struct Vertex {
  float x, y, z;
  float r, g, b, a;
  float u, v;
};

using Rgba = std::array<uint8_t, 4>;
using Images = zyr::cSparseArray<zyr::cImage>;
using Values = zyr::cArray<zyr::ZYRShaderConstantValue>;

// A layout that feeds each attribute of the shader from the Vertex member of its kind.
void FillLayout(zyr::ZYRVertexLayout& layout, const zyr::ZYRShader* shader, uint8_t primitive);

class VulkanDrawTest : public VulkanRendererTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Shaders, vertex objects and images made here are deleted after the test.
  zyr::ZYRShader* Keep(zyr::ZYRShader* shader);
  zyr::ZYRShader* Load(const char* vertexSource, const char* pixelSource);
  zyr::RendererVertices* MakeVertices(const std::vector<Vertex>& vertices);
  zyr::RendererImage* MakeImage(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba, uint32_t flags);
  const zyr::ZYRVertexLayout* Layout(const zyr::ZYRShader* shader,
                                     uint8_t primitive = zyr::kPrimitiveTriangleStrip);

  // Binds the pipeline and the constants, each with its handle when one is given.
  int Bind(zyr::ZYRShader* shader, const zyr::ZYRRenderState& state, const zyr::ZYRVertexLayout* layout,
           Values* constants = nullptr, Images* images = nullptr, zyr::RendererBinding** binding = nullptr,
           zyr::RendererPipeline** pipeline = nullptr);
  // Binds and draws a quad over the whole viewport, texture coordinates 0..1 from left to right.
  int DrawQuad(zyr::ZYRShader* shader, const zyr::ZYRRenderState& state, const std::array<float, 4>& colour,
               Values* constants = nullptr, Images* images = nullptr, zyr::RendererBinding** binding = nullptr);

  // The window's pixels, rows from the top.
  std::vector<uint8_t> Screen();
  static Rgba At(const std::vector<uint8_t>& screen, uint32_t x, uint32_t y);

  // No depth test, nothing culled, no blending.
  static zyr::ZYRRenderState Opaque();
  const zyr::ZYRRenderState opaque = Opaque();

 private:
  std::vector<zyr::ZYRShader*> shaders_;
  std::vector<zyr::RendererVertices*> vertices_;
  std::vector<zyr::RendererImage*> images_;
  std::deque<zyr::ZYRVertexLayout> layouts_;
};

}  // namespace zyrtest
