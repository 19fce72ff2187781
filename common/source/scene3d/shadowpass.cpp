// The shadow pass: renders the sun's depth maps around the current camera's view, up to the
// shadow range, and publishes the light matrices the lighting shaders read. One orthographic map
// (mode 1), one perspective-warped map (mode 2) or four cascades (mode 3). The map window grows
// and shrinks in steps of 30 % and its origin sits on whole texels, so a still or slowly moving
// camera does not make the shadow edges crawl.
#include <algorithm>
#include <cmath>

#include "core/platformhooks.h"
#include "core/zyrmatrix.h"
#include "images/cframebuffer.h"
#include "images/cimage.h"
#include "renderer.h"
#include "scene3d/ccamera.h"
#include "scene3d/cobjectmgr.h"
#include "scene3d/cpointlight.h"
#include "scene3d/shadowsettings.h"
#include "shaderconstants.h"
#include "zyr.h"

namespace zyr {
namespace {

constexpr float kBig = 100000000.0f;

struct Bounds {
  float minX = kBig, maxX = -kBig, minY = kBig, maxY = -kBig, minZ = kBig, maxZ = -kBig;

  void Add(const ZYRVector& p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
  }
};

// The eight corners of the camera's view between the distances, taken through the light view.
Bounds SliceBounds(cCamera& camera, float nearD, float farD, const ZYRMatrix4& view, bool divideByW) {
  ZYRVector corners[8];
  camera.GetFrustumCorners(nearD, corners);
  camera.GetFrustumCorners(farD, corners + 4);
  Bounds bounds;
  for (ZYRVector& corner : corners) {
    if (divideByW) corner.MultProj(view);
    else corner.Mult(view);
    bounds.Add(corner);
  }
  return bounds;
}

cImage* MakeDepthImage() {
  auto* image = new cImage;
  image->CreateBlankImage(uint32_t(shadowSettings.mapWidth), uint32_t(shadowSettings.mapHeight), kImageDepth, false);
  image->SetMagFilter(1);
  image->SetMinFilter(1);
  return image;
}

// The depth-only frame buffer of the map: one drawing into the image already, else a new one
// marked for the renderer. The image stays the shadow settings'.
cFrameBuffer* FindOrMakeFrameBuffer(cImage* image) {
  if (cFrameBuffer* existing = cFrameBuffer::Find(nullptr, image, false)) return existing;
  auto* frameBuffer = new cFrameBuffer(nullptr, true, image, true, false);
  frameBuffer->MarkAsShadowMap();
  return frameBuffer;
}

class ShadowPass {
 public:
  ShadowPass(Renderer& renderer, cCamera& camera) : renderer(renderer), camera(camera), s(shadowSettings) {}

  void Run();

 private:
  void BindAndClear(cFrameBuffer* frameBuffer);
  void SetLightView(const ZYRVector& position);
  // Fits one orthographic map to the view from N to farD, draws the casters and returns the
  // map's world-to-map matrix.
  ZYRMatrix4 FitAndDrawOrtho(float farD, bool cascade);
  ZYRMatrix4 FitAndDrawWarped();
  // The casters once per depth window: one window on renderers that clamp depth, else a thin
  // front window for casters between the light and the map, then the map's own window.
  void DrawCasters(const ZYRMatrix4& window, const ZYRMatrix4& front);
  void Draw(const ZYRMatrix4& projection);
  ZYRMatrix4 Ortho(float left, float right, float top, float bottom, float near, float far) const;

  Renderer& renderer;
  cCamera& camera;
  ShadowSettings& s;
  ZYRVector sun;
  ZYRVector forward{0, 0, 1};
  float k = 0;     // forward . sun
  float N = 0;     // near range
  float E = 0;     // how far shadows reach
  ZYRVector centre;
  ZYRQuaternion lightRotation;
  ZYRMatrix4 view;   // world to light space
  ZYRMatrix4 drawn;  // world to map of the last draw
};

void ShadowPass::Run() {
  for (int i = 0; i < (s.mode == 3 ? 4 : 1); ++i)
    if (!s.depthImages[i]) s.depthImages[i] = MakeDepthImage();
  if (!s.frameBuffers[0]) s.frameBuffers[0] = FindOrMakeFrameBuffer(s.depthImages[0]);

  cFrameBuffer* previous = cFrameBuffer::GetBound();
  if (!previous && renderer.IsRenderPassActive()) {
    Error("RenderShadowMap() must be called before drawing anything to the screen");
    return;
  }
  const bool cascades = s.mode == 3;
  cFrameBuffer::Bind(s.frameBuffers[0]);
  if (cascades) {
    for (int i = 1; i < 4; ++i)
      if (!s.frameBuffers[i]) s.frameBuffers[i] = FindOrMakeFrameBuffer(s.depthImages[i]);
    renderer.BeginShadowMapCascade(s.frameBuffers[0]->GetRendererFrameBuffer(),
                                   s.frameBuffers[1]->GetRendererFrameBuffer(),
                                   s.frameBuffers[2]->GetRendererFrameBuffer(),
                                   s.frameBuffers[3]->GetRendererFrameBuffer());
  } else {
    renderer.BeginShadowMap(s.frameBuffers[0]->GetRendererFrameBuffer());
  }
  renderer.SetViewport(0, 0, uint16_t(s.mapWidth), uint16_t(s.mapHeight));
  renderer.ClearRenderTarget(0, 0, 0, 0);
  s.renderState.flags |= kRenderOwnScissor;

  sun = sunLight.direction;
  const ZYRQuaternion& rotation = camera.GetWorldRotation();
  forward.Mult(rotation);
  k = forward.x * sun.x + forward.y * sun.y + forward.z * sun.z;
  const int mode = s.mode == 2 && std::fabs(k) > 0.9f ? 1 : s.mode;
  N = camera.GetNearRange();
  const float F = camera.GetFarRange();
  E = s.range > 0 && s.range < F ? s.range : F;
  ZYRVector offset(0, 0, (E + N) / 2);
  offset.Mult(rotation);
  const ZYRVector& position = camera.GetWorldPosition();
  centre = ZYRVector(position.x + offset.x, position.y + offset.y, position.z + offset.z);

  if (mode == 2) {
    FitAndDrawWarped();
  } else {
    lightRotation.LookAtSnapped(sun.x, sun.y, sun.z, 0, s.lightStep);
    SetLightView(centre);
    if (mode == 1) {
      FitAndDrawOrtho(E, false);
    } else {
      const float depth = E - N;
      const float ends[4] = {E, N + depth * s.cascade[2], N + depth * s.cascade[1], N + depth * s.cascade[0]};
      ZYRShaderConstantValue* constants[4] = {&engineConstants.shadowProj, &engineConstants.shadow2Proj,
                                              &engineConstants.shadow3Proj, &engineConstants.shadow4Proj};
      ZYRMatrix4 matrices[4];
      for (int i = 0; i < 4; ++i) {
        if (i > 0) BindAndClear(s.frameBuffers[i]);
        matrices[i] = FitAndDrawOrtho(ends[i], true);
      }
      for (int i = 0; i < 4; ++i) constants[i]->SetMatrix4(matrices[i].mat);
      engineConstants.shadowParams2.SetVector4(ends[0], ends[1], ends[2], ends[3]);
    }
  }

  cFrameBuffer::Bind(previous);
  if (cascades)
    renderer.EndShadowMapCascade(s.frameBuffers[0]->GetRendererFrameBuffer(),
                                 s.frameBuffers[1]->GetRendererFrameBuffer(),
                                 s.frameBuffers[2]->GetRendererFrameBuffer(),
                                 s.frameBuffers[3]->GetRendererFrameBuffer());
  else
    renderer.EndShadowMap(s.frameBuffers[0]->GetRendererFrameBuffer());
  if (previous)
    renderer.SetViewport(0, 0, uint16_t(previous->GetWidth()), uint16_t(previous->GetHeight()));
  else
    renderer.SetViewport(0, 0, uint16_t(GetDeviceWidth()), uint16_t(GetDeviceHeight()));
  s.polygonsDrawn = renderer.polygonsDrawn;
}

void ShadowPass::BindAndClear(cFrameBuffer* frameBuffer) {
  cFrameBuffer::Bind(frameBuffer);
  renderer.SetViewport(0, 0, uint16_t(s.mapWidth), uint16_t(s.mapHeight));
  renderer.ClearRenderTarget(0, 0, 0, 0);
}

void ShadowPass::SetLightView(const ZYRVector& position) {
  centre = position;
  view.MakeInverseWorld(lightRotation, centre, ZYRVector(1, 1, 1));
}

ZYRMatrix4 ShadowPass::FitAndDrawOrtho(float farD, bool cascade) {
  const Bounds b = SliceBounds(camera, N, farD, view, false);
  static const float kLogStep = std::log(1.3f);
  const float W = std::pow(1.3f, std::ceil(std::log(b.maxX - b.minX) / kLogStep));
  const float H = std::pow(1.3f, std::ceil(std::log(b.maxY - b.minY) / kLogStep));
  const float tx = W / float(s.mapWidth), ty = H / float(s.mapHeight);

  // The light's place on whole texels of its own plane.
  ZYRVector snapped = centre;
  snapped.Mult(Conjugate(lightRotation));
  snapped.x = std::nearbyint(snapped.x / tx) * tx;
  snapped.y = std::nearbyint(snapped.y / ty) * ty;
  snapped.Mult(lightRotation);
  SetLightView(snapped);

  const float cx = std::nearbyint((b.minX + b.maxX) / 2 / tx) * tx;
  const float cy = std::nearbyint((b.minY + b.maxY) / 2 / ty) * ty;
  const float left = cx - W / 2, right = cx + W / 2, top = cy - H / 2, bottom = cy + H / 2;
  const float depth = b.maxZ - b.minZ;
  const ZYRMatrix4 window = Ortho(left, right, top, bottom, b.minZ - depth / (cascade ? 5.0f : 10.0f), b.maxZ);
  const ZYRMatrix4 clamped = Ortho(left, right, top, bottom, b.minZ - depth / 10, b.maxZ);
  const ZYRMatrix4 front = Ortho(left, right, top, bottom, b.minZ - 100000, b.minZ);
  DrawCasters(renderer.supportsDepthClamp ? clamped : window, front);
  return drawn;
}

ZYRMatrix4 ShadowPass::FitAndDrawWarped() {
  // Light axes: the sun direction and two axes across it, one of them in the plane of the sun and
  // the view direction when they are apart.
  auto cross = [](const ZYRVector& a, const ZYRVector& b) {
    return ZYRVector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  };
  ZYRVector P = cross(sun, forward), A;
  if (P.x * P.x + P.y * P.y + P.z * P.z > 0.00001f) {
    P.Normalize();
    A = cross(sun, P);
    A.Normalize();
  } else {
    P = ZYRVector(0, 1, 0);
    A = cross(sun, P);
    A.Normalize();
    P = cross(A, sun);
    P.Normalize();
  }
  ZYRMatrix3 axes;
  axes.MakeFromAxes(A, P, sun);
  view.MakeInverseWorld(axes, centre, ZYRVector(1, 1, 1));

  const Bounds first = SliceBounds(camera, N, E, view, false);
  const float sine = std::sqrt(1 - k * k), d = first.maxX - first.minX;
  const float n = (std::sqrt((d * sine + 1 / sine) * (1 / sine)) + 1 / sine) / sine;
  view.mat[12] -= first.maxX + n;
  const float Nn = -n, Ff = -(d + n);
  ZYRMatrix4 warp;
  warp.mat[0] = (Ff + Nn) / (Ff - Nn);
  warp.mat[3] = -1;
  warp.mat[12] = -2 * Ff * Nn / (Ff - Nn);
  warp.mat[15] = 0;
  view.Mult(warp);

  const Bounds b = SliceBounds(camera, N, E, view, true);
  const ZYRMatrix4 clamped = Ortho(b.minX, b.maxX, b.minY, b.maxY, 2 * b.minZ, b.maxZ);
  const ZYRMatrix4 window = Ortho(b.minX, b.maxX, b.minY, b.maxY, 2.1f * b.minZ, b.maxZ);
  const ZYRMatrix4 front = Ortho(b.minX, b.maxX, b.minY, b.maxY, b.minZ * 100000, 2 * b.minZ);
  DrawCasters(renderer.supportsDepthClamp ? clamped : window, front);
  return drawn;
}

void ShadowPass::DrawCasters(const ZYRMatrix4& window, const ZYRMatrix4& front) {
  ZYRRenderState& state = s.renderState;
  if (renderer.supportsDepthClamp) {
    state.flags |= kRenderDepthClamp;
    return Draw(window);
  }
  state.flags |= kRenderDepthRange;
  state.depthMin = 0, state.depthMax = 0.01f;
  Draw(front);
  state.flags &= ~kRenderDepthRange;
  state.depthMax = 1;
  Draw(window);
}

void ShadowPass::Draw(const ZYRMatrix4& projection) {
  ZYRMatrix4 lightToMap = view;
  lightToMap.Mult(projection);
  engineConstants.shadowProj.SetMatrix4(lightToMap.mat);
  objectMgr.DrawShadowCasters();
  drawn = lightToMap;
}

// Image targets stored upside down take the window upside down too.
ZYRMatrix4 ShadowPass::Ortho(float left, float right, float top, float bottom, float near, float far) const {
  ZYRMatrix4 m;
  if (renderer.flipYForImages) std::swap(top, bottom);
  m.MakeOrtho(left, right, top, bottom, near, far);
  return m;
}

}  // namespace

void RenderShadowMap() {
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  PlatformPrepare3D();
  renderer->verticesDrawn = 0;
  renderer->polygonsDrawn = 0;
  cCamera* camera = GetCurrentCamera();
  if (shadowSettings.mode == 0 || !sunLight.active || !camera) return;
  ShadowPass(*renderer, *camera).Run();
}

}  // namespace zyr
