// The commands that replace a body's shape and add children to a compound shape.
#include <initializer_list>
#include <utility>

#include "core/zyrstring.h"
#include "physics3d/objectgeometry3d.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/rigidbody3d.h"
#include "physics3d/shapes3d.h"
#include "physics3d/vector3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// Runs make on the object's body when the preamble passes, and sets the shape it returns.
template <class Make>
void SetShape(uint32_t objID, const char* command, Make make) {
  // make is passed as a callable so that it runs only once the world, object and body are known to
  // exist. Its size and scale lookups depend on that, and no shape is allocated that would have no
  // body to go to.
  if (btRigidBody* body = Find3DPhysicsBodyForCommand(objID, command)) ReplaceBodyShape3D(body, make());
}

// The vector forms read the vector before the object checks.
template <class Make>
void SetShapeFromVector(uint32_t objID, uint32_t vectorID, const char* command, const char* vectorMessage, Make make) {
  // The world comes first because the next line needs its scale. If both the vector ID and the
  // object ID are bad, the vector is the one reported.
  if (!Check3DPhysicsWorld() || !Check3DPhysicsVectorID(vectorID, vectorMessage)) return;
  // Sizes are divided by the world scale before they reach Bullet: at a scale of 10, (20, 40, 60)
  // becomes (2, 4, 6).
  const btVector3 size = GetVector3Value(vectorID) / Current3DPhysicsScale();
  SetShape(objID, command, [&] { return make(size); });
}

// Needs a current world and an existing object, so it is called inside the make callables, after
// the checks.
btVector3 CollisionSize(uint32_t objID) { return GetObjectCollisionSize3D(objID) / Current3DPhysicsScale(); }

// The body, whose shape is a compound, after the preamble and the vector checks, or null.
btRigidBody* FindCompoundBody(uint32_t objID, const char* command,
                              std::initializer_list<std::pair<uint32_t, const char*>> vectors) {
  btRigidBody* body = Find3DPhysicsBodyForCommand(objID, command);
  if (!body) return nullptr;
  // Vectors are checked in list order after the body, and the first bad one ends the command with
  // a message such as "AddObjectShapeBox: sizeVec3 ID not valid".
  for (const auto& [vectorID, what] : vectors) {
    ZYRString message;
    message.Format("%s: %s", command, what);
    if (!Check3DPhysicsVectorID(vectorID, message.GetStr())) return nullptr;
  }
  // Children can only go into a compound, so the body must have been given one first, for instance
  // by SetObjectShapeCompound.
  if (body->getCollisionShape()->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
    Report3DPhysicsError(command, "Object needs to be set to compound shape to be able to add shape");
    return nullptr;
  }
  return body;
}

constexpr const char* kNoFaces = "Object has no collision faces";
constexpr const char* kPosition = "positionVec3 ID not valid";
constexpr const char* kRotation = "rotationVec3 ID not valid";
constexpr const char* kSize = "sizeVec3 ID not valid";

// Box, capsule, cone and cylinder children: placed and turned by their vectors; the size vector
// is divided by s * sizeFactor.
template <class Make>
void AddTurnedChild(uint32_t objID, uint32_t positionVec, uint32_t rotationVec, uint32_t sizeVec, const char* command,
                    float sizeFactor, Make make) {
  btRigidBody* body =
      FindCompoundBody(objID, command, {{positionVec, kPosition}, {rotationVec, kRotation}, {sizeVec, kSize}});
  if (!body) return;
  const btVector3 angles = GetVector3Radians(rotationVec);
  btMatrix3x3 basis;
  // The angles are in radians, and the turn is applied about x first, then y, then z, all within
  // the compound's own space.
  basis.setEulerZYX(angles.x(), angles.y(), angles.z());
  const btTransform transform(basis, GetVector3Value(positionVec) / Current3DPhysicsScale());
  // A sizeFactor of 0.5 doubles the result: at a scale of 10, a size of 4 becomes 4 / (10 * 0.5) =
  // 0.8, while a factor of 1 gives 0.4. The child is made only now, after all checks, so a failed
  // command leaves none behind.
  AddCompoundChild3D(body, transform, make(GetVector3Value(sizeVec) / (Current3DPhysicsScale() * sizeFactor)));
}

}  // namespace

void SetObjectShapeBox(uint32_t objID) {
  SetShape(objID, "SetObjectShapeBox", [&] { return CreateBoxShape3D(CollisionSize(objID)); });
}

void SetObjectShapeBox(uint32_t objID, uint32_t sizeVectorID) {
  SetShapeFromVector(objID, sizeVectorID, "SetObjectShapeBox", "SetObjectShapeBox: vector ID is not valid",
                     [](const btVector3& size) { return CreateBoxShape3D(size); });
}

void SetObjectShapeBox(uint32_t objID, float sizeX, float sizeY, float sizeZ) {
  SetShape(objID, "SetObjectShapeBox",
           [&] { return CreateBoxShape3D(btVector3(sizeX, sizeY, sizeZ) / Current3DPhysicsScale()); });
}

void SetObjectShapeCapsule(uint32_t objID, int axis) {
  SetShape(objID, "SetObjectShapeCapsule", [&] { return CreateCapsuleShape3D(CollisionSize(objID), axis); });
}

void SetObjectShapeCapsule(uint32_t objID, int axis, uint32_t sizeVectorID) {
  // The callable runs before SetShapeFromVector returns, so axis can be captured by reference.
  SetShapeFromVector(objID, sizeVectorID, "SetObjectShapeCapsule", "SetObjectShapeCapsule: vector ID is not valid",
                     [&](const btVector3& size) { return CreateCapsuleShape3D(size, axis); });
}

void SetObjectShapeCapsule(uint32_t objID, int axis, float sizeX, float sizeY, float sizeZ) {
  SetShape(objID, "SetObjectShapeCapsule",
           [&] { return CreateCapsuleShape3D(btVector3(sizeX, sizeY, sizeZ) / Current3DPhysicsScale(), axis); });
}

void SetObjectShapeCone(uint32_t objID, int axis) {
  SetShape(objID, "SetObjectShapeCone", [&] { return CreateConeShape3D(CollisionSize(objID), axis); });
}

void SetObjectShapeCone(uint32_t objID, int axis, float height, float diameter) {
  // The diameter goes in x and z and the height in y whichever axis is chosen; the axis is passed
  // on separately. Height 30 and diameter 10 at a scale of 10 give (1, 3, 1).
  SetShape(objID, "SetObjectShapeCone",
           [&] { return CreateConeShape3D(btVector3(diameter, height, diameter) / Current3DPhysicsScale(), axis); });
}

void SetObjectShapeCylinder(uint32_t objID, int axis) {
  SetShape(objID, "SetObjectShapeCylinder", [&] { return CreateCylinderShape3D(CollisionSize(objID), axis); });
}

void SetObjectShapeCylinder(uint32_t objID, int axis, float height, float diameter) {
  // Height stays in y here as well, even when the axis is not y.
  SetShape(objID, "SetObjectShapeCylinder", [&] {
    return CreateCylinderShape3D(btVector3(diameter, height, diameter) / Current3DPhysicsScale(), axis);
  });
}

void SetObjectShapeSphere(uint32_t objID) {
  // A sphere takes one number, so the object's largest extent stands in for the diameter that the
  // other overload is given.
  SetShape(objID, "SetObjectShapeSphere",
           [&] { return CreateSphereShape3D(GetObjectLargestExtent3D(objID) / Current3DPhysicsScale()); });
}

void SetObjectShapeSphere(uint32_t objID, float diameter) {
  SetShape(objID, "SetObjectShapeSphere", [&] { return CreateSphereShape3D(diameter / Current3DPhysicsScale()); });
}

void SetObjectShapeCompound(uint32_t objID) {
  // The compound starts empty and gets its children from the AddObjectShape commands. The true
  // turns on Bullet's bounding tree over the children.
  SetShape(objID, "SetObjectShapeCompound", [] { return new btCompoundShape(true); });
}

void SetObjectShapeConvexHull(uint32_t objID) {
  constexpr const char* kCommand = "SetObjectShapeConvexHull";
  btRigidBody* body = Find3DPhysicsBodyForCommand(objID, kCommand);
  if (!body) return;
  btCollisionShape* hull = CreateObjectConvexHull3D(objID, true);
  // SetShape is not used here because making the hull can fail. Returning before the replacement
  // leaves the body with its old shape.
  if (!hull) {
    Report3DPhysicsError(kCommand, kNoFaces);
    return;
  }
  ReplaceBodyShape3D(body, hull);
}

void SetObjectShapeStaticPolygon(uint32_t objID) {
  constexpr const char* kCommand = "SetObjectShapeStaticPolygon";
  btRigidBody* body = Find3DPhysicsBodyForCommand(objID, kCommand);
  if (!body) return;
  btCollisionShape* mesh = CreateObjectTriangleMeshShape3D(objID);
  // An object without faces keeps its old shape, mass and flags, since nothing on the body has
  // been changed yet.
  if (!mesh) {
    Report3DPhysicsError(kCommand, kNoFaces);
    return;
  }
  // The mesh must be in place before MakeBodyStaticMesh3D, which casts the body's current shape to
  // a triangle mesh. Mass 0 also spares the mesh an inertia calculation, which Bullet does not
  // support for triangle meshes.
  ReplaceBodyShape3D(body, mesh);
  SetBodyMass3D(body, 0);
  MakeBodyStaticMesh3D(body);
}

void AddObjectShapeBox(uint32_t objID, uint32_t positionVectorID, uint32_t rotationVectorID, uint32_t sizeVectorID) {
  AddTurnedChild(objID, positionVectorID, rotationVectorID, sizeVectorID, "AddObjectShapeBox", 0.5f,
                 [](const btVector3& size) { return CreateBoxShape3D(size); });
}

void AddObjectShapeCapsule(uint32_t objID, uint32_t positionVectorID, uint32_t rotationVectorID, uint32_t sizeVectorID,
                           int axis) {
  AddTurnedChild(objID, positionVectorID, rotationVectorID, sizeVectorID, "AddObjectShapeCapsule", 0.5f,
                 [&](const btVector3& size) { return CreateCapsuleShape3D(size, axis); });
}

void AddObjectShapeCone(uint32_t objID, uint32_t positionVectorID, uint32_t rotationVectorID, uint32_t sizeVectorID,
                        int axis) {
  // The factor of 1 means a cone's size is divided by the world scale alone, unlike the box,
  // capsule and cylinder children.
  AddTurnedChild(objID, positionVectorID, rotationVectorID, sizeVectorID, "AddObjectShapeCone", 1.0f,
                 [&](const btVector3& size) { return CreateConeShape3D(size, axis); });
}

void AddObjectShapeCylinder(uint32_t objID, uint32_t positionVectorID, uint32_t rotationVectorID, uint32_t sizeVectorID,
                            int axis) {
  AddTurnedChild(objID, positionVectorID, rotationVectorID, sizeVectorID, "AddObjectShapeCylinder", 0.5f,
                 [&](const btVector3& size) { return CreateCylinderShape3D(size, axis); });
}

void AddObjectShapeSphere(uint32_t objID, uint32_t positionVectorID, float diameter) {
  // Turning a sphere about its centre changes nothing, so only a position vector is needed and
  // checked.
  btRigidBody* body = FindCompoundBody(objID, "AddObjectShapeSphere", {{positionVectorID, kPosition}});
  if (!body) return;
  // The identity basis leaves the child unturned; position and diameter are each divided by the
  // world scale, with no size factor.
  const btTransform transform(btMatrix3x3::getIdentity(), GetVector3Value(positionVectorID) / Current3DPhysicsScale());
  AddCompoundChild3D(body, transform, CreateSphereShape3D(diameter / Current3DPhysicsScale()));
}

}  // namespace zyr
