// Registered 3D objects whose one mesh is a given triangle set, for the cast tests and
// benchmark. A renderer must be installed.
#pragma once

#include <vector>

#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "triangle_sets.h"
#include "zyr.h"

namespace scene3dtest {

// A new object under an issued ID, its mesh the triangles as they stand (three vertices each).
inline uint32_t CreateTriangleObject(const std::vector<Triangle>& triangles) {
  const uint32_t id = zyr::CreateObjectBox(1, 1, 1);
  zyr::cObject3D* object = zyr::GetObjectPtr(id);
  zyr::cMesh* mesh = new zyr::cMesh(object);
  mesh->vertexCount = uint32_t(triangles.size() * 3);
  mesh->MakeAttributes(1);
  float* p = mesh->SetFloatAttribute(0, "position", 3);
  for (const Triangle& t : triangles) {
    for (const zyr::ZYRVector& corner : t) {
      *p++ = corner.x;
      *p++ = corner.y;
      *p++ = corner.z;
    }
  }
  mesh->ProcessVertexData();
  object->SetMeshes(1, &mesh);
  return id;
}

}  // namespace scene3dtest
