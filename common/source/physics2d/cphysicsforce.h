// A radial force: each step it pulls every dynamic body in range towards its point (pushes for
// negative power), acting at the body's origin.
#pragma once

class b2World;

namespace zyr {

class cPhysicsForce {
 public:
  float x = 0, y = 0;  // virtual units
  float range = -1;    // virtual units; negative reaches every body
  float power = 0;
  float limit = 0;     // the largest faded magnitude; 0 or less is no limit
  bool fade = false;   // magnitude power / squared world distance

  // Adds the force to the bodies it reaches; called before each step.
  void Apply(b2World& world) const;
};

// Master reset: every force deleted.
void DeleteAllPhysicsForces();

}  // namespace zyr
