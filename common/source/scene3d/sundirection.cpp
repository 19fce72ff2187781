/*
 * Reads and writes the direction inside the shared sunLight record, keeping no copy here.
 */
#include "scene3d/sundirection.h"

#include "scene3d/cpointlight.h"

namespace zyr {

const ZYRVector& GetSunLightDirection() { return sunLight.direction; }

void SetSunLightDirection(float x, float y, float z) {
  sunLight.direction = ZYRVector(x, y, z);
  sunLight.direction.Normalize();
}

}  // namespace zyr
