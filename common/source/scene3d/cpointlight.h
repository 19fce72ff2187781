// Point lights and the sun's active flag: what a mesh reads when it chooses its lights and its
// lighting shader. Point lights are kept in pointLightRegistry by the caller's IDs.
#pragma once

#include <cstdint>

namespace zyr {

class cPointLight {
 public:
  float x = 0, y = 0, z = 0;
  float red = 1, green = 1, blue = 1;  // 0..1, not clamped
  float radius = 0;                    // reach in world units
  int32_t mode = 0;                    // 0 per vertex, above 0 per pixel; a negative mode is never chosen
};

struct SunLight {
  bool active = true;  // the shadow pass and the lighting shaders' shadow terms need it on
};
extern SunLight sunLight;

// Clean-up: deletes every point light and empties the registry.
void DeleteAllPointLights();

}  // namespace zyr
