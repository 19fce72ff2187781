// The 2D physics settings commands and the read-outs of the world.
#include "physics2d/physicssettings.h"

#include <algorithm>

#include "box2d/box2d.h"
#include "physics2d/finitevalues.h"
#include "physics2d/physicsunits.h"
#include "physics2d/physicswalls.h"
#include "physics2d/physicsworld2d.h"
#include "zyr.h"

namespace zyr {

// The object is built on the first call and then shared. The master reset assigns over it in
// place, so references taken earlier stay good.
PhysicsSettings& GetPhysicsSettings() {
  static PhysicsSettings settings;
  return settings;
}

void SetPhysicsScale(float scale) {
  // The walls are the world's only bodies made at the scale.
  constexpr const char* kNotFinite = "Failed to set physics scale, scale must be a finite number";
  // A refused scale leaves the old scale and the walls untouched.
  if (!WorldValues(FitWorld({scale}, PhysicsScaleLimit()), "set physics scale", kNotFinite)) return;
  // ToVirtualX and ToVirtualY divide by the scale, so it must stay above zero: a 0 that gets here
  // becomes 0.0001.
  GetPhysicsSettings().scale = std::max(scale, 0.0001f);
  // Runs after the scale is stored, because ToPhysics reads it while the walls are rebuilt.
  UpdatePhysicsWalls();
}

void SetPhysicsGravity(float x, float y) {
  if (!g_pPhysicsWorld || !WorldValues(FitVirtual({{x, y}}, kWorldLengthLimit), "set physics gravity")) return;
  g_pPhysicsWorld->SetGravity(ToPhysics(x, y));
  // Box2D does not apply gravity to sleeping bodies, so a resting body would ignore the change
  // until something woke it.
  for (b2Body* body = g_pPhysicsWorld->GetBodyList(); body; body = body->GetNext()) body->SetAwake(true);
}

void SetPhysicsSleeping(int flag) {
  if (g_pPhysicsWorld) g_pPhysicsWorld->SetAllowSleeping(flag > 0);
}

void SetPhysicsContinuous(int flag) {
  if (g_pPhysicsWorld) g_pPhysicsWorld->SetContinuousPhysics(flag > 0);
}

void SetPhysicsThreads(int count) {
  if (g_pPhysicsWorld) g_pPhysicsWorld->SetWorkerThreads(count);
}

// Out-of-range counts are pulled in, not refused: 1 becomes 2 and 20 becomes 12.
void SetPhysicsMaxPolygonPoints(int points) { GetPhysicsSettings().maxPolygonPoints = std::clamp(points, 2, 12); }

void SetPhysicsDebugOn() { GetPhysicsSettings().debugOn = true; }
void SetPhysicsDebugOff() { GetPhysicsSettings().debugOn = false; }

int GetPhysicsIslandCount() { return g_pPhysicsWorld ? g_pPhysicsWorld->GetIslandCount() : 0; }
// Box2D profiles in milliseconds, while GetPhysicsTime answers in seconds.
float GetPhysicsSolveTime() { return g_pPhysicsWorld ? g_pPhysicsWorld->GetProfile().solve : 0; }
float GetPhysicsTime() { return GetPhysicsSettings().physicsTime; }
b2World* GetPhysicsWorld() { return g_pPhysicsWorld; }

}  // namespace zyr
