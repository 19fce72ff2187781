// The 3D physics world commands: create, delete, reset, step, gravity and the counts.
#include <cstdlib>
#include <ctime>

#include "physics3d/charactercontroller3d.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/ragdoll3d.h"
#include "physics3d/vector3d.h"
#include "zyr.h"

namespace zyr {

void Create3DPhysicsWorld() { Create3DPhysicsWorld(PhysicsWorld3D::kDefaultScale); }

void Create3DPhysicsWorld(float scale) {
  constexpr const char* kCommand = "Create3DPhysicsWorld";
  // No command could reach a second world: it would only hold memory.
  if (Has3DPhysicsWorld()) {
    Report3DPhysicsError(kCommand, "The physics world already exists");
    return;
  }
  // Written as a negated comparison so that NaN is refused along with 0 and negative scales;
  // infinity passes it and is left to the finite check. Commands divide lengths by the scale, so
  // it must not be 0.
  if (!(scale > 0) || !Check3DPhysicsFinite(kCommand, {scale})) {
    Report3DPhysicsError(kCommand, "The scale must be above 0");
    return;
  }
  // Reseeds the C library's generator for the whole process, so creating a world restarts the
  // sequence of any other code that uses rand.
  srand(unsigned(time(nullptr)));
  Add3DPhysicsWorld(new PhysicsWorld3D(scale));
}

void Delete3DPhysicsWorld() {
  if (Check3DPhysicsWorld()) DeleteAll3DPhysicsWorlds();
}

void Reset3DPhysicsWorld() {
  if (Check3DPhysicsWorld()) GetCurrent3DPhysicsWorld()->ResetWorld();
}

void Step3DPhysicsWorld() {
  if (!Check3DPhysicsWorld()) return;
  PhysicsWorld3D& world = *GetCurrent3DPhysicsWorld();
  // Taken once, so that the character controllers and the simulation work with the same time.
  // Bullet wants seconds, so 16 ms is passed as 0.016; it advances in fixed steps, and time beyond
  // the substep limit is dropped.
  const float ms = world.TakeStepMilliseconds();
  AddCharacterControllersStepTime3D(ms);
  // Motion states move the objects of moving bodies during the step.
  world.GetDynamicsWorld()->stepSimulation(ms / 1000, PhysicsWorld3D::kMaxSubSteps, PhysicsWorld3D::kFixedStep);
  // Ragdolls and controllers are updated after the simulation, so they work from the body
  // positions this step produced.
  UpdateRagDolls3D();
  UpdateCharacterControllers3D(ms);
}

void Set3DPhysicsGravity(uint32_t vectorID) {
  if (!Check3DPhysicsVectorID(vectorID, "Set3DPhysicsGravity: vector ID is not valid")) return;
  // Without a world the call ends here, after the vector ID has been checked.
  if (!Has3DPhysicsWorld()) return;
  // Gravity is handed to Bullet as stored, in physics units; unlike positions it is not divided by
  // the world's scale.
  const btVector3 gravity = GetVector3Value(vectorID);
  if (Check3DPhysicsFinite("Set3DPhysicsGravity", {gravity.x(), gravity.y(), gravity.z()}))
    GetCurrentDynamicsWorld3D()->setGravity(gravity);
}

void Set3DPhysicsGravity(float x, float y, float z) {
  if (Check3DPhysicsWorld() && Check3DPhysicsFinite("Set3DPhysicsGravity", {x, y, z}))
    GetCurrentDynamicsWorld3D()->setGravity(btVector3(x, y, z));
}

int Get3DPhysicsActiveObjects() { return Check3DPhysicsWorld() ? GetCurrent3DPhysicsWorld()->GetActiveBodyCount() : 0; }

// Counts the collision objects in the Bullet world, static planes included, whether or not they
// are active.
int Get3DPhysicsTotalObjects() {
  return Check3DPhysicsWorld() ? GetCurrentDynamicsWorld3D()->getNumCollisionObjects() : 0;
}

int Get3DPhysicsTotalJoints() { return Check3DPhysicsWorld() ? GetCurrentDynamicsWorld3D()->getNumConstraints() : 0; }

}  // namespace zyr
