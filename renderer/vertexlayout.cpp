#include "vertexlayout.h"

#include <algorithm>

namespace zyr {

ZYRVertexLayout::~ZYRVertexLayout() { delete[] offsets; }

void ZYRVertexLayout::Copy(const ZYRVertexLayout& other) {
  if (&other == this) return;
  delete[] offsets;
  offsets = nullptr;
  if (other.offsets) {
    offsets = new uint16_t[other.attributeCount];
    std::copy_n(other.offsets, other.attributeCount, offsets);
  }
  stride = other.stride;
  attributeCount = other.attributeCount;
  primitive = other.primitive;
}

uint32_t CountPolygons(uint32_t primitive, uint32_t count) {
  if (primitive == kPrimitiveTriangleList) return count / 3;
  // A strip of fewer than three vertices makes no triangle (count - 2 would wrap).
  if (primitive == kPrimitiveTriangleStrip) return count > 2 ? count - 2 : 0;
  return 0;
}

}  // namespace zyr
