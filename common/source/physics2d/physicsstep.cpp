// The 2D step: the radial forces, then the world, timed.
#include "box2d/box2d.h"
#include "core/registries.h"
#include "frame/frametiming.h"
#include "physics2d/cphysicsforce.h"
#include "physics2d/finitevalues.h"
#include "physics2d/joints2d.h"
#include "physics2d/physicsqueries.h"
#include "physics2d/physicssettings.h"
#include "physics2d/physicsworld2d.h"
#include "renderer.h"
#include "zyr.h"

namespace zyr {

void StepPhysics(float seconds) {
  if (!GetRenderer() || !g_pPhysicsWorld || !WorldValues(FitWorld({seconds}, kStepLimit), "step physics")) return;
  PlatformUpdateTime();
  const double start = engineClock.now;
  PhysicsSettings& settings = GetPhysicsSettings();
  settings.steppedThisFrame = true;
  ForgetSteppedQueries();  // the step may destroy the contacts they refer to
  for (const cPhysicsForce* force = physicsForceRegistry.GetFirst(); force; force = physicsForceRegistry.GetNext())
    force->Apply(*g_pPhysicsWorld);
  ApplyJointSoftness();
  g_pPhysicsWorld->Step(seconds, settings.velocityIterations, settings.positionIterations);
  PlatformUpdateTime();
  settings.physicsTime = float(engineClock.now - start);
}

// The frame's part: one automatic step unless the program stepped this frame itself.
void UpdatePhysics2D(float seconds) {
  PhysicsSettings& settings = GetPhysicsSettings();
  if (!settings.steppedThisFrame) StepPhysics(seconds);
  settings.steppedThisFrame = false;
}

}  // namespace zyr
