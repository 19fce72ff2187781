#include "scene3d/sundirection.h"

namespace zyr {
namespace {

ZYRVector sunDirection(-0.3714f, -0.7428f, 0.5571f);

}  // namespace

const ZYRVector& GetSunLightDirection() { return sunDirection; }

void SetSunLightDirection(float x, float y, float z) {
  sunDirection = ZYRVector(x, y, z);
  sunDirection.Normalize();
}

}  // namespace zyr
