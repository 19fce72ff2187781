// Triangle sets shared by the collision tree tests and benchmark: a height map built by the
// mesh's own chunk builder and a seeded soup of random triangles.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/zyrvector.h"
#include "scene3d/cmesh.h"
#include "scene3d/face.h"

namespace scene3dtest {

using Triangle = std::array<zyr::ZYRVector, 3>;

// The (size + 1) x (size + 1) samples of rolling hills with noise.
inline std::vector<uint16_t> HeightSamples(uint32_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> noise(-800, 800);
  std::vector<uint16_t> heights(size_t(size + 1) * (size + 1));
  for (uint32_t i = 0; i <= size; ++i) {
    for (uint32_t j = 0; j <= size; ++j) {
      const float hills = 30000 + 15000 * std::sin(float(i) * 0.11f) * std::cos(float(j) * 0.07f);
      heights[size_t(i) * (size + 1) + j] = uint16_t(hills + float(noise(random)));
    }
  }
  return heights;
}

// The collision faces of a size x size height map of those hills, 100 units across and up to
// 20 high.
inline std::vector<Triangle> HeightMapTriangles(uint32_t size, uint32_t seed) {
  const std::vector<uint16_t> heights = HeightSamples(size, seed);
  zyr::cMesh mesh(nullptr);
  mesh.CreateHeightMapChunk(heights.data(), size, size, 0, size, 0, size, 100, 20, 100);
  std::vector<Triangle> triangles;
  zyr::Face* faces = mesh.CreateCollisionFaces(nullptr);
  while (faces) {
    triangles.push_back({faces->P0, faces->P1, faces->P2});
    zyr::Face* next = faces->next;
    delete faces;
    faces = next;
  }
  return triangles;
}

// count triangles of sides up to 2 scattered over a box from the origin, by default the
// height map's.
inline std::vector<Triangle> RandomTriangles(uint32_t count, uint32_t seed, float across = 100, float high = 30) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> place(0, across), height(0, high), size(-1, 1);
  std::vector<Triangle> triangles;
  while (triangles.size() < count) {
    const zyr::ZYRVector c(place(random), height(random), place(random));
    Triangle t;
    for (zyr::ZYRVector& p : t) p = zyr::ZYRVector(c.x + size(random), c.y + size(random), c.z + size(random));
    zyr::Face check;
    if (check.Setup(0, t[0], t[1], t[2])) triangles.push_back(t);
  }
  return triangles;
}

// A face list of the triangles, numbered by their place in the set.
inline zyr::Face* FacesOf(const std::vector<Triangle>& triangles) {
  zyr::Face* head = nullptr;
  for (size_t i = triangles.size(); i-- > 0;) {
    zyr::Face* face = new zyr::Face;
    face->Setup(int32_t(i), triangles[i][0], triangles[i][1], triangles[i][2]);
    face->next = head;
    head = face;
  }
  return head;
}

}  // namespace scene3dtest
