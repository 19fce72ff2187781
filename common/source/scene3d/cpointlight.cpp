/*
 * Defines the shared sun state and deletes all registered point lights, then clears their
 * registry.
 */
#include "scene3d/cpointlight.h"

#include "core/registries.h"

namespace zyr {

SunLight sunLight;

void DeleteAllPointLights() {
  for (cPointLight* light = pointLightRegistry.GetFirst(); light; light = pointLightRegistry.GetNext()) delete light;
  pointLightRegistry.ClearAll();
}

}  // namespace zyr
