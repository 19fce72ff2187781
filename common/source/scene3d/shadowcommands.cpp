// Shadow setting commands. None reports an error: values out of range are clamped or ignored.
#include <algorithm>

#include "renderer.h"
#include "scene3d/shadowsettings.h"
#include "zyr.h"

namespace zyr {

int GetShadowMappingSupported() {
  const Renderer* renderer = GetRenderer();
  return renderer && renderer->supportsDepthImages && renderer->supportsShadowMapping ? 1 : 0;
}

void SetShadowMappingMode(int mode) {
  if (!GetRenderer()) return;
  // Without support every mode becomes 0; otherwise 7 becomes 3 and -1 becomes 0.
  shadowSettings.mode = GetShadowMappingSupported() ? std::clamp(mode, 0, 3) : 0;
  if (shadowSettings.mode == 0) DeleteShadowMaps();
}

int GetShadowMappingMode() { return shadowSettings.mode; }

void SetShadowMapSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == shadowSettings.mapWidth && height == shadowSettings.mapHeight) return;
  shadowSettings.mapWidth = width;
  shadowSettings.mapHeight = height;
  WriteShadowParams();
  // The shadow pass makes a depth image only for an empty slot, so maps of the old size have to
  // go.
  DeleteShadowMaps();
}

void SetShadowBias(float bias) {
  if (!GetRenderer()) return;
  shadowSettings.bias = bias;
  WriteShadowParams();
}

void SetShadowRange(float range) {
  if (!GetRenderer()) return;
  // The pass uses the range only between 0 and the camera's far range, else the far range itself:
  // with far 1000, 50 reaches 50, but 0 or -1 reaches 1000.
  shadowSettings.range = range < 0 ? -1 : range;
  WriteShadowParams();
}

void SetShadowCascadeValues(float c1, float c2, float c3) {
  // Fractions of the shadow depth, rejected as a set; a NaN fails too. With near 1 and reach 101,
  // c1 = 0.1 ends the nearest cascade at 11.
  if (!(0 < c1 && c1 <= c2 && c2 <= c3 && c3 < 1)) return;
  shadowSettings.cascade[0] = c1, shadowSettings.cascade[1] = c2, shadowSettings.cascade[2] = c3;
}

void SetShadowSmoothing(int smoothing) { shadowSettings.smoothing = std::clamp(smoothing, 0, 4); }

int GetShadowSmoothing() { return shadowSettings.smoothing; }

void SetShadowLightStepSize(float step) { shadowSettings.lightStep = std::max(step, 0.0f); }

// Copied at the end of a shadow pass, so a skipped pass leaves the earlier count.
uint32_t GetShadowPolygonsDrawn() { return shadowSettings.polygonsDrawn; }

}  // namespace zyr
