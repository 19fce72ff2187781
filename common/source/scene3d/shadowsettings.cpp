/*
 * Keeps the single shadow settings record and feeds it to the renderer, as the lighting shader's
 * key and as a shader constant. The constant is a snapshot: changed settings reach it when
 * WriteShadowParams runs again.
 */
#include "scene3d/shadowsettings.h"

#include "images/cframebuffer.h"
#include "images/cimage.h"
#include "scene3d/ccamera.h"
#include "shaderconstants.h"
#include "zyr.h"

namespace zyr {

ShadowSettings shadowSettings;

ZYRLightingSettings GetLightingSettings() {
  return {GetFogMode(), GetFogColorsEqual(), shadowSettings.mode, shadowSettings.smoothing};
}

void DeleteShadowMaps() {
  // Taken by reference so the slots themselves become null, which makes a second call harmless.
  for (cFrameBuffer*& frameBuffer : shadowSettings.frameBuffers) {
    delete frameBuffer;
    frameBuffer = nullptr;
  }
  for (cImage*& image : shadowSettings.depthImages) {
    delete image;
    image = nullptr;
  }
}

void WriteShadowParams() {
  const ShadowSettings& s = shadowSettings;
  float range = s.range;
  if (range <= 0) {
    const cCamera* camera = GetCurrentCamera();
    range = camera ? camera->GetFarRange() : 1000.0f;
  }
  engineConstants.shadowParams.SetVector4(range, s.bias, 1.0f / float(s.mapWidth), 1.0f / float(s.mapHeight));
}

void ResetShadows() {
  ShadowSettings& s = shadowSettings;
  // Tested before the fields are overwritten below; a reset from mode 0 at 1024 x 1024 keeps the
  // maps.
  if (s.mode != 0 || s.mapWidth != 1024 || s.mapHeight != 1024) DeleteShadowMaps();
  s.mode = 0;
  s.smoothing = 1;
  s.mapWidth = s.mapHeight = 1024;
  s.range = -1;
  s.bias = 0.001f;
  s.cascade[0] = 0.125f, s.cascade[1] = 0.25f, s.cascade[2] = 0.5f;
  s.lightStep = 0;
  WriteShadowParams();
}

}  // namespace zyr
