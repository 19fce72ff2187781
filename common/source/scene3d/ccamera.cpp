/*
 * Stores a camera's lens and rebuilds its matrices and shader constants only when they are read.
 * The setters clamp their input and raise stale bits in flags if something really changed. A
 * matrix getter clears its own bit and raises those of the constants made from that matrix, so a
 * change travels from setter to matrix to constant. The constructor and destructor keep the linked
 * list that the two static updates walk; it has no lock.
 */
#include "scene3d/ccamera.h"

#include <cmath>

#include "frame/display.h"
#include "tweens/tweeninstance.h"
#include "zyr.h"

namespace zyr {

namespace {

// Turns a projection upside down: the row of y and, for an off-centre orthographic projection,
// its y offset.
void FlipY(ZYRMatrix4& m) {
  // Negating twice restores the matrix, which lets UpdateAllInvertY switch back and forth without
  // a rebuild.
  m.mat[5] = -m.mat[5];
  m.mat[9] = -m.mat[9];
  m.mat[13] = -m.mat[13];
}

}  // namespace

cCamera* cCamera::s_pFirst = nullptr;

cCamera::cCamera() {
  // Without a device size (no window) the provisional aspect stays.
  const DisplayState& display = GetDisplayState();
  if (display.deviceWidth > 0 && display.deviceHeight > 0)
    aspect = float(display.deviceWidth) / float(display.deviceHeight);
  // Keeps the default bounds in the device's shape: with orthoWidth 40, a 1920 by 1080 device
  // gives a top of 22.5.
  top = orthoWidth / aspect;
  bottom = -top;
  next = s_pFirst;
  if (next) next->prev = this;
  s_pFirst = this;
}

cCamera::~cCamera() {
  if (prev) prev->next = next;
  else s_pFirst = next;
  if (next) next->prev = prev;
  // Tweens aimed at this camera must go with it, or they would be left with a pointer to freed
  // memory.
  TweenInstance::DeleteTarget(this);
}

void cCamera::SetFOV(float value) {
  if (value < 0) value = 0;
  if (value > 179) value = 179;
  // Compared after clamping, so asking for 200 twice marks the lens stale only the first time.
  if (value == fov) return;
  fov = value;
  tanHalfFov = Tan(fov / 2);
  flags |= kLensChanged;
}

void cCamera::SetRange(float near, float far) {
  if (near < 0) near = 0;
  if (far < near) far = near;
  if (near == nearRange && far == farRange) return;
  nearRange = near;
  farRange = far;
  flags |= kLensChanged;
}

void cCamera::SetAspectRatio(float value) {
  // NaN fails every comparison below, so it would slip past both clamps and be stored.
  if (std::isnan(value)) return;
  if (value < 0.0001f) value = 0.0001f;
  if (value > 10000) value = 10000;
  if (value == aspect) return;
  aspect = value;
  flags |= kLensChanged;
}

void cCamera::SetOrthoWidth(float width) {
  // A real change also replaces any bounds from SetBounds: width 40 at aspect 2 gives -40..40
  // across and 20..-20 down.
  if (width <= 0 || width == orthoWidth) return;
  orthoWidth = width;
  right = width;
  left = -width;
  top = width / aspect;
  bottom = -top;
  flags |= kLensChanged;
}

void cCamera::SetBounds(float l, float r, float t, float b) {
  left = l;
  right = r;
  top = t;
  bottom = b;
  // A centred projection does not use the bounds. SetOffCenter marks the lens when the mode
  // changes, so bounds stored earlier are picked up then.
  if (flags & kOffCenter) flags |= kLensChanged;
}

void cCamera::SetOffCenter(bool on) {
  if (on == ((flags & kOffCenter) != 0)) return;
  flags ^= kOffCenter;
  flags |= kLensChanged;
}

const ZYRMatrix4* cCamera::GetViewMatrix() {
  if (flags & kViewStale) {
    // The scale is fixed at 1, so a scale on the node does not reach the view.
    view.MakeInverseWorld(GetWorldRotation(), GetWorldPosition(), ZYRVector(1, 1, 1));
    flags = (flags & ~kViewStale) | kViewConstStale | kViewProjConstStale;
  }
  return &view;
}

const ZYRMatrix4* cCamera::GetProjMatrix() {
  if (flags & kProjStale) {
    if (flags & kOffCenter)
      projection.MakeProjOffCenter(fov == 0, left, right, top, bottom, nearRange, farRange);
    else
      projection.MakeCameraProj(fov, aspect, nearRange, farRange, orthoWidth);
    // The flip is applied again after each rebuild, so a lens change while drawing to an image
    // keeps the right y direction.
    if (flags & kInvertY) FlipY(projection);
    flags = (flags & ~kProjStale) | kProjConstStale | kViewProjConstStale;
  }
  return &projection;
}

ZYRShaderConstantValue* cCamera::GetShaderView() {
  if (flags & (kViewStale | kViewConstStale)) {
    viewConst.SetMatrix4(GetViewMatrix()->mat);
    flags &= ~kViewConstStale;
  }
  return &viewConst;
}

ZYRShaderConstantValue* cCamera::GetShaderProj() {
  if (flags & (kProjStale | kProjConstStale)) {
    projConst.SetMatrix4(GetProjMatrix()->mat);
    flags &= ~kProjConstStale;
  }
  return &projConst;
}

ZYRShaderConstantValue* cCamera::GetShaderViewProj() {
  // Both matrices are refreshed before the bit is tested, because their rebuilds are what raise
  // it. Testing first would miss a pending change.
  GetViewMatrix();
  GetProjMatrix();
  if (flags & kViewProjConstStale) {
    // Mult changes its left side, so it works on a copy and the cached view stays intact.
    ZYRMatrix4 viewProj = view;
    viewProj.Mult(projection);
    viewProjConst.SetMatrix4(viewProj.mat);
    flags &= ~kViewProjConstStale;
  }
  return &viewProjConst;
}

ZYRShaderConstantValue* cCamera::GetShaderPos() {
  if (flags & kPosConstStale) {
    const ZYRVector& position = GetWorldPosition();
    posConst.SetVector3(position.x, position.y, position.z);
    flags &= ~kPosConstStale;
  }
  return &posConst;
}

void cCamera::UpdateAllAspectRatios(float value) {
  for (cCamera* camera = s_pFirst; camera; camera = camera->next) camera->SetAspectRatio(value);
}

void cCamera::UpdateAllInvertY(int on) {
  for (cCamera* camera = s_pFirst; camera; camera = camera->next) {
    // FlipY is a toggle, so a camera already in the wanted state must be skipped or it would be
    // turned back.
    if ((on != 0) == ((camera->flags & kInvertY) != 0)) continue;
    // Harmless when the projection is stale: GetProjMatrix then rebuilds it and goes by the new
    // kInvertY.
    FlipY(camera->projection);
    camera->flags ^= kInvertY;
    camera->flags |= kProjConstStale | kViewProjConstStale;
  }
}

}  // namespace zyr
