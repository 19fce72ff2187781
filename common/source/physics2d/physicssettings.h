// The 2D physics settings that sprites and images read: the scale from virtual units to physics
// units and the point limit of traced polygons.
#pragma once

namespace zyr {

struct PhysicsSettings {
  float scale = 0.2f;        // physics units per virtual unit
  int maxPolygonPoints = 8;  // 2 to 12
};

PhysicsSettings& GetPhysicsSettings();

}  // namespace zyr
