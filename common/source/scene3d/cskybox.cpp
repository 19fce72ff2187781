/*
 * Draws the sky as an inside-out sphere that is moved to the current camera and resized to its far
 * range on each draw. The setters store a value and push it to the shader constants at once, so
 * Draw itself only sends the scale. Two shaders exist, with and without the sun, and the sun flag
 * decides which one the sphere uses and whether it is turned towards the sun. The sun texture is
 * static and shared, created by the first constructor and released by DeleteAll.
 */
#include "scene3d/cskybox.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/zyrquaternion.h"
#include "images/cimage.h"
#include "renderer.h"
#include "scene3d/ccamera.h"
#include "scene3d/cobject3d.h"
#include "scene3d/cobjectmgr.h"
#include "scene3d/sundirection.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

cImage* cSkyBox::s_pSunTexture = nullptr;

void cSkyBox::MakeSunPixels(uint8_t* pixels) {
  for (uint32_t row = 0; row < kSunTextureSize; ++row) {
    for (uint32_t column = 0; column < kSunTextureSize; ++column) {
      const float dx = float(column) - 127, dy = float(row) - 127;
      const float dist = std::sqrt(dx * dx + dy * dy);
      // The clamp matters in the corners: at distance 181 the product is about 363, and 255 minus
      // that would wrap around in a byte. At distance 32 the product is 64.25, which gives 191.
      const uint8_t value = uint8_t(255 - Round(std::min(255.0f, dist * 2.0078125f)));
      uint8_t* out = pixels + 4 * (row * kSunTextureSize + column);
      out[0] = out[1] = out[2] = out[3] = value;
    }
  }
}

// Only the visible flag is set here; the sun flag follows from SetDefaults at the end.
cSkyBox::cSkyBox(bool visible) : flags(visible ? uint32_t(kVisible) : 0u) {
  if (!s_pSunTexture) {
    std::vector<uint8_t> pixels(4 * kSunTextureSize * kSunTextureSize);
    MakeSunPixels(pixels.data());
    s_pSunTexture = new cImage;
    s_pSunTexture->LoadFromData(kSunTextureSize, kSunTextureSize, pixels.data(), 0);
  }
  // The negative scale turns the sphere inside out, so its inside faces the camera.
  object = new cObject3D;
  object->CreateSphere(1, 50, 50);
  // Just a starting value, since Draw sets the scale from the camera.
  object->SetNodeScale(-4000, -4000, -4000);
  object->SetLightMode(false);
  object->SetCollisionMode(0);
  object->SetImage(s_pSunTexture, 0);
  object->SetScreenCulling(false);
  // Drawn at the far end after the opaque objects: tested against their depth, never written.
  ZYRRenderState& state = object->renderState;
  state.flags = (state.flags & ~(kRenderDepthFuncMask | kRenderDepthWrite | kRenderDepthRange)) |
                (kDepthLessEqual << 12);
  state.depthMin = 0;
  state.depthMax = 1;
  object->flags &= ~cObject3D::kReceivesShadows;
  // Without a renderer both shaders stay null, which Push checks for.
  if (Renderer* renderer = GetRenderer()) {
    skyShader = renderer->LoadDefaultShaderSkyBox();
    sunShader = renderer->LoadDefaultShaderSkyBoxSun();
  }
  // Has to come last: it pushes constants to the shaders and assigns one to the object, so all
  // three must exist.
  SetDefaults();
}

cSkyBox::~cSkyBox() {
  delete object;  // releases the shaders first
  delete skyShader;
  delete sunShader;
}

void cSkyBox::DeleteAll() {
  delete objectMgr.GetSkyBox();
  objectMgr.SetSkyBox(nullptr);
  delete s_pSunTexture;
  // The null makes the next sky box create the texture again.
  s_pSunTexture = nullptr;
}

void cSkyBox::Push(const char* name, float x, float y, float z, bool sunOnly) {
  if (sunShader) sunShader->SetConstantByName(name, x, y, z, 0);
  if (skyShader && !sunOnly) skyShader->SetConstantByName(name, x, y, z, 0);
}

// Goes through the setters so that the fields and the shader constants agree.
void cSkyBox::SetDefaults() {
  SetSkyColor(0.63f, 0.72f, 0.82f);
  SetHorizonColor(1, 1, 1);
  SetSunColor(1, 0.9f, 0.7f);
  SetSunSize(5, 50);
  SetHorizonSize(4, 0);
  SetSunVisible(true);
}

void cSkyBox::SetSkyColor(float red, float green, float blue) {
  skyColor[0] = red, skyColor[1] = green, skyColor[2] = blue;
  Push("skyColor", red, green, blue);
}

void cSkyBox::SetHorizonColor(float red, float green, float blue) {
  horizonColor[0] = red, horizonColor[1] = green, horizonColor[2] = blue;
  Push("horizonColor", red, green, blue);
}

void cSkyBox::SetSunColor(float red, float green, float blue) {
  sunColor[0] = red, sunColor[1] = green, sunColor[2] = blue;
  Push("sunColor", red, green, blue, true);
}

void cSkyBox::SetSunSize(float sun, float halo) {
  sunSize = std::clamp(sun, 1.0f, 100.0f);
  haloSize = std::clamp(halo, 1.0f, 100.0f);
  // The constants shrink as the sizes grow: the defaults 5 and 50 give 20 and 2. The clamp to at
  // least 1 keeps the divisors away from zero.
  Push("sunSize", 200 / (2 * sunSize), 200 / (2 * haloSize), 0);
}

void cSkyBox::SetHorizonSize(float size, float height) {
  horizonSize = std::max(size, 0.1f);
  horizonHeight = height;
  // The default size 4 gives -6, the minimum 0.1 gives -240. The lower bound above prevents a
  // division by zero.
  Push("horizonSize", -24 / horizonSize, 0, 0);
  Push("horizonHeight", height, 0, 0);
}

void cSkyBox::SetSunVisible(bool on) {
  flags = on ? flags | kSunShown : flags & ~kSunShown;
  object->SetShader(on ? sunShader : skyShader);
}

void cSkyBox::Draw() {
  if (!(flags & kVisible)) return;
  cCamera* camera = GetCurrentCamera();
  if (!camera) return;
  // Radius 0.95 of the far range: always inside the far plane.
  const float s = camera->GetFarRange() * -1.9f;
  // A far range of 1000 gives a scale of -1900 and a radius of 950.
  object->SetNodeScale(s, s, s);
  // Depends on the camera's far range, so it is sent again on each draw.
  Push("objectScale", 1 / s, 0, 0);
  const ZYRVector& eye = camera->GetWorldPosition();
  object->SetPosition(eye.x, eye.y, eye.z);
  // The identity rotation, kept when the sun is hidden.
  ZYRQuaternion turn(1, 0, 0, 0);
  if (flags & kSunShown) {
    // The disc sits at the sphere's local bottom pole, which the negative scale puts overhead.
    const ZYRVector& d = GetSunLightDirection();
    // Pitch is the tilt away from the vertical axis, from the direction's horizontal length and
    // its height; yaw is its heading in the xz plane.
    const float pitch = ATanFull(std::sqrt(d.x * d.x + d.z * d.z), d.y);
    const float yaw = ATanFull(d.x, d.z);
    turn.MakeFromEulerYXZ(pitch, -yaw, 0);
  }
  object->SetNodeRotation(turn.w, turn.x, turn.y, turn.z);
  object->Draw();
}

}  // namespace zyr
