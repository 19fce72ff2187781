// How Bullet sees a 3D object: its transform, its collision size and its collision triangles,
// all from the faces of its meshes that take part in collision, scaled by the object's scale.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace zyr {

// Basis from the object's Euler angles (Z * Y * X), origin its position / s.
btTransform GetObjectTransform3D(uint32_t objectID, float scale);
// Moves the object to a Bullet transform; origin * s. Nothing when the object is gone.
void SetObjectFromTransform3D(uint32_t objectID, const btTransform& transform, float scale);
// The same, the object turned by the transform's rotation times the given one.
void SetObjectFromTransformRotated3D(uint32_t objectID, const btTransform& transform, const btQuaternion& rotation,
                                     float scale);
// The box around the scaled faces in object units; 1 x 1 x 1 without faces.
btVector3 GetObjectCollisionSize3D(uint32_t objectID);
// The largest component of the collision size.
float GetObjectLargestExtent3D(uint32_t objectID);
// Three corners per face, scaled and divided by s, in the object's local frame.
btAlignedObjectArray<btVector3> BuildObjectTriangleList3D(uint32_t objectID, float scale);

}  // namespace zyr
