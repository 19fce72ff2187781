// Positions, normals, tangents and binormals as the edits, bounds and collision faces see them:
// x, y, z of a float attribute, whatever its component count. Components the attribute lacks
// read as 0 and are never written.
#pragma once

#include <algorithm>

#include "core/zyrvector.h"
#include "scene3d/cmesh.h"

namespace zyr {

// The attribute when it holds float data, else null.
template <class Attribute>
Attribute* FloatVectors(Attribute* attribute) {
  return attribute && attribute->data && attribute->type == cVertexAttrib::kFloat ? attribute : nullptr;
}

inline ZYRVector ReadVector(const cVertexAttrib& attribute, uint32_t vertex) {
  const float* p = attribute.Floats() + uint64_t(vertex) * attribute.components;
  float v[3] = {0, 0, 0};
  std::copy_n(p, std::min<int>(attribute.components, 3), v);
  return ZYRVector(v[0], v[1], v[2]);
}

inline void WriteVector(cVertexAttrib& attribute, uint32_t vertex, const ZYRVector& value) {
  float* p = attribute.Floats() + uint64_t(vertex) * attribute.components;
  const float v[3] = {value.x, value.y, value.z};
  std::copy_n(v, std::min<int>(attribute.components, 3), p);
}

}  // namespace zyr
