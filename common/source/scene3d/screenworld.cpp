// Conversions between the screen, in virtual units, and the 3D world. The projection is the
// current camera's; the camera's place is camera 1's (the two are one camera unless the program
// chose another current camera).
#include "core/registries.h"
#include "core/zyrmatrix.h"
#include "frame/display.h"
#include "renderer.h"
#include "scene3d/ccamera.h"
#include "zyr.h"

namespace zyr {
namespace {

// How many times y was flipped between the camera's matrix and the screen: odd negates y.
bool FlipsY(const cCamera& camera) {
  const Renderer* renderer = GetRenderer();
  const bool imageFlip = (camera.GetFlags() & cCamera::kInvertY) != 0;
  const bool rendererFlip = renderer && renderer->invertY;
  return imageFlip != rendererFlip;
}

// The point's clip position through camera 1's place and the current camera's projection.
bool ProjectToClip(float x, float y, float z, ZYRVector4& clip, cCamera*& current) {
  current = GetCurrentCamera();
  cCamera* placed = cameraRegistry.GetItem(1);
  if (!current || !placed) return false;
  const ZYRVector& position = placed->GetWorldPosition();
  ZYRVector v(x - position.x, y - position.y, z - position.z);
  v.Mult(Conjugate(placed->GetWorldRotation()));
  clip = ZYRVector4(v.x, v.y, v.z, 1);
  clip.Mult(*current->GetProjMatrix());
  return true;
}

// The world vector under the screen point; false without a camera.
bool ScreenToWorld(float x, float y, ZYRVector& out) {
  cCamera* current = GetCurrentCamera();
  cCamera* placed = cameraRegistry.GetItem(1);
  if (!current || !placed) return false;
  const DisplayState& d = GetDisplayState();
  const float bx = d.borderVirtualX, by = d.borderVirtualY;
  const float nx = 2 * (x + bx) / (float(d.virtualWidth) + 2 * bx) - 1;
  const float ny = 1 - 2 * (y + by) / (float(d.virtualHeight) + 2 * by);
  const float* p = current->GetProjMatrix()->mat;
  const bool perspective = current->GetFOV() != 0;
  if (perspective)
    out = ZYRVector((nx - p[8]) / p[0], (ny - p[9]) / p[5], 1);
  else
    out = ZYRVector((nx - p[12]) / p[0], (ny - p[13]) / p[5], 0);
  if (FlipsY(*current)) out.y = -out.y;
  out.Mult(placed->GetWorldRotation());
  if (perspective) out.Normalize();
  return true;
}

}  // namespace

float GetScreenXFrom3D(float x, float y, float z) {
  ZYRVector4 clip;
  cCamera* current;
  if (!ProjectToClip(x, y, z, clip, current)) return 0;
  const DisplayState& d = GetDisplayState();
  const float bx = d.borderVirtualX;
  return (clip.x / clip.w + 1) * 0.5f * (float(d.virtualWidth) + 2 * bx) - bx;
}

float GetScreenYFrom3D(float x, float y, float z) {
  ZYRVector4 clip;
  cCamera* current;
  if (!ProjectToClip(x, y, z, clip, current)) return 0;
  if (FlipsY(*current)) clip.y = -clip.y;
  const DisplayState& d = GetDisplayState();
  const float by = d.borderVirtualY;
  return (1 - (clip.y / clip.w + 1) * 0.5f) * (float(d.virtualHeight) + 2 * by) - by;
}

float Get3DVectorXFromScreen(float x, float y) {
  ZYRVector v;
  return ScreenToWorld(x, y, v) ? v.x : 0.0f;
}
float Get3DVectorYFromScreen(float x, float y) {
  ZYRVector v;
  return ScreenToWorld(x, y, v) ? v.y : 0.0f;
}
float Get3DVectorZFromScreen(float x, float y) {
  ZYRVector v;
  return ScreenToWorld(x, y, v) ? v.z : 0.0f;
}

}  // namespace zyr
