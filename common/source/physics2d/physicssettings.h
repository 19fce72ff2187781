// The engine-wide 2D physics settings: the scale from virtual units to world units, the solver's
// iterations, the point limit of traced polygons, debug drawing and the step's bookkeeping.
#pragma once

namespace zyr {

struct PhysicsSettings {
  float scale = 0.2f;        // world units per virtual unit, at least 0.0001
  int velocityIterations = 10;
  int positionIterations = 10;
  int maxPolygonPoints = 8;  // 2 to 12
  bool debugOn = false;
  bool steppedThisFrame = false;  // set by StepPhysics, cleared by the frame's update
  float physicsTime = 0;          // seconds taken by the last StepPhysics
};

PhysicsSettings& GetPhysicsSettings();

}  // namespace zyr
