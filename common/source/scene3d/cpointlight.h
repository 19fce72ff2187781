// The scene's lights: point lights, kept in pointLightRegistry by the caller's IDs, and the sun
// and ambient colour, which the engine-wide light constants mirror.
#pragma once

#include <cstdint>

#include "core/zyrvector.h"

namespace zyr {

class cPointLight {
 public:
  float x = 0, y = 0, z = 0;
  float red = 1, green = 1, blue = 1;  // 0..1, not clamped
  float radius = 0;                    // reach in world units
  int32_t mode = 0;                    // 0 per vertex, above 0 per pixel; a negative mode is never chosen
};

struct SunLight {
  ZYRVector direction{-0.3714f, -0.7428f, 0.5571f};  // unit length, or the zero vector
  float color[3] = {1, 1, 1};                          // 0..1, not clamped
  float ambient[3] = {0.3f, 0.3f, 0.3f};
  bool active = true;  // the shadow pass and the lighting shaders' shadow terms need it on
};
extern SunLight sunLight;

// Start-up and master reset: the sun, the ambient colour and their constants to their start
// values.
void ResetSunAndAmbient();

// Clean-up: deletes every point light and empties the registry.
void DeleteAllPointLights();

}  // namespace zyr
