// The 3D physics world: building and tearing down the Bullet objects, the world array, the two
// callbacks installed in Bullet and the world check every 3D physics command starts with.
#include "physics3d/physicsworld3d.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <cmath>

#include "core/registries.h"
#include "core/zyrstring.h"
#include "frame/frametiming.h"
#include "physics3d/charactercontroller3d.h"
#include "physics3d/joint3d.h"
#include "physics3d/ragdoll3d.h"
#include "physics3d/ray3d.h"
#include "physics3d/rigidbody3d.h"
#include "physics3d/staticplane3d.h"
#include "zyr.h"

namespace zyr {
namespace {

btAlignedObjectArray<PhysicsWorld3D*> physicsWorlds3D;

constexpr float kWorldExtent = 10000;
constexpr btScalar kAllowedCcdPenetration = 0.00001f;

// Smooths contacts at the internal edges of static triangle meshes: Bullet calls it for pairs in
// which a body has the custom-material-callback flag.
bool ContactAddedCallback3D(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                            const btCollisionObjectWrapper* wrap1, int partId1, int index1) {
  btAdjustInternalEdgeContacts(point, wrap1, wrap0, partId1, index1, 0);
  btAdjustInternalEdgeContacts(point, wrap1, wrap0, partId1, index1, BT_TRIANGLE_CONVEX_BACKFACE_MODE);
  btAdjustInternalEdgeContacts(point, wrap1, wrap0, partId1, index1,
                               BT_TRIANGLE_CONCAVE_DOUBLE_SIDED | BT_TRIANGLE_CONVEX_DOUBLE_SIDED);
  return false;
}

bool IsAwake(const btCollisionObject& object) {
  const int state = object.getActivationState();
  return state != ISLAND_SLEEPING && state != DISABLE_SIMULATION;
}

// After every internal step: no awake body moves faster than its motion state's limit.
void LimitBodySpeeds3D(btDynamicsWorld* world, btScalar) {
  const btCollisionObjectArray& objects = world->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(objects[i]);
    if (!body || !IsAwake(*body)) continue;
    const auto* state = static_cast<const ZYRMotionState*>(body->getMotionState());
    if (!state) continue;
    const btScalar speed = body->getLinearVelocity().length();
    const btScalar max = state->GetMaxLinearVelocity();
    if (speed > max) body->setLinearVelocity(body->getLinearVelocity() * (max / speed));
  }
}

// Microseconds on the engine's performance counter. The refresh starts the engine clock when
// nothing has yet, so that the counter's frequency is known.
int64_t ReadStepClock() {
  PlatformUpdateTime();
  return std::llround(PlatformGetRawTime() * 1e6);
}

}  // namespace

PhysicsWorld3D::PhysicsWorld3D(float scale) : scale(scale), stepClockStart(ReadStepClock()) { BuildWorld(); }

PhysicsWorld3D::~PhysicsWorld3D() { DestroyWorld(); }

void PhysicsWorld3D::BuildWorld() {
  btDefaultCollisionConstructionInfo info;
  collisionConfiguration = new btDefaultCollisionConfiguration(info);
  dispatcher = new btCollisionDispatcher(collisionConfiguration);
  broadphase =
      new bt32BitAxisSweep3(btVector3(-kWorldExtent, -kWorldExtent, -kWorldExtent),
                            btVector3(kWorldExtent, kWorldExtent, kWorldExtent), kMaxCollisionObjects, nullptr, false);
  solver = new btSequentialImpulseConstraintSolver;
  dynamicsWorld = new btDiscreteDynamicsWorld(dispatcher, broadphase, solver, collisionConfiguration);
  dynamicsWorld->getSolverInfo().m_splitImpulse = 1;
  dynamicsWorld->getDispatchInfo().m_allowedCcdPenetration = kAllowedCcdPenetration;
  ghostPairCallback = new btGhostPairCallback;
  broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(ghostPairCallback);
  dynamicsWorld->setGravity(gravity);
  gContactAddedCallback = ContactAddedCallback3D;
  dynamicsWorld->setInternalTickCallback(LimitBodySpeeds3D, nullptr, false);
}

void PhysicsWorld3D::DestroyWorld() {
  // Rag dolls are deleted here, after the joints, before the rays, planes and bodies they may
  // hold on to.
  DeleteAll3DPhysicsItems(characterControllers3D);
  DeleteAll3DPhysicsItems(joints3D);
  DeleteAll3DPhysicsRagDolls();
  DeleteAll3DPhysicsItems(rays3D);
  DeleteAll3DPhysicsItems(staticPlanes3D);
  DeleteAll3DPhysicsItems(rigidBodies3D);
  delete dynamicsWorld;
  delete solver;
  delete broadphase;
  delete ghostPairCallback;
  delete dispatcher;
  delete collisionConfiguration;
  dynamicsWorld = nullptr;
  solver = nullptr;
  broadphase = nullptr;
  ghostPairCallback = nullptr;
  dispatcher = nullptr;
  collisionConfiguration = nullptr;
}

void PhysicsWorld3D::ResetWorld() {
  DestroyWorld();
  BuildWorld();
}

float PhysicsWorld3D::TakeStepMilliseconds() {
  stepMilliseconds = PeekStepMilliseconds();
  stepClockStart += int64_t(stepMilliseconds) * 1000;
  return stepMilliseconds;
}

float PhysicsWorld3D::PeekStepMilliseconds() const {
  return float(btMax(int64_t(0), (ReadStepClock() - stepClockStart) / 1000));
}

int PhysicsWorld3D::GetActiveBodyCount() const {
  const btCollisionObjectArray& objects = dynamicsWorld->getCollisionObjectArray();
  int count = 0;
  for (int i = objects.size() - 1; i >= 0; --i)
    if (btRigidBody::upcast(objects[i]) && IsAwake(*objects[i])) ++count;
  return count;
}

bool Has3DPhysicsWorld() { return physicsWorlds3D.size() > 0; }

bool Check3DPhysicsWorld() {
  if (Has3DPhysicsWorld()) return true;
  Error("The physics world does not exist ");
  return false;
}

PhysicsWorld3D* GetCurrent3DPhysicsWorld() { return physicsWorlds3D[0]; }

btDiscreteDynamicsWorld* GetCurrentDynamicsWorld3D() { return physicsWorlds3D[0]->GetDynamicsWorld(); }

void Add3DPhysicsWorld(PhysicsWorld3D* world) { physicsWorlds3D.push_back(world); }

void DeleteAll3DPhysicsWorlds() {
  // The current world goes first: item destructors take their bodies out of it.
  for (int i = 0; i < physicsWorlds3D.size(); ++i) delete physicsWorlds3D[i];
  physicsWorlds3D.clear();
}

void Report3DPhysicsError(const char* command, const char* what) {
  ZYRString message;
  message.Format("%s: %s", command, what);
  Error(message.GetStr());
}

bool Check3DPhysicsFinite(const char* command, std::initializer_list<float> values) {
  for (const float value : values) {
    if (std::isfinite(value)) continue;
    Report3DPhysicsError(command, "The values must be finite numbers");
    return false;
  }
  return true;
}

bool Check3DPhysicsRoom(const char* command) {
  if (GetCurrentDynamicsWorld3D()->getNumCollisionObjects() < PhysicsWorld3D::kMaxCollisionObjects) return true;
  Report3DPhysicsError(command, "The physics world cannot hold more than 1048 objects");
  return false;
}

}  // namespace zyr
