// The character controller commands: creating and deleting, the settings, walking, turning,
// jumping, crouching and standing.
#include <cmath>
#include <initializer_list>

#include "core/degrees.h"
#include "core/registries.h"
#include "core/zyrstring.h"
#include "physics3d/charactercontroller3d.h"
#include "physics3d/objectgeometry3d.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/rigidbody3d.h"
#include "physics3d/vector3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// Character, kinematic and static filters.
constexpr int kControllerGroup = 38;

// The checks of every command on an existing controller, then that the values are finite; null
// after the failing one's message.
CharacterController* FindController(uint32_t objID, const char* command, std::initializer_list<float> values = {}) {
  // The order decides which message a caller gets: the world first, then the object, then the
  // controller, and the values last, so a bad value on an object without a controller is reported
  // as the missing controller. Getters pass no values.
  if (!Check3DPhysicsWorld() || !Check3DObjectID(objID, command)) return nullptr;
  ZYRString message;
  message.Format("%s: object does not have a controller. ", command);
  CharacterController* controller = Find3DPhysicsCharacterController(objID, message.GetStr());
  return controller && Check3DPhysicsFinite(command, values) ? controller : nullptr;
}

// The same checks in the same order as FindController, kept apart because the message here has a
// capital O in "Object". Both forms of the Move command share it.
CharacterController* FindMovingController(uint32_t objID, std::initializer_list<float> values) {
  constexpr const char* kCommand = "Move3DPhysicsCharacterController";
  if (!Check3DPhysicsWorld() || !Check3DObjectID(objID, kCommand)) return nullptr;
  CharacterController* controller =
      Find3DPhysicsCharacterController(objID, "Move3DPhysicsCharacterController: Object does not have a controller. ");
  return controller && Check3DPhysicsFinite(kCommand, values) ? controller : nullptr;
}

// The height is the cylinder part alone, so the whole capsule is height + 2 * radius long. The
// caller owns the shape until it reaches a CharacterController, whose destructor deletes it. All
// three classes are btCapsuleShape, which the cast in CrouchDrop relies on.
btConvexShape* CreateCapsule(int axis, float radius, float height) {
  if (axis == 0) return new btCapsuleShapeX(radius, height);
  if (axis == 1) return new btCapsuleShape(radius, height);
  return new btCapsuleShapeZ(radius, height);
}

// The height here is the full one, ends included, and both sizes are in object units, unlike those
// CreateCapsule takes. The capsule gets the object's position but not its rotation.
uint32_t CreateHiddenCapsuleObject(uint32_t objID, float diameter, float height, int axis) {
  const uint32_t id = CreateObjectCapsule(diameter, height, axis);
  SetCapsuleObjectVisible3D(id, false);
  SetObjectPosition(id, GetObjectX(objID), GetObjectY(objID), GetObjectZ(objID));
  return id;
}

// Turns the object so that the way its model looks becomes +Z.
void FaceForward(uint32_t objID, const btVector3& facing) {
  // The comparisons are exact, so only a facing of exactly -1 or 1 on these axes turns the object;
  // (0, 0, 1) or a diagonal such as (0.7, 0, 0.7) leaves its rotation as it was.
  if (facing.z() == -1) SetObjectRotation(objID, 0, 180, 0);
  if (facing.x() == -1) SetObjectRotation(objID, 0, 90, 0);
  if (facing.x() == 1) SetObjectRotation(objID, 0, -90, 0);
}

}  // namespace

// Every check comes before the first capsule object is made, so a refused call leaves nothing
// behind to delete and the object unturned.
void Create3DPhysicsCharacterController(uint32_t objID, int axis, uint32_t offsetVec3, uint32_t facingVec3,
                                        float crouchScale) {
  constexpr const char* kCommand = "Create3DPhysicsCharacterController";
  if (!Check3DPhysicsWorld() || !Check3DObjectID(objID, kCommand)) return;
  if (!Check3DPhysicsVectorID(offsetVec3, "Create3DPhysicsCharacterController: Vector ID not valid")) return;
  if (!Check3DPhysicsVectorID(facingVec3, "Create3DPhysicsCharacterController: Vector ID not valid")) return;
  const btVector3 offset = GetVector3Value(offsetVec3);
  const btVector3 size = GetObjectCollisionSize3D(objID);
  // An infinite or NaN scale makes this product infinite or NaN too, even at height 0, so the
  // scale needs no check of its own.
  const float crouchHeight = crouchScale * size.y();  // also where a finite scale overflows
  if (!Check3DPhysicsFinite(kCommand, {offset.x(), offset.y(), offset.z(), crouchHeight})) return;
  if (axis < 0 || axis > 2) {
    Report3DPhysicsError(kCommand, "The axis must be 0, 1 or 2");
    return;
  }
  if (characterControllers3D.GetItem(objID)) {
    Report3DPhysicsError(kCommand, "Object already has a controller");
    return;
  }
  if (!Check3DPhysicsRoom(kCommand)) return;
  const float s = GetCurrent3DPhysicsWorld()->GetScale();
  // The larger of the two widths, so a model turned by 90 degrees about Y gets the same capsule.
  const float diameter = btMax(size.x(), size.z());
  const float height = size.y();

  CharacterController::Setup setup;
  setup.objectID = int32_t(objID);
  setup.standingObject = int32_t(CreateHiddenCapsuleObject(objID, diameter, height, axis));
  setup.crouchingObject = int32_t(CreateHiddenCapsuleObject(objID, diameter, crouchHeight, axis));
  FaceForward(objID, GetVector3Value(facingVec3));

  const float radius = diameter / s * 0.5f;
  // A capsule's height is that of its cylinder part, never below 0.
  setup.standingShape = CreateCapsule(axis, radius, btMax(0.0f, (height - diameter) / s));
  // With s = 1, diameter 10, height 18 and a crouch scale of 0.5, the standing cylinder is 18 - 10
  // = 8 long. Crouched it would be 9 - 10 = -1, so it becomes 0 and the shape a ball 10 high.
  // CrouchDrop is then 4 - 0 = 4.
  setup.crouchingShape = CreateCapsule(axis, radius, btMax(0.0f, (crouchHeight - diameter) / s));

  // Read from the standing capsule rather than the object, which FaceForward may have just turned:
  // the controller starts without that turn.
  const btTransform start = GetObjectTransform3D(uint32_t(setup.standingObject), s);
  setup.ghost = new btPairCachingGhostObject;
  setup.ghost->setWorldTransform(start);
  setup.ghost->setCollisionShape(setup.standingShape);
  // This replaces the flags a new collision object starts with. Contact response stays on, so the
  // sweeps of other controllers can be stopped by this one.
  setup.ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
  setup.ghost->setFriction(0);
  setup.ghost->setRestitution(0);

  setup.crouchScale = crouchScale;
  setup.offset = offset;
  // Taken after FaceForward, so it includes that turn. Update applies it after each world step,
  // which keeps the model facing the way the controller does.
  setup.creationRotation = btQuaternion(GetObjectWorldQuatX(objID), GetObjectWorldQuatY(objID),
                                        GetObjectWorldQuatZ(objID), GetObjectWorldQuatW(objID));
  setup.scale = s;
  // From here the controller owns the ghost object, both shapes and both capsule objects. Its
  // constructor measures the standing capsule object, which must therefore exist by now.
  auto* controller = new CharacterController(setup);
  // Bullet's constructor turns the ghost object from its default up axis (Z) to Y, which would lay
  // the capsule on its side: it starts upright where the object stands.
  setup.ghost->setWorldTransform(start);
  controller->setMaxJumpHeight(size.y() / s);

  btDiscreteDynamicsWorld* world = GetCurrentDynamicsWorld3D();
  world->addCollisionObject(setup.ghost, kControllerGroup, -1);
  // As an action, the controller has its playerStep run by Bullet in each internal step. The
  // destructor undoes both this and the line before.
  world->addAction(controller);
  characterControllers3D.AddItem(controller, objID);
}

// The controller leaves the registry before its destructor runs, so the loops over all controllers
// can't meet it half deleted. The object it moved stays.
void Delete3DPhysicsCharacterController(uint32_t objID) {
  // Without a report for a missing object: its controller went with it.
  if (Check3DPhysicsWorld()) delete characterControllers3D.RemoveItem(objID);
}

// FindController is not used, as a missing controller is an answer here and not an error.
int Get3DPhysicsCharacterControllerExists(uint32_t objID) {
  if (!Check3DPhysicsWorld() || !Check3DObjectID(objID, "Get3DPhysicsCharacterControllerExists")) return 0;
  return characterControllers3D.GetItem(objID) ? 1 : 0;
}

// A positive value pulls down, as playerStep subtracts it from the vertical velocity. It is not
// divided by the world's scale, and neither are the fall and jump speeds.
void Set3DPhysicsCharacterControllerGravity(uint32_t objID, float gravity) {
  if (auto* c = FindController(objID, "Set3DPhysicsCharacterControllerGravity", {gravity})) c->SetGravity(gravity);
}

float Get3DPhysicsCharacterControllerGravity(uint32_t objID) {
  const auto* c = FindController(objID, "Get3DPhysicsCharacterControllerGravity");
  return c ? c->GetGravity() : -1.0f;
}

void Set3DPhysicsCharacterControllerFallSpeed(uint32_t objID, float speed) {
  if (auto* c = FindController(objID, "Set3DPhysicsCharacterControllerFallSpeed", {speed})) c->SetFallSpeedValue(speed);
}

void Set3DPhysicsCharacterControllerJumpSpeed(uint32_t objID, float speed) {
  if (auto* c = FindController(objID, "Set3DPhysicsCharacterControllerJumpSpeed", {speed})) c->setJumpSpeed(speed);
}

// The angle also decides which ceilings stop a rise: at 60 degrees the cosine is 0.5, and Rise
// stops only under faces whose normal is within 60 degrees of straight down.
void Set3DPhysicsCharacterControllerMaxSlope(uint32_t objID, float angle) {
  if (auto* c = FindController(objID, "Set3DPhysicsCharacterControllerMaxSlope", {angle}))
    c->setMaxSlope(angle * kDegreesToRadians);
}

float Get3DPhysicsCharacterControllerMaxSlope(uint32_t objID) {
  const auto* c = FindController(objID, "Get3DPhysicsCharacterControllerMaxSlope");
  return c ? c->getMaxSlope() * kRadiansToDegrees : -1.0f;
}

// No second finite check is needed after the division: SetStepHeight clamps an overflow to the
// world's diagonal, and a negative height to 0.
void Set3DPhysicsCharacterControllerStepHeight(uint32_t objID, float height) {
  if (auto* c = FindController(objID, "Set3DPhysicsCharacterControllerStepHeight", {height}))
    c->SetStepHeight(height / GetCurrent3DPhysicsWorld()->GetScale());
}

// Only the ghost object is moved; the next step starts from there and at its end pushes the
// controller out of what it overlaps.
void Set3DPhysicsCharacterControllerPosition(uint32_t objID, float x, float y, float z) {
  constexpr const char* kCommand = "Set3DPhysicsCharacterControllerPosition";
  auto* c = FindController(objID, kCommand, {x, y, z});
  if (!c) return;
  const btVector3 position = btVector3(x, y, z) / GetCurrent3DPhysicsWorld()->GetScale();
  // Also where a small scale makes a finite place overflow.
  if (Check3DPhysicsFinite(kCommand, {position.x(), position.y(), position.z()})) c->SetPosition(position);
}

void Move3DPhysicsCharacterController(uint32_t objID, int direction, float speed) {
  auto* c = FindMovingController(objID, {speed});
  if (!c) return;
  static const btVector3 kDirections[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
  // The speed goes first, because setWalkDirection multiplies by it at once. The resulting
  // velocity is used again for every world step until the next Move, so a direction of 0, or one
  // outside the table, is what stops the walk.
  c->SetMoveSpeed(speed / GetCurrent3DPhysicsWorld()->GetScale());
  c->setWalkDirection(direction >= 0 && direction <= 4 ? kDirections[direction] : kDirections[0]);
}

void Move3DPhysicsCharacterController(uint32_t objID, float x, float z, float speed) {
  auto* c = FindMovingController(objID, {x, z, speed});
  if (!c) return;
  const float n = std::hypot(x, z);  // also where the squares overflow or vanish
  c->SetMoveSpeed(speed / GetCurrent3DPhysicsWorld()->GetScale());
  // Only the direction of x and z counts: (3, 4) gives n = 5 and (0.6, 0, 0.8), so speed 10 at
  // scale 2 walks at (3, 0, 4) before turning. A zero vector is passed on undivided, as 0 / 0
  // would be NaN, and stops the walk.
  c->setWalkDirection(n == 0 ? btVector3(x, 0, z) : btVector3(x / n, 0, z / n));
}

// The angle is absolute: 30 given twice leaves 30. A walk already under way keeps its direction
// until the next Move, since the turn is applied when the walk direction is set.
void Rotate3DPhysicsCharacterController(uint32_t objID, float angle) {
  auto* c = FindController(objID, "Rotate3DPhysicsCharacterController", {angle});
  if (!c) return;
  btMatrix3x3 orientation;
  orientation.setEulerZYX(0, angle * kDegreesToRadians, 0);
  c->SetOrientation(orientation);
}

// In the air canJump is false and the call does nothing, without a message.
void Jump3DPhysicsCharacterController(uint32_t objID) {
  auto* c = FindController(objID, "Jump3DPhysicsCharacterController");
  if (c && c->canJump()) c->jump();
}

void Crouch3DPhysicsCharacterController(uint32_t objID) {
  if (auto* c = FindController(objID, "Crouch3DPhysicsCharacterController")) c->Crouch();
}

// Without room above, the controller stays crouched and the failed test is remembered; playerStep
// then tries again at the end of each step and stands up once there is room.
void Stand3DPhysicsCharacterController(uint32_t objID) {
  if (auto* c = FindController(objID, "Stand3DPhysicsCharacterController")) c->Stand();
}

void Debug3DPhysicsCharacterController(uint32_t objID, int debug) {
  if (auto* c = FindController(objID, "Debug3DPhysicsCharacterController")) c->SetDebug(debug != 0);
}

void Debug3DPhysicsWorld() { Check3DPhysicsWorld(); }

}  // namespace zyr
