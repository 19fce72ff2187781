// The 3D physics world: one Bullet dynamics world with its collision configuration, dispatcher,
// broadphase and solver, and the scale s between object units and physics units
// (physics = object / s). The first world of the world array is the current one; worlds created
// while one exists are kept but never used.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <initializer_list>

#include "core/cidregistry.h"

static_assert(sizeof(btScalar) == 4, "the engine uses Bullet's single-precision build");

class btGhostPairCallback;

namespace zyr {

class PhysicsWorld3D {
 public:
  static constexpr float kDefaultScale = 40;
  // The broadphase's handle count. One object more would be given its sentinel handle.
  static constexpr int kMaxCollisionObjects = 1048;
  static constexpr float kFixedStep = 1.0f / 60;
  static constexpr int kMaxSubSteps = 20;

  explicit PhysicsWorld3D(float scale);
  ~PhysicsWorld3D();
  PhysicsWorld3D(const PhysicsWorld3D&) = delete;
  PhysicsWorld3D& operator=(const PhysicsWorld3D&) = delete;

  void BuildWorld();
  // Deletes every world-bound item, then the Bullet objects.
  void DestroyWorld();
  // An empty world again; scale, clock and gravity field stay.
  void ResetWorld();
  // Whole milliseconds since the last call (or construction); the fraction of a millisecond
  // stays on the clock for the next call.
  float TakeStepMilliseconds();
  // Whole milliseconds on the step clock, which keeps running.
  float PeekStepMilliseconds() const;
  int GetActiveBodyCount() const;

  btDiscreteDynamicsWorld* GetDynamicsWorld() const { return dynamicsWorld; }
  float GetScale() const { return scale; }
  float GetStepMilliseconds() const { return stepMilliseconds; }

 private:
  btVector3 gravity{0, -10, 0};
  btDiscreteDynamicsWorld* dynamicsWorld = nullptr;
  btDefaultCollisionConfiguration* collisionConfiguration = nullptr;
  btCollisionDispatcher* dispatcher = nullptr;
  bt32BitAxisSweep3* broadphase = nullptr;
  btSequentialImpulseConstraintSolver* solver = nullptr;
  float scale;
  float stepMilliseconds = kFixedStep;
  int64_t stepClockStart;  // engine counter microseconds up to which steps have taken the time
  btGhostPairCallback* ghostPairCallback = nullptr;
};

bool Has3DPhysicsWorld();
// True when a world exists; otherwise reports "The physics world does not exist ".
bool Check3DPhysicsWorld();
// The current world; call Check3DPhysicsWorld first.
PhysicsWorld3D* GetCurrent3DPhysicsWorld();
// The current world's scale; call Check3DPhysicsWorld first.
inline float Current3DPhysicsScale() { return GetCurrent3DPhysicsWorld()->GetScale(); }
btDiscreteDynamicsWorld* GetCurrentDynamicsWorld3D();

// Appends a world; the first one stays current.
void Add3DPhysicsWorld(PhysicsWorld3D* world);
// Deletes every world and frees the array's storage.
void DeleteAll3DPhysicsWorlds();

// Deletes every item of a world-bound registry and empties it. Each item leaves the registry
// before it is deleted: deleting a controller or rag doll deletes its capsule objects and any
// item made on them, which the walk then must not meet again.
template <class T>
void DeleteAll3DPhysicsItems(cIdRegistry<T>& registry) {
  for (T* item = registry.GetFirst(); item; item = registry.GetNext())
    delete registry.RemoveItem(uint32_t(item->GetID()));
  registry.ClearAll();
}

// Reports "<command>: <what>" through Error.
void Report3DPhysicsError(const char* command, const char* what);
// False, after "<command>: The values must be finite numbers", when one is NaN or infinite:
// Bullet would drop what they reach without a word.
bool Check3DPhysicsFinite(const char* command, std::initializer_list<float> values);
// False, after "<command>: The physics world cannot hold more than 1048 objects", when the
// current world has no room for one more collision object.
bool Check3DPhysicsRoom(const char* command);

}  // namespace zyr
