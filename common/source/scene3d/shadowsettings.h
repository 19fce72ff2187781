// The engine-wide shadow settings: what the commands change, the shadow pass renders with, and
// the drawing reads (mode and smoothing choose the lighting shader; meshes that receive shadows
// bind the depth images at texture stages 7 to 4).
#pragma once

#include <cstdint>

#include "renderstate.h"
#include "zyrshader.h"

namespace zyr {

class cImage;
class cFrameBuffer;

struct ShadowSettings {
  int mode = 0;       // 0 none, 1 one map, 2 one perspective-warped map, 3 four cascades
  int smoothing = 1;  // 0..4
  int32_t mapWidth = 1024;  // of every depth image, at least 1
  int32_t mapHeight = 1024;
  float range = -1;  // 0 or less: the current camera's far range
  float bias = 0.001f;
  float cascade[3] = {0.125f, 0.25f, 0.5f};  // where the cascades end, as fractions of the distance
  float lightStep = 0;                         // degrees; light yaw and pitch snap to it above 0.0001
  cImage* depthImages[4] = {};  // the first serves modes 1 and 2, all four mode 3; made by the shadow pass
  cFrameBuffer* frameBuffers[4] = {};  // one per depth image, depth only
  uint32_t polygonsDrawn = 0;          // by the last pass
  // Every shadow-caster draw: own scissor, depth clamp on renderers that clamp, the pass's depth range.
  ZYRRenderState renderState;
};
extern ShadowSettings shadowSettings;

// What a lighting shader's key is made of: fog and shadow settings.
ZYRLightingSettings GetLightingSettings();

// Deletes the frame buffers, then the depth images; the next pass makes new ones.
void DeleteShadowMaps();
// zyr_ShadowParams from the range (or the current camera's far range), bias and map size.
void WriteShadowParams();
// Start-up and master reset: every setting to its start value, the maps deleted when the mode
// or the size changes them, zyr_ShadowParams refreshed.
void ResetShadows();

}  // namespace zyr
