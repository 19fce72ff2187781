// Radial forces and their commands.
#include "physics2d/cphysicsforce.h"

#include <algorithm>
#include <cmath>

#include "box2d/box2d.h"
#include "core/apperrors.h"
#include "core/registries.h"
#include "physics2d/finitevalues.h"
#include "physics2d/physicsunits.h"
#include "zyr.h"

namespace zyr {
namespace {

// Below this distance the direction to the force's point can't be had by dividing by the length,
// so Apply uses fixed values instead.
constexpr float kCoincident = 0.00001f;  // world units

cPhysicsForce* GetForceForSetter(uint32_t forceID) {
  cPhysicsForce* force = physicsForceRegistry.GetItem(forceID);
  if (!force) ReportMessage("Error", __FILE__, __LINE__, "Failed to set force position, force %d does not exist", int(forceID));
  return force;
}

// The force, when it exists and the values for it fit the world.
cPhysicsForce* GetForceForSetter(uint32_t forceID, const char* action, WorldFit fit) {
  // The lookup comes first, so a missing force is reported as such and its values are not judged.
  // Callers get null in both cases and then change nothing.
  cPhysicsForce* force = GetForceForSetter(forceID);
  return force && WorldValues(fit, action, forceID) ? force : nullptr;
}

}  // namespace

// Distances are compared squared, in world units, and the root is taken just for bodies in reach.
// A negative power turns the pull into a push because it scales the direction towards the point.
void cPhysicsForce::Apply(b2World& world) const {
  const b2Vec2 point = ToPhysics(x, y);
  const float reach = range * PhysicsScale();
  for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
    if (body->GetType() != b2_dynamicBody) continue;
    const b2Vec2 d = point - body->GetPosition();
    const float squared = d.LengthSquared();
    // A negative reach skips the test and so covers every dynamic body. A reach whose square
    // overflows to infinity also lets them all through.
    if (reach >= 0 && squared > reach * reach) continue;
    const float length = std::sqrt(squared);
    const bool coincident = length < kCoincident;
    float magnitude = power;
    if (fade) {
      // At the force's very point the faded magnitude is unbounded: there it is the power.
      if (!coincident) magnitude = power / squared;
      // With power 50 at distance 2 the faded magnitude is 50 / 4 = 12.5, and a limit of 10 lowers
      // it to 10.
      if (limit > 0 && limit < magnitude) magnitude = limit;
    }
    // Coincident bodies are pushed along +x, since normalising a zero vector would divide by zero.
    const b2Vec2 direction = coincident ? b2Vec2(1, 0) : (1 / length) * d;
    // Acting at the origin also turns a body whose centre of mass lies elsewhere; the last
    // argument wakes sleeping bodies.
    body->ApplyForce(magnitude * direction, body->GetPosition(), true);
  }
}

void DeleteAllPhysicsForces() {
  for (cPhysicsForce* force = physicsForceRegistry.GetFirst(); force; force = physicsForceRegistry.GetNext()) delete force;
  physicsForceRegistry.ClearAll();
}

uint32_t CreatePhysicsForce(float x, float y, float power, float limit, float range, int fade) {
  // The power and the limit act on bodies as forces; the place and the range are only compared.
  const WorldFit fit = std::max(FitWorld({x, y, range}, INFINITY), FitWorld({power, limit}, kWorldMassLimit));
  // Refusing before an ID is taken leaves the registry unchanged; 0 is the failure result.
  if (!WorldValues(fit, "create force")) return 0;
  const uint32_t id = physicsForceRegistry.GetFreeID(cIdRegistry<cPhysicsForce>::kMaxID);
  if (!id) {
    Error("Failed to add force - no free force IDs found");
    return 0;
  }
  cPhysicsForce* force = new cPhysicsForce;
  force->x = x;
  force->y = y;
  force->power = power;
  force->limit = limit;
  force->range = range;
  force->fade = fade > 0;
  physicsForceRegistry.AddItem(force, id);
  return id;
}

void DeletePhysicsForce(uint32_t forceID) { delete physicsForceRegistry.RemoveItem(forceID); }

// Both coordinates are checked together, so one bad value leaves the old position whole.
void SetPhysicsForcePosition(uint32_t forceID, float x, float y) {
  if (cPhysicsForce* force = GetForceForSetter(forceID, "set force position for force ", FitWorld({x, y}, INFINITY))) {
    force->x = x;
    force->y = y;
  }
}

void SetPhysicsForcePower(uint32_t forceID, float power) {
  if (cPhysicsForce* force = GetForceForSetter(forceID, "set force power for force ", FitWorld({power}, kWorldMassLimit)))
    force->power = power;
}

void SetPhysicsForceRange(uint32_t forceID, float range) {
  if (cPhysicsForce* force = GetForceForSetter(forceID, "set force range for force ", FitWorld({range}, INFINITY)))
    force->range = range;
}

}  // namespace zyr
