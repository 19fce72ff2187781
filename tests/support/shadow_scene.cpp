#include "support/shadow_scene.h"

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
  const float down = zyr::GetRenderer()->invertY ? p.y : -p.y;
  px = int((p.x + 1) / 2 * kLitBoxSize);
  py = int((down + 1) / 2 * kLitBoxSize);
}

Rgb PixelOf(const std::vector<uint8_t>& screen, float x, float y, float z) {
  int px, py;
  ScreenPixel(x, y, z, px, py);
  return PixelAt(screen, px, py);
}

}  // namespace

ShadowPixels DrawShadowScene(int shadowMode) {
  ShadowPixels pixels;
  zyr::SetClearColor(0, 0, 64);
  zyr::SetSunDirection(0.1f, -1, 0.1f);
  zyr::SetShadowMappingMode(shadowMode);
  // Shadows up to 60 units: a single map over the camera's whole range would give the box only
  // a few texels, and the two renderers round so coarse an edge apart.
  zyr::SetShadowRange(60);
  const uint32_t texture = zyr::CreateImageColor(160, 160, 160, 255);
  const uint32_t plane = zyr::CreateObjectPlane(200, 200);
  zyr::SetObjectRotation(plane, 90, 0, 0);
  const uint32_t box = zyr::CreateObjectBox(6, 6, 6);
  zyr::SetObjectPosition(box, 0, 6, 0);
  // The box casts but does not receive: its sides lie almost along the sun, where each driver's
  // depth rounding shadows them a little differently.
  zyr::cObject3D* boxObject = zyr::GetObjectPtr(box);
  boxObject->flags = (boxObject->flags | zyr::cObject3D::kCastsShadows) & ~zyr::cObject3D::kReceivesShadows;
  for (uint32_t object : {plane, box}) zyr::GetObjectPtr(object)->SetImage(zyr::GetImagePtr(texture), 0);

  zyr::RenderShadowMap();
  zyr::ClearScreen();
  zyr::ClearDepthBuffer();
  zyr::Render3D();
  uint8_t* screen = nullptr;
  zyr::GetRenderer()->GetDataFromScreen(&screen, 0, 0, kLitBoxSize, kLitBoxSize);
  pixels.screen.assign(screen, screen + kLitBoxSize * kLitBoxSize * 4);
  delete[] screen;
  // The shadow's centre lies where the sun's ray through the box's centre meets the plane; the
  // open point lies between the camera and the box, where neither box nor shadow covers it.
  pixels.underBox = PixelOf(pixels.screen, 0.6f, 0, 0.6f);
  pixels.openPlane = PixelOf(pixels.screen, 0, 0, -9);

  zyr::DeleteObject(box);
  zyr::DeleteObject(plane);
  zyr::DeleteImage(texture);
  zyr::SetShadowMappingMode(0);
  zyr::SetShadowRange(-1);
  return pixels;
}

}  // namespace zyrtest
