#include "physics2d/physicssettings.h"

#include <algorithm>

#include "zyr.h"

namespace zyr {

PhysicsSettings& GetPhysicsSettings() {
  static PhysicsSettings settings;
  return settings;
}

void SetPhysicsMaxPolygonPoints(int points) { GetPhysicsSettings().maxPolygonPoints = std::clamp(points, 2, 12); }

}  // namespace zyr
