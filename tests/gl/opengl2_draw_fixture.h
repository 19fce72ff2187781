// Drawing with the OpenGL 2 renderer: shaders made by the test, vertex objects, layouts fed by
// attribute kind, read-back of the window, a counter of every OpenGL call the renderer makes,
// and stand-ins for the engine's images and current camera.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "gl_fixture.h"
#include "opengl2/opengl2_shaders.h"
#include "rendererinputs.h"
#include "renderstate.h"
#include "shaderconstants.h"
#include "vertexlayout.h"

namespace zyrtest {

// A pixel shader that paints everything white.
inline const char* const kWhitePixel = "void main() { gl_FragColor = vec4(1.0); }\n";

// What the renderer reads of an engine image; handed to it as a zyr::cImage.
struct StandInImage {
  zyr::RendererImage* rendererImage = nullptr;
  zyr::ZYRShaderConstantValue bounds;
  uint32_t id = 0;
  zyr::cImage* AsImage() { return reinterpret_cast<zyr::cImage*>(this); }
};
// The current camera as the renderer sees it; all null until a test sets it.
extern zyr::CameraShaderConstants standInCamera;

// Every OpenGL call of the renderer: those it makes through its function table once the table
// is counted, and the OpenGL 1.1 state, texture and draw calls it links directly.
struct GLCalls {
  static uint64_t total;
  static uint64_t Matrix4Uploads();
  // Routes the table's functions through the counter; once per renderer.
  static void Count(zyr::OpenGL2Functions& gl);
};

// Interleaved vertex of the tests: every attribute a test shader may read.
struct Vertex {
  float x, y, z;
  float r, g, b, a;
  float u, v;
};

using Rgba = std::array<uint8_t, 4>;

class DrawTest : public GLRendererTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Shaders, vertex objects and images made here are deleted after the test.
  zyr::ZYRShader* Keep(zyr::ZYRShader* shader);
  zyr::ZYRShader* Load(const char* vertexSource, const char* pixelSource);
  zyr::RendererVertices* MakeVertices(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices = {});
  zyr::RendererImage* MakeImage(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba, uint32_t flags);
  // A layout that feeds each attribute of the shader from the Vertex member of its kind.
  const zyr::ZYRVertexLayout* Layout(const zyr::ZYRShader* shader, uint8_t primitive = zyr::kPrimitiveTriangleList);

  int Bind(zyr::ZYRShader* shader, const zyr::ZYRRenderState& state, const zyr::ZYRVertexLayout* layout,
           zyr::cArray<zyr::ZYRShaderConstantValue>* constants = nullptr,
           zyr::cArray<zyr::ZYRShaderConstantValue>* objectConstants = nullptr,
           zyr::cSparseArray<zyr::cImage>* images = nullptr);
  // Binds and draws every vertex.
  int Draw(zyr::ZYRShader* shader, const zyr::ZYRRenderState& state, zyr::RendererVertices* vertices,
           uint8_t primitive = zyr::kPrimitiveTriangleList, zyr::cSparseArray<zyr::cImage>* images = nullptr);

  // The window's pixels, rows from the top.
  std::vector<uint8_t> Screen();
  static Rgba At(const std::vector<uint8_t>& screen, uint32_t x, uint32_t y);

  // The uniform's floats as the program holds them.
  std::vector<float> UniformFloats(const zyr::ZYRShader* shader, const char* name, uint32_t count);

  // A quad over the whole viewport as a strip, with texture coordinates 0..1 from left to right.
  static std::vector<Vertex> Quad(float z, const std::array<float, 4>& colour);

 private:
  std::vector<zyr::ZYRShader*> shaders_;
  std::vector<zyr::RendererVertices*> vertices_;
  std::vector<zyr::RendererImage*> images_;
  std::deque<zyr::ZYRVertexLayout> layouts_;
};

}  // namespace zyrtest
