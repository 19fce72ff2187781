// The commands that create 3D joints between the bodies of two objects, delete and enable them,
// set their breaking threshold and read back where they are.
#include "core/degrees.h"
#include "core/registries.h"
#include "core/zyrstring.h"
#include "physics3d/joint3d.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/rigidbody3d.h"
#include "physics3d/vector3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// Reports "<command>: <what>" through the vector check, which takes a whole message, and refuses
// values that are not finite.
bool CheckVector(uint32_t vectorID, const char* command, const char* what) {
  // The finite check runs only once the ID has passed, and builds its report from the command name
  // alone.
  ZYRString message;
  message.Format("%s: %s", command, what);
  return Check3DPhysicsVectorID(vectorID, message.GetStr()) && Check3DPhysicsVectorFinite(vectorID, command);
}

// A missing object and an object without a body get different messages, both supplied by the
// caller so that they can name object A or B.
btRigidBody* FindBody(uint32_t objectID, const char* command, const char* notValid, const char* noBody) {
  if (!GetObjectExists(objectID)) {
    Report3DPhysicsError(command, notValid);
    return nullptr;
  }
  btRigidBody* body = Find3DPhysicsBody(objectID);
  if (!body) Report3DPhysicsError(command, noBody);
  return body;
}

// The checks every creating command starts with; false after the first failure's message.
bool FindBodies(uint32_t objectA, uint32_t objectB, uint32_t positionVec3, const char* command, btRigidBody*& a,
                btRigidBody*& b) {
  // The world is checked before the objects, and each failure ends the chain, so a command reports
  // one problem at a time. On success both bodies are set and the position vector is valid and
  // finite.
  if (!Check3DPhysicsWorld()) return false;
  a = FindBody(objectA, command, "Object A ID Is Not Valid", "Object A does not have a Physics body");
  if (!a) return false;
  b = FindBody(objectB, command, "Object B ID Is Not Valid", "Object B does not have a Physics body");
  return b && CheckVector(positionVec3, command, "positionVec3 ID not valid");
}

// The joint's frame in the world: at the position (÷ scale), turned by the shortest arc from the
// kind's reference axis to the rotation vector with y negated. False for a zero rotation vector.
bool MakeWorldFrame(uint32_t positionVec3, uint32_t rotationVec3, const btVector3& axis, const char* command,
                    btTransform& frame) {
  // Only the rotation vector is checked here. The position vector must have passed FindBodies
  // already.
  if (!CheckVector(rotationVec3, command, "rotationVec3 ID not valid")) return false;
  const btVector3 v = GetVector3Value(rotationVec3);
  // A zero vector has no direction, and normalizing it would divide by its zero length.
  if (v.isZero()) {
    Report3DPhysicsError(command, "The rotation vector must not be (0, 0, 0)");
    return false;
  }
  // Only the direction counts, not the length. For a hinge, (0, 5, 0) becomes (0, -1, 0), and the
  // arc from the z axis to it is a quarter turn about x.
  const btVector3 d = btVector3(v.x(), -v.y(), v.z()).normalized();
  frame.setBasis(btMatrix3x3(shortestArcQuat(axis, d)));
  // Commands use scaled units: with a scale of 10, a position of 50 is 5 in the physics world.
  frame.setOrigin(GetVector3Value(positionVec3) / GetCurrent3DPhysicsWorld()->GetScale());
  return true;
}

enum class Builder { Hinge, ConeTwist, Slider, SixDOF };

// The shared path of the four joints that take a rotation vector: check the inputs, make one world
// frame, express it in each body, then build and register. Everything that can be refused for bad
// input is refused before a constraint exists, so those exits have nothing to undo. 0 means no
// joint.
uint32_t CreateRotatedJoint(uint32_t objectA, uint32_t objectB, uint32_t positionVec3, uint32_t rotationVec3,
                            bool disableCollisions, Builder builder, const char* command) {
  btRigidBody* a = nullptr;
  btRigidBody* b = nullptr;
  if (!FindBodies(objectA, objectB, positionVec3, command, a, b)) return 0;
  const bool hinge = builder == Builder::Hinge;
  btTransform world;
  // Bullet's hinge turns about the z axis of its frame, while the slider moves along x and the
  // cone twist twists about x. The reference axis must match, or the joint would work along the
  // wrong direction.
  if (!MakeWorldFrame(positionVec3, rotationVec3, hinge ? btVector3(0, 0, 1) : btVector3(1, 0, 0), command, world))
    return 0;
  btTransform inA, inB;
  CalculateJointFrames(*a, *b, world, inA, inB);
  // The kind stored with each joint must match the builder used, because later commands cast the
  // constraint by that kind. The collision flag reaches only the hinge and the cone twist.
  switch (builder) {
    case Builder::Hinge:
      return Register3DPhysicsJoint(CreateHingeConstraint(*a, *b, inA, inB, disableCollisions), JointKind3D::Hinge);
    case Builder::ConeTwist:
      return Register3DPhysicsJoint(CreateConeTwistConstraint(*a, *b, inA, inB, disableCollisions),
                                    JointKind3D::ConeTwist);
    case Builder::Slider:
      return Register3DPhysicsJoint(CreateSliderConstraint(*a, *b, inA, inB), JointKind3D::Slider);
    case Builder::SixDOF:
      return Register3DPhysicsJoint(Create6DOFConstraint(*a, *b, inA, inB), JointKind3D::SixDOF);
  }
  // Reached only by a value outside the enum.
  return 0;
}

// The world frame of the joint's A side, or false after the kind's message (fixed and
// point-to-point joints do not move their frame).
bool GetJointWorldFrame(uint32_t jointID, const char* command, btTransform& frame) {
  if (!Check3DPhysicsWorld()) return false;
  const Joint* joint = Find3DPhysicsJointForCommand(jointID, command);
  if (!joint) return false;
  btTypedConstraint* c = joint->GetConstraint();
  // The stored kind decides the cast, so each case must name the class its builder creates.
  switch (joint->GetKind()) {
    case JointKind3D::Hinge:
      // The hinge and the cone twist keep their A frame relative to body A, so the body's present
      // transform brings it into the world.
      frame = c->getRigidBodyA().getWorldTransform() * static_cast<btHingeConstraint*>(c)->getAFrame();
      return true;
    case JointKind3D::ConeTwist:
      frame = c->getRigidBodyA().getWorldTransform() * static_cast<btConeTwistConstraint*>(c)->getAFrame();
      return true;
    case JointKind3D::Slider:
      // Already a world transform, so it is not multiplied by the body's. Bullet refreshes it when
      // it works on the constraint, so a body moved by hand since then does not show here yet.
      frame = static_cast<btSliderConstraint*>(c)->getCalculatedTransformA();
      return true;
    case JointKind3D::SixDOF:
      frame = static_cast<btGeneric6DofConstraint*>(c)->getCalculatedTransformA();
      return true;
    case JointKind3D::Fixed:
      Report3DPhysicsError(command, "Fixed Joint Position does not change");
      return false;
    case JointKind3D::PointToPoint:
      Report3DPhysicsError(command, "Point 2 Point joint does not change");
      return false;
  }
  return false;
}

}  // namespace

// The flag is on only above 0; zero and negative values let the two bodies go on colliding. The
// cone-twist command reads it the same way.
uint32_t Create3DPhysicsHingeJoint(uint32_t objectA, uint32_t objectB, uint32_t positionVec3, uint32_t rotationVec3,
                                   int disableCollisions) {
  return CreateRotatedJoint(objectA, objectB, positionVec3, rotationVec3, disableCollisions > 0, Builder::Hinge,
                            "Create3DPhysicsHingeJoint");
}

uint32_t Create3DPhysicsConeTwistJoint(uint32_t objectA, uint32_t objectB, uint32_t positionVec3,
                                       uint32_t rotationVec3, int disableCollisions) {
  return CreateRotatedJoint(objectA, objectB, positionVec3, rotationVec3, disableCollisions > 0, Builder::ConeTwist,
                            "Create3DPhysicsConeTwistJoint");
}

uint32_t Create3DPhysicsSliderJoint(uint32_t objectA, uint32_t objectB, uint32_t positionVec3,
                                    uint32_t rotationVec3) {
  // The flag passed here has no effect, since the slider builder turns collisions between the pair
  // off itself.
  return CreateRotatedJoint(objectA, objectB, positionVec3, rotationVec3, true, Builder::Slider,
                            "Create3DPhysicsSliderJoint");
}

uint32_t Create3DPhysics6DOFJoint(uint32_t objectA, uint32_t objectB, uint32_t positionVec3, uint32_t rotationVec3) {
  return CreateRotatedJoint(objectA, objectB, positionVec3, rotationVec3, true, Builder::SixDOF,
                            "Create3DPhysics6DOFJoint");
}

// Takes no rotation vector, because a fixed joint has no axis to choose.
uint32_t Create3DPhysicsFixedJoint(uint32_t objectA, uint32_t objectB, uint32_t positionVec3) {
  btRigidBody* a = nullptr;
  btRigidBody* b = nullptr;
  if (!FindBodies(objectA, objectB, positionVec3, "Create3DPhysicsFixedJoint", a, b)) return 0;
  btTransform world;
  // A world frame without rotation is enough: each body's frame takes up the inverse of its own
  // rotation, so the bodies are held at the relative angle they have now.
  world.setIdentity();
  world.setOrigin(GetVector3Value(positionVec3) / GetCurrent3DPhysicsWorld()->GetScale());
  btTransform inA, inB;
  CalculateJointFrames(*a, *b, world, inA, inB);
  return Register3DPhysicsJoint(CreateFixedConstraint(*a, *b, inA, inB), JointKind3D::Fixed);
}

void Delete3DPhysicsJoint(uint32_t jointID) {
  // The joint's destructor works on the current world, so there must be one before anything is
  // deleted.
  if (!Check3DPhysicsWorld()) return;
  if (!joints3D.GetItem(jointID)) {
    Error("Delete3DPhysicsJoint: Joint Id is not valid");
    return;
  }
  // The item leaves the registry before it is destroyed, so the ID never leads to a deleted joint.
  delete joints3D.RemoveItem(jointID);
}

// Disabling keeps the constraint in the world and its settings intact, so the joint can be
// switched on again. Zero and negative values disable.
void Set3DPhysicsJointEnabled(uint32_t jointID, int enabled) {
  if (!Check3DPhysicsWorld()) return;
  if (Joint* joint = Find3DPhysicsJointForCommand(jointID, "Set3DPhysicsJointEnabled"))
    joint->GetConstraint()->setEnabled(enabled > 0);
}

// Bullet disables a constraint whose impulse reaches its breaking threshold, so 0 can also mean
// that the joint broke. An invalid joint gives 0 after its error message.
int Get3DPhysicsJointEnabled(uint32_t jointID) {
  if (!Check3DPhysicsWorld()) return 0;
  const Joint* joint = Find3DPhysicsJointForCommand(jointID, "Get3DPhysicsJointEnabled");
  return joint && joint->GetConstraint()->isEnabled() ? 1 : 0;
}

// The value is multiplied by the sum of both masses. A joint with a static or kinematic body keeps
// its former threshold, and no error is raised for it.
void Set3DPhysicsJointBreakingThreshold(uint32_t jointID, float threshold) {
  if (!Check3DPhysicsWorld()) return;
  if (Joint* joint = Find3DPhysicsJointForCommand(jointID, "Set3DPhysicsJointBreakingThreshold"))
    SetConstraintBreakingThreshold(*joint->GetConstraint(), threshold);
}

// Each successful call creates a new vector in scaled units and returns its ID; 0 means that no
// frame could be read and no vector was made.
uint32_t Get3DPhysicsJointPositionVector(uint32_t jointID) {
  btTransform frame;
  if (!GetJointWorldFrame(jointID, "Get3DPhysicsJointPositionVector", frame)) return 0;
  const btVector3 p = frame.getOrigin() * GetCurrent3DPhysicsWorld()->GetScale();
  return CreateVector3(p.x(), p.y(), p.z());
}

uint32_t Get3DPhysicsJointRotationVector(uint32_t jointID) {
  btTransform frame;
  if (!GetJointWorldFrame(jointID, "Get3DPhysicsJointRotationVector", frame)) return 0;
  btQuaternion q;
  frame.getBasis().getRotation(q);
  return CreateVector3(q.x() * kRadiansToDegrees, q.y() * kRadiansToDegrees, q.z() * kRadiansToDegrees);
}

}  // namespace zyr
