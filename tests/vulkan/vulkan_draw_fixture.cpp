/*
 * Carries a drawing test from shader source to pixels that can be compared. SetUp puts the
 * viewport and the shared camera into a known state, and what Load, MakeVertices and MakeImage
 * create is recorded in lists that TearDown empties while the renderer still exists. DrawQuad
 * builds a layout for the shader, binds the pipeline and then the constants, and draws a fresh
 * quad; Screen then copies the window and At picks one pixel from the copy. The functions in
 * namespace zyr at the end answer the renderer's questions about images and the camera, so a
 * cImage that reaches them must really be a StandInImage.
 */
#include "vulkan_draw_fixture.h"

#include <cstddef>

namespace zyrtest {

zyr::CameraShaderConstants standInCamera{};

void FillLayout(zyr::ZYRVertexLayout& layout, const zyr::ZYRShader* shader, uint8_t primitive) {
  layout.attributeCount = uint8_t(shader->m_iNumAttributes);
  // The array has at least one entry even for a shader without attributes, and starts out zeroed.
  layout.offsets = new uint16_t[shader->m_iNumAttributes ? shader->m_iNumAttributes : 1]();
  for (uint32_t i = 0; i < shader->m_iNumAttributes; ++i) {
    switch (shader->m_pAttributes[i].kind) {
      case zyr::ZYRShaderAttribute::kColor: layout.offsets[i] = offsetof(Vertex, r); break;
      case zyr::ZYRShaderAttribute::kUV: layout.offsets[i] = offsetof(Vertex, u); break;
      // A kind other than colour or UV reads the position, at offset 0; colour starts at byte 12
      // and UV at byte 28 of the 36-byte vertex.
      default: layout.offsets[i] = offsetof(Vertex, x); break;
    }
  }
  layout.stride = sizeof(Vertex);
  layout.primitive = primitive;
}

void VulkanDrawTest::SetUp() {
  VulkanRendererTest::SetUp();
  // A skip or a failed ASSERT in the base only returns from the base's SetUp, so it has to be
  // checked again before the renderer is used.
  if (IsSkipped() || HasFatalFailure()) return;
  zyr::ZYRShader::InitGlobals(0, kWidth, kHeight);  // no renderer installed: constants only
  // The camera is a global; without the reset, one test's values would reach the next.
  standInCamera = {};
  renderer->SetViewport(0, 0, kWidth, kHeight);
}

void VulkanDrawTest::TearDown() {
  // The renderer is null when the test was skipped. All of this has to come before the base
  // TearDown, which destroys the renderer.
  if (renderer) {
    for (zyr::ZYRShader* shader : shaders_) {
      // The renderer lets go of the shader first, because it is handed the pointer that the next
      // line frees.
      renderer->DeleteShader(shader);
      delete shader;
    }
    for (zyr::RendererVertices* vertices : vertices_) renderer->DeleteVertices(vertices);
    for (zyr::RendererImage* image : images_) renderer->DeleteImage(image, 1);
  }
  layouts_.clear();
  VulkanRendererTest::TearDown();
}

// Takes over ownership of the shader. Null passes straight through, so a caller can still test for
// a failed load.
zyr::ZYRShader* VulkanDrawTest::Keep(zyr::ZYRShader* shader) {
  if (shader) shaders_.push_back(shader);
  return shader;
}

zyr::ZYRShader* VulkanDrawTest::Load(const char* vertexSource, const char* pixelSource) {
  return Keep(renderer->LoadShader(vertexSource, pixelSource, "test vertex", "test pixel"));
}

zyr::RendererVertices* VulkanDrawTest::MakeVertices(const std::vector<Vertex>& vertices) {
  zyr::RendererVertices* object = nullptr;
  renderer->CreateVertices(sizeof(Vertex), &object);
  renderer->SetVertices(object, vertices.data(), uint32_t(vertices.size()));
  vertices_.push_back(object);
  return object;
}

zyr::RendererImage* VulkanDrawTest::MakeImage(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba,
                                              uint32_t flags) {
  zyr::RendererImage* image = nullptr;
  // Without pixel data the renderer gets null rather than a pointer into an empty vector.
  renderer->CreateImage2D(zyr::kImageFormatRGBA8, width, height, rgba.empty() ? nullptr : rgba.data(), flags,
                          &image);
  images_.push_back(image);
  return image;
}

const zyr::ZYRVertexLayout* VulkanDrawTest::Layout(const zyr::ZYRShader* shader, uint8_t primitive) {
  // A deque does not move its elements when it grows at the end, so pointers handed out earlier
  // stay valid until TearDown clears it.
  zyr::ZYRVertexLayout& layout = layouts_.emplace_back();
  FillLayout(layout, shader, primitive);
  return &layout;
}

int VulkanDrawTest::Bind(zyr::ZYRShader* shader, const zyr::ZYRRenderState& state,
                         const zyr::ZYRVertexLayout* layout, Values* constants, Images* images,
                         zyr::RendererBinding** binding, zyr::RendererPipeline** pipeline) {
  // A non-zero result is a failure and ends the call, leaving the constants unbound.
  if (const int result = renderer->BindPipeline(nullptr, shader, &state, layout, pipeline)) return result;
  return renderer->BindShaderConstants(nullptr, shader, constants, nullptr, images, binding);
}

int VulkanDrawTest::DrawQuad(zyr::ZYRShader* shader, const zyr::ZYRRenderState& state,
                             const std::array<float, 4>& c, Values* constants, Images* images,
                             zyr::RendererBinding** binding) {
  // The corners are in triangle strip order, the default primitive of Layout. With y pointing
  // down, the first two are the top edge, where v is 0.
  const std::vector<Vertex> quad = {{-1, -1, 0, c[0], c[1], c[2], c[3], 0, 0},
                                    {1, -1, 0, c[0], c[1], c[2], c[3], 1, 0},
                                    {-1, 1, 0, c[0], c[1], c[2], c[3], 0, 1},
                                    {1, 1, 0, c[0], c[1], c[2], c[3], 1, 1}};
  if (const int result = Bind(shader, state, Layout(shader), constants, images, binding)) return result;
  return renderer->DrawVertices(nullptr, MakeVertices(quad), -1);
}

std::vector<uint8_t> VulkanDrawTest::Screen() {
  uint8_t* pixels = nullptr;
  renderer->GetDataFromScreen(&pixels, 0, 0, kWidth, kHeight);
  // Four bytes per pixel make 64 * 48 * 4 = 12288 bytes. The renderer's array belongs to the
  // caller and is freed after the copy.
  std::vector<uint8_t> screen(pixels, pixels + kWidth * kHeight * 4);
  delete[] pixels;
  return screen;
}

Rgba VulkanDrawTest::At(const std::vector<uint8_t>& screen, uint32_t x, uint32_t y) {
  // Pixel (1, 2) starts at byte (2 * 64 + 1) * 4 = 516. x must be below kWidth and y below
  // kHeight.
  const uint8_t* pixel = &screen[(size_t(y) * kWidth + x) * 4];
  return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

zyr::ZYRRenderState VulkanDrawTest::Opaque() {
  zyr::ZYRRenderState state;
  // This replaces the whole flags value, so front-CCW is the only flag set; the other members keep
  // their defaults.
  state.flags = zyr::kRenderFrontCCW;
  return state;
}

}  // namespace zyrtest

// This program's images and camera take the place of the engine's.
namespace zyr {

RendererImage* GetImageRendererImage(cImage* image) {
  return image ? reinterpret_cast<zyrtest::StandInImage*>(image)->rendererImage : nullptr;
}

uint32_t GetImageID(cImage* image) { return image ? reinterpret_cast<zyrtest::StandInImage*>(image)->id : 0; }

ZYRShaderConstantValue* GetImageTextureBounds(cImage* image) {
  return image ? &reinterpret_cast<zyrtest::StandInImage*>(image)->bounds : nullptr;
}

// Returns a copy, so a change to standInCamera shows only in later calls.
CameraShaderConstants GetCurrentCameraShaderConstants() { return zyrtest::standInCamera; }

}  // namespace zyr
