/*
 * Draws a fixed set of quads, lines and a box through the installed renderer and returns the
 * pixels, so that two renderers can be compared on the same calls. DrawAgreementScene first fills
 * a small render target, then draws to the screen, where one quad samples that target, and reads
 * the screen back last. Scene keeps the handles its quads create and deletes them when it goes out
 * of scope, so the renderer must outlive it. The default shaders must exist before a Scene is
 * made, as its vertex layouts are built from them.
 */
#include "agreement_scene.h"

#include <array>

#include "frame/display.h"
#include "linebatch.h"
#include "vulkan_draw_fixture.h"
#include "zyr.h"

namespace zyrtest {

namespace {

using zyr::ZYRRenderState;

// A rectangle in virtual units with texture coordinates 0..1, v downwards, at depth z.
std::vector<Vertex> Rect(float x1, float y1, float x2, float y2, float z, const std::array<float, 4>& c) {
  return {{x1, y1, z, c[0], c[1], c[2], c[3], 0, 0},
          {x2, y1, z, c[0], c[1], c[2], c[3], 1, 0},
          {x1, y2, z, c[0], c[1], c[2], c[3], 0, 1},
          {x2, y2, z, c[0], c[1], c[2], c[3], 1, 1}};
}

class Scene {
 public:
  explicit Scene(zyr::Renderer& renderer) : r_(renderer) {
    FillLayout(colorLayout_, zyr::ZYRShader::g_pDefaultColor, zyr::kPrimitiveTriangleStrip);
    FillLayout(textureLayout_, zyr::ZYRShader::g_pDefaultTexColor, zyr::kPrimitiveTriangleStrip);
  }
  ~Scene() {
    // Bindings go before the images they refer to, and the frame buffer before target, the image
    // it renders into.
    for (zyr::RendererBinding* binding : bindings_) r_.DeleteShaderConstants(binding);
    for (zyr::RendererPipeline* pipeline : pipelines_) r_.DeletePipeline(pipeline);
    for (zyr::RendererVertices* vertices : vertices_) r_.DeleteVertices(vertices);
    if (frameBuffer) r_.DeleteFrameBuffer(frameBuffer);
    for (StandInImage* image : {&checker, &checkerLinear, &target})
      if (image->rendererImage) r_.DeleteImage(image->rendererImage, 1);
  }

  void Quad(const std::vector<Vertex>& corners, const ZYRRenderState& state, StandInImage* image = nullptr) {
    zyr::ZYRShader* shader = image ? zyr::ZYRShader::g_pDefaultTexColor : zyr::ZYRShader::g_pDefaultColor;
    zyr::RendererVertices* vertices = nullptr;
    r_.CreateVertices(sizeof(Vertex), &vertices);
    r_.SetVertices(vertices, corners.data(), uint32_t(corners.size()));
    vertices_.push_back(vertices);
    Images images(1);
    if (image) images.SetItem(0, image->AsImage());
    // Each quad gets null slots of its own for the renderer to fill, so quads share no slot. The
    // address from back() holds only until the next push_back, so both binds must finish with it
    // inside this call.
    pipelines_.push_back(nullptr);
    bindings_.push_back(nullptr);
    r_.BindPipeline(nullptr, shader, &state, image ? &textureLayout_ : &colorLayout_, &pipelines_.back());
    r_.BindShaderConstants(nullptr, shader, nullptr, nullptr, &images, &bindings_.back());
    r_.DrawVertices(nullptr, vertices, -1);
  }

  zyr::RendererImage* Image(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba, uint32_t flags) {
    zyr::RendererImage* image = nullptr;
    r_.CreateImage2D(zyr::kImageFormatRGBA8, width, height, rgba.empty() ? nullptr : rgba.data(), flags, &image);
    return image;
  }

  StandInImage checker, checkerLinear, target;
  zyr::RendererFrameBuffer* frameBuffer = nullptr;

 private:
  zyr::Renderer& r_;
  zyr::ZYRVertexLayout colorLayout_, textureLayout_;
  std::vector<zyr::RendererVertices*> vertices_;
  std::vector<zyr::RendererPipeline*> pipelines_;
  std::vector<zyr::RendererBinding*> bindings_;
};

ZYRRenderState State(uint32_t flags) {
  ZYRRenderState state;
  state.flags = flags;
  return state;
}

}  // namespace

std::vector<uint8_t> DrawAgreementScene() {
  zyr::Renderer& renderer = *zyr::GetRenderer();
  constexpr uint32_t kNearest = zyr::kImageNearestMin | zyr::kImageNearestMag;
  constexpr uint32_t kRenderTarget = 0x4;
  const ZYRRenderState plain = State(zyr::kRenderFrontCCW);
  const ZYRRenderState depthTested = State(zyr::kRenderStateDefaultFlags & ~zyr::kRenderCullMask);
  // The destination factor sits four bits above the source factor, and the shift binds tighter
  // than the or. Red at alpha 0.5 over the blue quad gives about half red and half blue.
  const ZYRRenderState blended =
      State(zyr::kRenderFrontCCW | zyr::kRenderBlend | zyr::kBlendSrcAlpha | zyr::kBlendOneMinusSrcAlpha << 4);
  Scene scene(renderer);
  // Top row red and green, bottom row blue and white.
  const std::vector<uint8_t> checker = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  scene.checker.rendererImage = scene.Image(2, 2, checker, kNearest);
  scene.checkerLinear.rendererImage = scene.Image(2, 2, checker, 0);
  scene.target.rendererImage = scene.Image(32, 24, {}, kRenderTarget | kNearest);
  for (StandInImage* image : {&scene.checker, &scene.checkerLinear, &scene.target}) image->bounds.SetVector4(1, 1, 0, 0);
  renderer.CreateFrameBuffer(scene.target.rendererImage, nullptr, 0, &scene.frameBuffer);

  // The render target first: blue with a yellow top half and a red square.
  renderer.BindFrameBuffer(nullptr, scene.frameBuffer);
  zyr::SetDisplayRenderTarget(32, 24);
  zyr::RecalculateDisplay();
  renderer.ClearRenderTarget(0, 0, 1, 1);
  // The display still spans 64 x 48 virtual units, now over 32 x 24 pixels, so two units make a
  // pixel: this covers rows 0 to 11, and the red square covers 8 x 8 pixels from (20, 14).
  scene.Quad(Rect(0, 0, 64, 24, 0.5f, {1, 1, 0, 1}), plain);
  scene.Quad(Rect(40, 28, 56, 44, 0.5f, {1, 0, 0, 1}), plain);
  renderer.BindFrameBuffer(nullptr, nullptr);
  zyr::SetDisplayRenderTargetScreen();
  zyr::RecalculateDisplay();

  renderer.ClearRenderTarget(0.2f, 0.2f, 0.2f, 1);
  renderer.ClearDepthBuffer();
  scene.Quad(Rect(0, 0, 16, 16, 0.5f, {1, 1, 1, 1}), plain, &scene.checker);
  scene.Quad(Rect(16, 0, 32, 16, 0.5f, {1, 1, 1, 1}), plain, &scene.checkerLinear);
  scene.Quad(Rect(32, 0, 48, 16, 0.5f, {0, 0, 1, 1}), plain);
  scene.Quad(Rect(32, 0, 48, 16, 0.5f, {1, 0, 0, 0.5f}), blended);
  scene.Quad(Rect(48, 0, 64, 16, 0.25f, {0, 1, 0, 1}), depthTested);
  // Lies inside the green quad but deeper, 0.75 against 0.25, so the depth test must reject it and
  // leave the area green.
  scene.Quad(Rect(52, 4, 60, 12, 0.75f, {1, 0, 0, 1}), depthTested);
  scene.Quad(Rect(0, 24, 32, 48, 0.5f, {1, 1, 1, 1}), plain, &scene.target);
  zyr::DrawLine(34, 20, 62, 20, 255, 255, 255);
  zyr::DrawLine(40, 24, 40, 46, 0, 255, 255);
  zyr::DrawBox(44, 26, 60, 44, zyr::MakeColor(255, 0, 255), zyr::MakeColor(255, 0, 255), zyr::MakeColor(255, 0, 255),
               zyr::MakeColor(255, 0, 255), 0);
  // The lines and the box are batched, so they have to be flushed here, before the read-back.
  zyr::DrawAllLines();

  uint8_t* pixels = nullptr;
  renderer.GetDataFromScreen(&pixels, 0, 0, kSceneWidth, kSceneHeight);
  // The renderer allocates the pixels and the caller frees them, so they are copied first: 64 * 48
  // * 4 is 12288 bytes.
  std::vector<uint8_t> screen(pixels, pixels + kSceneWidth * kSceneHeight * 4);
  delete[] pixels;
  return screen;
}

}  // namespace zyrtest
