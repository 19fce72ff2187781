// The Bullet shapes of 3D bodies. Sizes are whole extents in physics units; the axis argument
// selects x (0), y (1) or z (anything else).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace zyr {

btBoxShape* CreateBoxShape3D(const btVector3& size);
btSphereShape* CreateSphereShape3D(float diameter);
btCapsuleShape* CreateCapsuleShape3D(const btVector3& size, int axis);
btConeShape* CreateConeShape3D(const btVector3& size, int axis);
btCylinderShape* CreateCylinderShape3D(const btVector3& size, int axis);
// The object's collision triangles in a BVH mesh shape; null when it has none.
btBvhTriangleMeshShape* CreateObjectTriangleMeshShape3D(uint32_t objectID);
// The convex hull of the object's collision triangles, reduced with Bullet's shape hull when
// asked; null when it has none.
btConvexHullShape* CreateObjectConvexHull3D(uint32_t objectID, bool reduce);
// The body's old shape is deleted and the new one takes its place. The body's pairs are dropped
// so that the next step chooses their collision algorithms for the new shape: an algorithm kept
// from the old one would read the new shape as the old kind.
void ReplaceBodyShape3D(btRigidBody* body, btCollisionShape* shape);
// Adds a child to the body's compound shape.
void AddCompoundChild3D(btRigidBody* body, const btTransform& transform, btCollisionShape* child);
// Deletes a shape with what it owns: a triangle mesh's mesh and edge info, a compound's children.
void DeleteCollisionShape3D(btCollisionShape* shape);

}  // namespace zyr
