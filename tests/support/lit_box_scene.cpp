/*
 * Draws one textured box twice from the same camera, to the screen and into a render image, and
 * returns both pictures with the pixels where two face centres land. The expected pixels come from
 * the camera's own matrices.
 */
#include "support/lit_box_scene.h"

#include "images/cimage.h"
#include "renderer.h"
#include "scene3d/ccamera.h"
#include "scene3d/cobject3d.h"
#include "zyr.h"

namespace zyrtest {

namespace {

// Where a world point lands on the screen, in pixels from the top left.
void ScreenPixel(float x, float y, float z, int& px, int& py) {
  zyr::cCamera* camera = zyr::GetCurrentCamera();
  zyr::ZYRMatrix4 viewProj = *camera->GetViewMatrix();
  viewProj.Mult(*camera->GetProjMatrix());
  zyr::ZYRVector p(x, y, z);
  p.MultProj(viewProj);
  // Rows count from the top, so y is negated unless the renderer has already inverted it.
  const float down = zyr::GetRenderer()->invertY ? p.y : -p.y;
  // Maps -1..1 to 0..128: a point at 0 lands on pixel 64.
  px = int((p.x + 1) / 2 * kLitBoxSize);
  py = int((down + 1) / 2 * kLitBoxSize);
}

void Draw(zyr::cObject3D& box) {
  zyr::ClearScreen();
  zyr::ClearDepthBuffer();
  box.Draw();
}

}  // namespace

LitBoxPixels DrawLitBox() {
  LitBoxPixels pixels;
  zyr::SetClearColor(0, 0, 64);
  const uint32_t texture = zyr::CreateImageColor(200, 100, 50, 255);
  {
    // The inner scope ends the box before the texture it uses is deleted.
    zyr::cObject3D box;
    box.objID = 1;
    box.CreateBox(10, 10, 10);
    box.SetImage(zyr::GetImagePtr(texture), 0);
    // The box has sides of 10 around the origin, which puts its top at y = 5 and its front at z =
    // -5.
    ScreenPixel(0, 5, 0, pixels.topX, pixels.topY);
    ScreenPixel(0, 0, -5, pixels.frontX, pixels.frontY);

    Draw(box);
    uint8_t* screen = nullptr;
    zyr::GetRenderer()->GetDataFromScreen(&screen, 0, 0, kLitBoxSize, kLitBoxSize);
    pixels.screen.assign(screen, screen + kLitBoxSize * kLitBoxSize * 4);
    delete[] screen;

    const uint32_t target = zyr::CreateRenderImage(kLitBoxSize, kLitBoxSize, 0, 0);
    zyr::SetRenderToImage(target, -1);
    Draw(box);
    zyr::SetRenderToScreen();
    uint8_t* data = nullptr;
    const uint32_t size = zyr::GetImagePtr(target)->GetRawData(&data);
    pixels.image.assign(data, data + size);
    delete[] data;
    zyr::DeleteImage(target);
  }
  zyr::DeleteImage(texture);
  return pixels;
}

Rgb PixelAt(const std::vector<uint8_t>& rgba, int x, int y) {
  const size_t at = (size_t(y) * kLitBoxSize + size_t(x)) * 4;
  // No channel can be -1, so a pixel past the end of the data never equals a real colour.
  if (at + 3 >= rgba.size()) return {-1, -1, -1};
  return {rgba[at], rgba[at + 1], rgba[at + 2]};
}

}  // namespace zyrtest
