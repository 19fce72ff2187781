// The Bullet shapes of 3D bodies and their deletion.
#include "physics3d/shapes3d.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include "physics3d/objectgeometry3d.h"
#include "physics3d/physicsworld3d.h"

namespace zyr {

btBoxShape* CreateBoxShape3D(const btVector3& size) { return new btBoxShape(size / 2); }

btSphereShape* CreateSphereShape3D(float diameter) { return new btSphereShape(diameter / 2); }

// The capsule's height is the distance between the centres of its half spheres, so its whole
// length along the axis is the size's component on that axis.
btCapsuleShape* CreateCapsuleShape3D(const btVector3& size, int axis) {
  if (axis == 0) return new btCapsuleShapeX(size.y() / 2, size.x() - size.y());
  if (axis == 1) return new btCapsuleShape(size.x() / 2, size.y() - size.x());
  return new btCapsuleShapeZ(size.y() / 2, size.z() - size.y());
}

btConeShape* CreateConeShape3D(const btVector3& size, int axis) {
  if (axis == 0) return new btConeShapeX(size.y() / 2, size.x());
  if (axis == 1) return new btConeShape(size.x() / 2, size.y());
  return new btConeShapeZ(size.y() / 2, size.z());
}

btCylinderShape* CreateCylinderShape3D(const btVector3& size, int axis) {
  if (axis == 0) return new btCylinderShapeX(size / 2);
  if (axis == 1) return new btCylinderShape(size / 2);
  return new btCylinderShapeZ(size / 2);
}

btBvhTriangleMeshShape* CreateObjectTriangleMeshShape3D(uint32_t objectID) {
  const btAlignedObjectArray<btVector3> vertices =
      BuildObjectTriangleList3D(objectID, GetCurrent3DPhysicsWorld()->GetScale());
  if (vertices.size() == 0) return nullptr;
  // The object's faces are clockwise seen from outside; Bullet's front faces (the side its ray
  // back-face filter and internal-edge contacts take as outside) are counter-clockwise.
  auto* mesh = new btTriangleMesh(true, true);
  for (int i = 0; i + 2 < vertices.size(); i += 3) mesh->addTriangle(vertices[i], vertices[i + 2], vertices[i + 1]);
  return new btBvhTriangleMeshShape(mesh, true, true);
}

btConvexHullShape* CreateObjectConvexHull3D(uint32_t objectID, bool reduce) {
  const btAlignedObjectArray<btVector3> vertices =
      BuildObjectTriangleList3D(objectID, GetCurrent3DPhysicsWorld()->GetScale());
  if (vertices.size() == 0) return nullptr;
  auto* hull = new btConvexHullShape(&vertices[0].x(), vertices.size(), sizeof(btVector3));
  hull->setMargin(0);
  if (!reduce) return hull;
  btShapeHull reduced(hull);
  reduced.buildHull(hull->getMargin());
  delete hull;
  hull = new btConvexHullShape(&reduced.getVertexPointer()->x(), reduced.numVertices(), sizeof(btVector3));
  hull->setMargin(0);
  return hull;
}

namespace {

// The broadphase bounds of a body whose shape changed: casts find bodies by them, and the world
// would refresh them only at its next step.
void RefreshBodyBounds(btRigidBody* body) {
  if (body->getBroadphaseHandle()) GetCurrentDynamicsWorld3D()->updateSingleAabb(body);
}

}  // namespace

void ReplaceBodyShape3D(btRigidBody* body, btCollisionShape* shape) {
  btCollisionShape* old = body->getCollisionShape();
  body->setCollisionShape(shape);
  if (btBroadphaseProxy* proxy = body->getBroadphaseHandle()) {
    btDiscreteDynamicsWorld* world = GetCurrentDynamicsWorld3D();
    world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, world->getDispatcher());
  }
  RefreshBodyBounds(body);
  DeleteCollisionShape3D(old);
}

void AddCompoundChild3D(btRigidBody* body, const btTransform& transform, btCollisionShape* child) {
  static_cast<btCompoundShape*>(body->getCollisionShape())->addChildShape(transform, child);
  RefreshBodyBounds(body);
}

void DeleteCollisionShape3D(btCollisionShape* shape) {
  if (!shape) return;
  if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
    auto* mesh = static_cast<btBvhTriangleMeshShape*>(shape);
    delete mesh->getTriangleInfoMap();
    delete mesh->getMeshInterface();
  } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    auto* compound = static_cast<btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) DeleteCollisionShape3D(compound->getChildShape(i));
  }
  delete shape;
}

}  // namespace zyr
