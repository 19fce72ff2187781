// Character controllers: Bullet's kinematic controller with a standing and a crouching capsule,
// a turn for the walking direction and the 3D object it moves. Registered in
// characterControllers3D under the object's ID.
#pragma once

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "physics3d/baseitem.h"

namespace zyr {

class alignas(16) CharacterController : public btKinematicCharacterController, public BaseItem {
 public:
  BT_DECLARE_ALIGNED_ALLOCATOR();

  struct Setup {
    int32_t objectID;
    int32_t standingObject, crouchingObject;
    btPairCachingGhostObject* ghost;
    btConvexShape* standingShape;
    btConvexShape* crouchingShape;
    float crouchScale;
    btVector3 offset;  // object units
    btQuaternion creationRotation;
    float scale;
  };

  explicit CharacterController(const Setup& setup);
  // Deletes the capsule objects, the ghost object and the shapes, and leaves the world.
  ~CharacterController() override;

  // The direction times the move speed, turned by the orientation: a velocity in physics units
  // per second.
  void setWalkDirection(const btVector3& direction) override;
  void playerStep(btCollisionWorld* world, btScalar dt) override;

  // True when there is room above to stand up; the result is kept.
  bool CanStand();
  void Crouch();
  void Stand();
  // Before a world step: the walk velocity may move the controller for the step's time.
  void AddStepTime(float stepMilliseconds);
  // After a world step: the capsules and the object follow the ghost object.
  void Update(float stepMilliseconds);

  // Forgets the capsule object that is going, so that nothing later reaches an object that
  // gets its ID.
  void ReleaseCapsuleObject(int32_t objectID);

  // Physics units, from 0 up to the world's size.
  void SetStepHeight(float height);
  void SetPosition(const btVector3& position);
  void SetOrientation(const btMatrix3x3& orientation);
  // Physics units a second, no faster than a step's walk can go.
  void SetMoveSpeed(float speed);
  void SetDebug(bool value) { debug = value; }

  void SetGravity(float value) { m_gravity = value; }
  float GetGravity() const { return m_gravity; }
  void SetFallSpeedValue(float value) { m_fallSpeed = value; }
  bool IsCrouching() const { return crouching; }
  btPairCachingGhostObject* GetGhost() const { return m_ghostObject; }
  const btVector3& GetWalkDirection() const { return m_walkDirection; }
  int32_t GetStandingObjectID() const { return standingObject; }
  float GetMoveSpeed() const { return moveSpeed; }

 private:
  // The rise of one step, up the step height when not jumping and by the jump's offset: straight
  // up to what it meets.
  void Rise(btCollisionWorld* world);
  // The walk of one step, swept through the world: straight up to what it meets, then along that.
  void Walk(btCollisionWorld* world, btVector3 move);
  // The ghost object at the current position, with the pairs of what overlaps its box there and
  // moved on by reach.
  void FindPairsAlong(btCollisionWorld* world, const btVector3& reach);
  // The ghost object at the current position, pushed out of what it overlaps there; its pairs
  // found afresh.
  void RecoverFromPenetration(btCollisionWorld* world);
  // How much lower the crouching capsule's centre is than the standing one's, both on the floor:
  // a capsule is never shorter than it is thick.
  btScalar CrouchDrop() const;
  // Shape and height change of the posture; the position moves only on the ground.
  void ChangePosture(bool crouch);
  void ShowCapsules();

  int32_t standingObject;
  int32_t crouchingObject;
  btQuaternion creationRotation;
  btMatrix3x3 orientation;
  float crouchScale;
  bool crouching = false;
  bool debug = false;
  btConvexShape* standingShape;
  btConvexShape* crouchingShape;
  bool standTestPassed = true;
  btVector3 offset;
  float moveSpeed;
  float scale;
};

// False, after "<command>: object does not have a controller. ", when the object has none.
CharacterController* Find3DPhysicsCharacterController(uint32_t objectID, const char* message);
void SetCapsuleObjectVisible3D(uint32_t objectID, bool visible);
// Gives every controller the time of the world step about to run.
void AddCharacterControllersStepTime3D(float stepMilliseconds);
// Updates every controller after a world step.
void UpdateCharacterControllers3D(float stepMilliseconds);

}  // namespace zyr
