// A 3D object as Bullet sees it: transform, collision size and collision triangles.
#include "physics3d/objectgeometry3d.h"

#include <cmath>

#include "core/degrees.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "scene3d/face.h"
#include "zyr.h"

namespace zyr {
namespace {

// Calls visit with each corner of the object's collision faces, scaled by the object's scale.
// Every mesh with the collision flag counts, skinned ones too; an instance's mesh has the faces
// of the vertices it draws, its source's.
template <class Visit>
void ForEachScaledCorner(uint32_t objectID, Visit visit) {
  // A missing object yields no visits, so the callers fall back on their results for no corners: a
  // 1 x 1 x 1 size or an empty triangle list.
  const cObject3D* object = GetObjectPtr(objectID);
  if (!object) return;
  const ZYRVector& s = object->GetLocalScale();
  for (uint32_t i = 0; i < object->GetNumMeshes(); ++i) {
    const cMesh& mesh = *object->GetMesh(i);
    if (!(mesh.flags & cMesh::kCollision)) continue;
    Face* last = nullptr;
    // The faces come as a linked list that this loop must delete. The next pointer is read before
    // each delete, since the face is gone afterwards.
    for (Face* face = mesh.Source().CreateCollisionFaces(&last); face;) {
      for (const ZYRVector* p : {&face->P0, &face->P1, &face->P2}) visit(btVector3(p->x * s.x, p->y * s.y, p->z * s.z));
      Face* next = face->next;
      delete face;
      face = next;
    }
  }
}

}  // namespace

btTransform GetObjectTransform3D(uint32_t objectID, float scale) {
  btMatrix3x3 basis;
  // The object's angles are in degrees, Bullet's in radians.
  basis.setEulerZYX(GetObjectAngleX(objectID) * kDegreesToRadians, GetObjectAngleY(objectID) * kDegreesToRadians,
                    GetObjectAngleZ(objectID) * kDegreesToRadians);
  // Only the origin is divided: at scale 40, an object at x = 80 gets a Bullet origin of x = 2.
  const btVector3 origin(GetObjectX(objectID) / scale, GetObjectY(objectID) / scale, GetObjectZ(objectID) / scale);
  return btTransform(basis, origin);
}

void SetObjectFromTransform3D(uint32_t objectID, const btTransform& transform, float scale) {
  SetObjectFromTransformRotated3D(objectID, transform, btQuaternion::getIdentity(), scale);
}

void SetObjectFromTransformRotated3D(uint32_t objectID, const btTransform& transform, const btQuaternion& rotation,
                                     float scale) {
  cObject3D* object = GetObjectPtr(objectID);
  if (!object) return;
  // With the given rotation on the right, it acts first, in the body's own frame, and the
  // transform's rotation then turns the result.
  const btQuaternion q = transform.getRotation() * rotation;
  // SetNodeRotation takes w first, whereas btQuaternion's constructor takes it last.
  object->SetNodeRotation(q.w(), q.x(), q.y(), q.z());
  const btVector3& p = transform.getOrigin();
  object->SetPosition(p.x() * scale, p.y() * scale, p.z() * scale);
}

btVector3 GetObjectCollisionSize3D(uint32_t objectID) {
  // The bounds start inside out, so the first corner visited sets both of them.
  btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  btVector3 high(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
  bool any = false;
  ForEachScaledCorner(objectID, [&](const btVector3& p) {
    low.setMin(p);
    high.setMax(p);
    any = true;
  });
  // Without the flag, no corners would give a huge negative size. A flat mesh still reports 0
  // along its thin axis.
  return any ? high - low : btVector3(1, 1, 1);
}

float GetObjectLargestExtent3D(uint32_t objectID) {
  const btVector3 size = GetObjectCollisionSize3D(objectID);
  // maxAxis returns an index, not a length: a size of (2, 5, 3) gives axis 1 and so 5.
  return size[size.maxAxis()];
}

btAlignedObjectArray<btVector3> BuildObjectTriangleList3D(uint32_t objectID, float scale) {
  btAlignedObjectArray<btVector3> vertices;
  // Corners arrive as P0, P1, P2 of one face after another, so entries 3n to 3n + 2 form triangle
  // n.
  ForEachScaledCorner(objectID, [&](const btVector3& p) { vertices.push_back(p / scale); });
  return vertices;
}

}  // namespace zyr
