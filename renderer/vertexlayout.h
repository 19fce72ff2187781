// How one interleaved vertex feeds the attributes of the shader it is drawn with. Every
// attribute is read as 32-bit floats, with the component count the shader declares, from
// one vertex buffer.
#pragma once

#include <cstdint>

namespace zyr {

enum PrimitiveType : uint8_t {
  kPrimitiveTriangleList = 0,
  kPrimitiveTriangleStrip = 1,
  kPrimitiveTriangleFan = 2,
  kPrimitiveLineLoop = 3,
  kPrimitiveLineList = 4,
  kPrimitivePointList = 5,
};

class ZYRVertexLayout {
 public:
  ZYRVertexLayout() = default;
  ~ZYRVertexLayout();
  // Copies share no offsets array: use Copy.
  ZYRVertexLayout(const ZYRVertexLayout&) = delete;
  ZYRVertexLayout& operator=(const ZYRVertexLayout&) = delete;

  // Takes the other's stride, count and primitive, and a fresh array of its offsets (none when
  // it has none).
  void Copy(const ZYRVertexLayout& other);

  uint16_t* offsets = nullptr;  // byte offset of each shader attribute, in the shader's order; owned
  uint16_t stride = 0;
  uint8_t attributeCount = 0;
  uint8_t primitive = kPrimitiveTriangleList;
};

// Triangles that a draw of count vertices (or indices) of the primitive submits: a list
// count / 3, a strip count - 2, other primitives none.
uint32_t CountPolygons(uint32_t primitive, uint32_t count);

}  // namespace zyr
