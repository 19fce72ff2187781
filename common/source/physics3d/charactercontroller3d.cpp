// The character controller: its own step over Bullet's step functions, the stand test, crouching
// and standing, and moving its object after each world step.
#include "physics3d/charactercontroller3d.h"

#include "core/registries.h"
#include "physics3d/objectdeletion3d.h"
#include "physics3d/objectgeometry3d.h"
#include "physics3d/physicsworld3d.h"
#include "scene3d/cobject3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// Bullet's own controller gives up after this many pushes out of what it overlaps.
constexpr int kMaxPenetrationLoops = 5;
// A walk slides along what it meets at most this many times in one step.
constexpr int kMaxSlides = 4;

// Closest hit of a sweep that is not the controller itself and faces against up: its normal's
// cosine with up at least minSlopeDot.
class NotMeSweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  NotMeSweepCallback(const btCollisionObject* me, const btVector3& up, btScalar minSlopeDot)
      : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)),
        me(me),
        up(up),
        minSlopeDot(minSlopeDot) {}

  // Not even tried against the controller itself: a capsule swept inside itself costs a
  // penetration search.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != me && ClosestConvexResultCallback::needsCollision(proxy);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    if (!result.m_hitCollisionObject->hasContactResponse()) return 1;
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (up.dot(normal) < minSlopeDot) return 1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

 private:
  const btCollisionObject* me;
  btVector3 up;
  btScalar minSlopeDot;
};

// The length of the world's diagonal: no step moves the controller further, as a move that long
// ends outside the world anyway, and sums of such moves stay finite.
btScalar LongestMove(const btCollisionWorld* world) {
  btVector3 min, max;
  world->getBroadphase()->getBroadphaseAabb(min, max);
  return (max - min).length();
}

// The move, shortened to the given length when longer. Divided by its largest component first,
// so that no square overflows.
btVector3 Shortened(const btVector3& move, btScalar longest) {
  const btVector3 size = move.absolute();
  const btScalar largest = size[size.maxAxis()];
  if (!(largest > 0)) return move;  // also NaN
  const btVector3 scaled = move / largest;
  const btScalar length = scaled.length();
  return largest * length > longest ? scaled * (longest / length) : move;
}

}  // namespace

CharacterController::CharacterController(const Setup& setup)
    : btKinematicCharacterController(setup.ghost, setup.standingShape, 2.0f / setup.scale, btVector3(0, 1, 0)),
      BaseItem(setup.objectID),
      standingObject(setup.standingObject),
      crouchingObject(setup.crouchingObject),
      creationRotation(setup.creationRotation),
      orientation(btMatrix3x3::getIdentity()),
      crouchScale(setup.crouchScale),
      standingShape(setup.standingShape),
      crouchingShape(setup.crouchingShape),
      offset(setup.offset),
      moveSpeed(1 / setup.scale),
      scale(setup.scale) {
  m_halfHeight = GetObjectCollisionSize3D(uint32_t(standingObject)).y() * 0.5f / scale;
  // The walk direction is a velocity from the start: Bullet's other mode would move it by the
  // whole vector every internal step.
  setVelocityForTimeInterval(btVector3(0, 0, 0), 0);
}

CharacterController::~CharacterController() {
  DeleteOwnCapsuleObject3D(uint32_t(standingObject));
  DeleteOwnCapsuleObject3D(uint32_t(crouchingObject));
  btDiscreteDynamicsWorld* world = GetCurrentDynamicsWorld3D();
  m_ghostObject->getOverlappingPairCache()->cleanProxyFromPairs(m_ghostObject->getBroadphaseHandle(),
                                                                world->getDispatcher());
  reset(world);
  world->removeCollisionObject(m_ghostObject);
  delete m_ghostObject;
  delete standingShape;
  delete crouchingShape;
  world->removeAction(this);
}

void CharacterController::setWalkDirection(const btVector3& direction) {
  setVelocityForTimeInterval(orientation * (direction * moveSpeed), 0);
}

void CharacterController::playerStep(btCollisionWorld* world, btScalar dt) {
  if (!m_useWalkDirection && m_velocityTimeInterval <= 0) return;
  m_wasOnGround = onGround();
  m_verticalVelocity -= m_gravity * dt;
  if (m_verticalVelocity > 0 && m_verticalVelocity > m_jumpSpeed) m_verticalVelocity = m_jumpSpeed;
  if (m_verticalVelocity < 0 && btFabs(m_verticalVelocity) > btFabs(m_fallSpeed))
    m_verticalVelocity = -btFabs(m_fallSpeed);
  // No step goes further up or down, nor walks further, than the world is long.
  const btScalar longest = LongestMove(world);
  m_verticalVelocity = btClamped(m_verticalVelocity, -longest / dt, longest / dt);
  m_verticalOffset = m_verticalVelocity * dt;

  Rise(world);
  if (m_useWalkDirection) {
    Walk(world, Shortened(m_walkDirection, longest));
  } else {
    const btScalar movingTime = dt < m_velocityTimeInterval ? dt : m_velocityTimeInterval;
    m_velocityTimeInterval -= dt;
    Walk(world, Shortened(m_walkDirection * movingTime, longest));
  }
  // Bullet's fall sweeps only what the ghost object's pairs hold: they are found afresh where the
  // walk ended, down to the furthest the fall may go.
  FindPairsAlong(world, -m_up * (2 * (m_currentStepOffset + btMax(-m_verticalVelocity * dt, m_stepHeight))));
  stepDown(world, dt);
  // Out of whatever the controller was placed or pushed into, as Bullet's own step ends.
  RecoverFromPenetration(world);

  // A pending stand-up happens once there is room.
  if (!standTestPassed && CanStand()) ChangePosture(false);
}

void CharacterController::Rise(btCollisionWorld* world) {
  // Bullet's own rise sweeps only the pairs the ghost object had where the last step ended, and
  // when it meets a ceiling goes the whole way all the same: through a ceiling thinner than the
  // rise, or into one the walk then cannot leave. This one sweeps the pairs found up to the top
  // of the rise and stops under what it meets, as Bullet's, only where that faces down within
  // the maximum slope: not at the edge of a stair.
  const btScalar stepHeight = m_verticalVelocity < 0 ? m_stepHeight : 0;
  const btVector3 rise = m_up * stepHeight + m_jumpAxis * btMax(m_verticalOffset, btScalar(0));
  FindPairsAlong(world, rise);
  NotMeSweepCallback callback(m_ghostObject, -m_up, m_maxSlopeCosine);
  callback.m_collisionFilterGroup = m_ghostObject->getBroadphaseHandle()->m_collisionFilterGroup;
  callback.m_collisionFilterMask = m_ghostObject->getBroadphaseHandle()->m_collisionFilterMask;
  m_ghostObject->convexSweepTest(m_convexShape, btTransform(m_currentOrientation, m_currentPosition),
                         btTransform(m_currentOrientation, m_currentPosition + rise), callback,
                         world->getDispatchInfo().m_allowedCcdPenetration);
  const btScalar fraction = callback.m_closestHitFraction;
  m_currentPosition += rise * fraction;
  m_targetPosition = m_currentPosition;
  m_currentStepOffset = stepHeight * fraction;
  // A jump ends at the ceiling.
  if (fraction < 1 && m_verticalOffset > 0) m_verticalVelocity = m_verticalOffset = 0;
}

void CharacterController::Walk(btCollisionWorld* world, btVector3 move) {
  // Bullet's own step slides along what the walk meets, but stays where it was when it meets
  // something: this one first goes up to it, each time. It sweeps the whole world, as the ghost
  // object's pairs hold only what overlapped it where they were last found.
  for (int slide = 0; slide < kMaxSlides && !move.isZero(); ++slide) {
    const btTransform from(m_currentOrientation, m_currentPosition);
    const btTransform to(m_currentOrientation, m_currentPosition + move);
    NotMeSweepCallback callback(m_ghostObject, -move, 0);
    callback.m_collisionFilterGroup = m_ghostObject->getBroadphaseHandle()->m_collisionFilterGroup;
    callback.m_collisionFilterMask = m_ghostObject->getBroadphaseHandle()->m_collisionFilterMask;
    world->convexSweepTest(m_convexShape, from, to, callback, world->getDispatchInfo().m_allowedCcdPenetration);
    const btScalar fraction = callback.m_closestHitFraction;
    m_currentPosition += move * fraction;
    if (fraction >= 1) break;
    m_targetPosition = m_currentPosition + move * (1 - fraction);
    updateTargetPositionBasedOnCollision(callback.m_hitNormalWorld);
    move = m_targetPosition - m_currentPosition;
    // Against the walk's own direction: it stops, as Bullet's does, rather than shake in a corner.
    if (move.dot(m_normalizedDirection) <= 0) break;
  }
  m_targetPosition = m_currentPosition;
}

void CharacterController::FindPairsAlong(btCollisionWorld* world, const btVector3& reach) {
  btTransform transform = m_ghostObject->getWorldTransform();
  transform.setOrigin(m_currentPosition);
  m_ghostObject->setWorldTransform(transform);
  btVector3 min, max;
  m_convexShape->getAabb(transform, min, max);
  min.setMin(min + reach);
  max.setMax(max + reach);
  world->getBroadphase()->setAabb(m_ghostObject->getBroadphaseHandle(), min, max, world->getDispatcher());
}

void CharacterController::RecoverFromPenetration(btCollisionWorld* world) {
  btTransform transform = m_ghostObject->getWorldTransform();
  transform.setOrigin(m_currentPosition);
  m_ghostObject->setWorldTransform(transform);
  m_touchingContact = false;
  for (int loops = 0; loops < kMaxPenetrationLoops && recoverFromPenetration(world); ++loops) m_touchingContact = true;
}

btScalar CharacterController::CrouchDrop() const {
  return static_cast<btCapsuleShape*>(standingShape)->getHalfHeight() -
         static_cast<btCapsuleShape*>(crouchingShape)->getHalfHeight();
}

bool CharacterController::CanStand() {
  // From the ghost object: the position Bullet keeps is set only by a step.
  const btVector3& position = m_ghostObject->getWorldTransform().getOrigin();
  btTransform from, to;
  from.setIdentity();
  to.setIdentity();
  from.setOrigin(position);
  to.setOrigin(position + btVector3(0, 2 * CrouchDrop(), 0));
  NotMeSweepCallback callback(m_ghostObject, -m_up, 0);
  callback.m_collisionFilterGroup = m_ghostObject->getBroadphaseHandle()->m_collisionFilterGroup;
  callback.m_collisionFilterMask = m_ghostObject->getBroadphaseHandle()->m_collisionFilterMask;
  // The whole world is swept: the ghost object's own sweep sees only what overlaps its crouched
  // box, and would miss a ceiling just above the head.
  btDiscreteDynamicsWorld* world = GetCurrentDynamicsWorld3D();
  world->convexSweepTest(m_convexShape, from, to, callback, world->getDispatchInfo().m_allowedCcdPenetration);
  standTestPassed = callback.m_closestHitFraction >= 1;
  return standTestPassed;
}

void CharacterController::ShowCapsules() {
  SetCapsuleObjectVisible3D(uint32_t(crouchingObject), debug && crouching);
  SetCapsuleObjectVisible3D(uint32_t(standingObject), debug && !crouching);
}

void CharacterController::ChangePosture(bool crouch) {
  m_convexShape = crouch ? crouchingShape : standingShape;
  m_ghostObject->setCollisionShape(m_convexShape);
  // The contacts kept for the old capsule would read as overlaps of the new one, and the next
  // step would push the controller up out of them.
  m_ghostObject->getOverlappingPairCache()->cleanProxyFromPairs(m_ghostObject->getBroadphaseHandle(),
                                                                GetCurrentDynamicsWorld3D()->getDispatcher());
  const bool moves = onGround() && crouch != crouching;
  crouching = crouch;
  ShowCapsules();
  if (moves) {
    const btScalar drop = CrouchDrop();
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(m_ghostObject->getWorldTransform().getOrigin() + btVector3(0, crouch ? -drop : drop, 0));
    m_ghostObject->setWorldTransform(transform);
    m_currentPosition = transform.getOrigin();
  }
}

void CharacterController::Crouch() { ChangePosture(true); }

void CharacterController::Stand() {
  if (CanStand()) ChangePosture(false);
}

void CharacterController::AddStepTime(float stepMilliseconds) {
  setVelocityForTimeInterval(m_walkDirection, stepMilliseconds / 1000);
}

void CharacterController::Update(float stepMilliseconds) {
  if (stepMilliseconds == 0) return;
  const btTransform& ghost = m_ghostObject->getWorldTransform();
  SetObjectFromTransform3D(uint32_t(standingObject), ghost, scale);
  SetObjectFromTransform3D(uint32_t(crouchingObject), ghost, scale);
  btTransform transform = ghost;
  transform.setOrigin(ghost.getOrigin() - (crouching ? offset * crouchScale : offset) / scale);
  SetObjectFromTransformRotated3D(uint32_t(GetID()), transform, creationRotation, scale);
}

void CharacterController::ReleaseCapsuleObject(int32_t objectID) {
  if (standingObject == objectID) standingObject = 0;
  if (crouchingObject == objectID) crouchingObject = 0;
}

void CharacterController::SetStepHeight(float height) {
  const btScalar longest = LongestMove(GetCurrentDynamicsWorld3D());
  setStepHeight(btClamped(height, btScalar(0), longest));
}

void CharacterController::SetMoveSpeed(float speed) {
  // A walk no step can go further than: the velocity it makes stays finite when turned.
  const btScalar fastest = LongestMove(GetCurrentDynamicsWorld3D()) / PhysicsWorld3D::kFixedStep;
  moveSpeed = btClamped(speed, -fastest, fastest);
}

void CharacterController::SetPosition(const btVector3& position) {
  m_ghostObject->getWorldTransform().setOrigin(position);
}

void CharacterController::SetOrientation(const btMatrix3x3& value) {
  orientation = value;
  m_ghostObject->getWorldTransform().setBasis(value);
}

void SetCapsuleObjectVisible3D(uint32_t objectID, bool visible) {
  if (cObject3D* object = object3DRegistry.GetItem(objectID)) object->SetVisible(visible);
}

CharacterController* Find3DPhysicsCharacterController(uint32_t objectID, const char* message) {
  CharacterController* controller = characterControllers3D.GetItem(objectID);
  if (!controller) Error(message);
  return controller;
}

void AddCharacterControllersStepTime3D(float stepMilliseconds) {
  for (CharacterController* c = characterControllers3D.GetFirst(); c; c = characterControllers3D.GetNext())
    c->AddStepTime(stepMilliseconds);
}

void UpdateCharacterControllers3D(float stepMilliseconds) {
  for (CharacterController* c = characterControllers3D.GetFirst(); c; c = characterControllers3D.GetNext())
    c->Update(stepMilliseconds);
}

}  // namespace zyr
