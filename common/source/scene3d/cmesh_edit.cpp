// Vertex edits that bake a transform into the attribute arrays, and the bone boxes.
#include <cmath>

#include "core/zyrquaternion.h"
#include "scene3d/cmesh.h"
#include "scene3d/vertexvectors.h"

namespace zyr {

namespace {

// The normal, tangent and binormal attributes that hold float data.
struct Directions {
  // Only the first count entries are set. They point into the mesh's attributes and are not owned.
  cVertexAttrib* list[3];
  int count = 0;
};

// Missing attributes and those FloatVectors turns down are left out, so callers need no null
// checks.
Directions DirectionsOf(const cMesh& mesh) {
  Directions d;
  for (cMesh::Slot slot : {cMesh::kNormal, cMesh::kTangent, cMesh::kBinormal}) {
    if (cVertexAttrib* attribute = FloatVectors(mesh.GetAttribute(slot))) d.list[d.count++] = attribute;
  }
  return d;
}

// A direction under a non-uniform scale: a flattened axis becomes the axis itself.
ZYRVector ScaledDirection(const ZYRVector& n, float x, float y, float z) {
  // These tests also keep the divisions below from dividing by zero. The first zero axis wins:
  // with x and y both 0 the result is (1, 0, 0).
  if (x == 0) return ZYRVector(1, 0, 0);
  if (y == 0) return ZYRVector(0, 1, 0);
  if (z == 0) return ZYRVector(0, 0, 1);
  // Dividing by the scale keeps a normal perpendicular to its stretched surface. Under scale (2,
  // 1, 1), (0.707, 0.707, 0) becomes (0.354, 0.707, 0), then (0.447, 0.894, 0) at unit length.
  ZYRVector scaled(n.x / x, n.y / y, n.z / z);
  scaled.Normalize();
  return scaled;
}

}  // namespace

// Only positions move, since directions do not change under a translation. Passing false for
// rebuild lets a caller chain several edits and call ProcessVertexData once at the end.
void cMesh::TranslateVertices(float x, float y, float z, bool rebuild) {
  cVertexAttrib* position = FloatVectors(GetAttribute(kPosition));
  if (!position) return;
  for (uint32_t v = 0; v < vertexCount; ++v) {
    const ZYRVector p = ReadVector(*position, v);
    WriteVector(*position, v, ZYRVector(p.x + x, p.y + y, p.z + z));
  }
  if (rebuild) ProcessVertexData();
}

// Positions and directions turn together so that lighting still fits the surface. The quaternion
// is used as given, w first, and is not normalised here.
void cMesh::RotateVertices(float w, float x, float y, float z, bool rebuild) {
  const ZYRQuaternion q(w, x, y, z);
  bool changed = false;
  for (Slot slot : {kPosition, kNormal, kTangent, kBinormal}) {
    cVertexAttrib* attribute = FloatVectors(GetAttribute(slot));
    if (!attribute) continue;
    for (uint32_t v = 0; v < vertexCount; ++v) {
      ZYRVector p = ReadVector(*attribute, v);
      p.Mult(q);
      WriteVector(*attribute, v, p);
    }
    changed = true;
  }
  // Nothing is rebuilt when no attribute could be edited.
  if (changed && rebuild) ProcessVertexData();
}

void cMesh::ScaleVertices(float x, float y, float z, bool rebuild) {
  bool changed = false;
  if (cVertexAttrib* position = FloatVectors(GetAttribute(kPosition))) {
    for (uint32_t v = 0; v < vertexCount; ++v) {
      const ZYRVector p = ReadVector(*position, v);
      WriteVector(*position, v, ZYRVector(p.x * x, p.y * y, p.z * z));
    }
    changed = true;
  }
  // Two comparisons cover all three axes. Scale (2, 2, 2) leaves the directions untouched, while
  // (2, 1, 1) rewrites them.
  const bool uniform = std::fabs(x - y) < 0.000001f && std::fabs(y - z) < 0.000001f;
  if (!uniform) {
    const Directions directions = DirectionsOf(*this);
    for (int i = 0; i < directions.count; ++i) {
      for (uint32_t v = 0; v < vertexCount; ++v)
        WriteVector(*directions.list[i], v, ScaledDirection(ReadVector(*directions.list[i], v), x, y, z));
      changed = true;
    }
  }
  if (changed && rebuild) ProcessVertexData();
}

// Grows the box to hold the vertices that the given bone influences, after moving them by the
// bone's offset. On an early return, or when no vertex qualifies, the box stays as it was.
void cMesh::ExtendBoneBounds(uint32_t boneIndex, const ZYRVector& offsetPosition, const ZYRQuaternion& offsetRotation,
                             BoundingBox& box) const {
  if (!(flags & kSkinned)) return;
  const cVertexAttrib* position = FloatVectors(GetAttribute(kPosition));
  const cVertexAttrib* bones = GetAttribute(kBoneIndices);
  const cVertexAttrib* weights = GetAttribute(kBoneWeights);
  // Bone indices are bytes and weights floats, four per vertex; fewer components give fewer
  // influences.
  if (!position || !bones || !bones->data || bones->type != cVertexAttrib::kUnsignedByte) return;
  if (!FloatVectors(weights)) return;

  // Starting from the box's present extent makes this a union, so calls for several meshes can add
  // to one box.
  float low[3] = {box.minX, box.minY, box.minZ}, high[3] = {box.maxX, box.maxY, box.maxZ};
  bool any = false;
  const uint32_t boneStride = bones->components, weightStride = weights->components;
  // Bytes with 4 components and weights with 2 give 2 influences, but each array is still stepped
  // by its own component count.
  const uint32_t influences = std::min<uint32_t>({4, boneStride, weightStride});
  for (uint32_t v = 0; v < vertexCount; ++v) {
    for (uint32_t k = 0; k < influences; ++k) {
      const uint32_t bone = bones->Bytes()[uint64_t(v) * boneStride + k];
      const float weight = weights->Floats()[uint64_t(v) * weightStride + k];
      // A weight of exactly 0.3 is skipped, and the negated test skips NaN too.
      if (bone != boneIndex || !(weight > 0.3f)) continue;
      ZYRVector p = ReadVector(*position, v);
      // Rotation comes before the offset is added; the other order would turn the offset as well.
      p.Mult(offsetRotation);
      const float xyz[3] = {p.x + offsetPosition.x, p.y + offsetPosition.y, p.z + offsetPosition.z};
      for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], xyz[axis]);
        high[axis] = std::max(high[axis], xyz[axis]);
      }
      any = true;
    }
  }
  if (any) box.Set(low[0], low[1], low[2], high[0], high[1], high[2]);
}

}  // namespace zyr
