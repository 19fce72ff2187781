// The mesh's triangles as collision faces.
#include "scene3d/cmesh.h"
#include "scene3d/face.h"
#include "scene3d/vertexvectors.h"
#include "zyr.h"

namespace zyr {

Face* cMesh::CreateCollisionFaces(Face** lastFace) const {
  const cVertexAttrib* position = FloatVectors(GetAttribute(kPosition));
  if (!position) {
    Warning("No vertex position attribute found to build collision data");
    return nullptr;
  }
  if (position->components <= 2) {
    Warning("Not enough vertex position components to build collision data");
    return nullptr;
  }

  Face* head = nullptr;
  Face* tail = nullptr;
  // Degenerate triangles and those naming a vertex past the end make no face.
  auto add = [&](int32_t id, uint32_t a, uint32_t b, uint32_t c) {
    if (a >= vertexCount || b >= vertexCount || c >= vertexCount) return;
    Face* face = new Face;
    if (!face->Setup(id, ReadVector(*position, a), ReadVector(*position, b), ReadVector(*position, c))) {
      delete face;
      return;
    }
    face->next = head;
    head = face;
    if (!tail) tail = face;
  };

  if (!indices) {
    for (uint32_t i = 0; i < vertexCount / 3; ++i) add(int32_t(i), 3 * i, 3 * i + 1, 3 * i + 2);
  } else if (primitive == kPrimitiveTriangleList) {
    for (uint32_t i = 0; i < indexCount / 3; ++i)
      add(int32_t(i), indices[3 * i], indices[3 * i + 1], indices[3 * i + 2]);
  } else if (primitive == kPrimitiveTriangleStrip) {
    // Every second triangle of a strip is wound the other way round.
    for (uint32_t j = 2; j < indexCount; ++j) {
      if (j % 2 == 0)
        add(int32_t(j), indices[j - 2], indices[j - 1], indices[j]);
      else
        add(int32_t(j), indices[j - 2], indices[j], indices[j - 1]);
    }
  }
  if (head && lastFace) *lastFace = tail;
  return head;
}

}  // namespace zyr
