// One chunk of a height-map terrain as a single triangle strip.
#include <cstdio>

#include "scene3d/cmesh.h"
#include "zyr.h"

namespace zyr {

// W and R count cells, so the map holds (W + 1) * (R + 1) heights, row by row. The x and z ranges
// include both ends, so neighbouring chunks repeat their shared border vertices.
void cMesh::CreateHeightMapChunk(const uint16_t* heights, uint32_t W, uint32_t R, uint32_t x0, uint32_t x1,
                                 uint32_t z0, uint32_t z1, float sizeX, float sizeY, float sizeZ) {
  if (!heights || W == 0 || R == 0 || x0 > x1 || z0 > z1 || x1 > W || z1 > R) {
    return Error("Failed to create height map chunk - the chunk lies outside the height map");
  }
  const uint32_t n = x1 - x0 + 1, rows = z1 - z0 + 1;
  const float dx = sizeX / float(W), dz = sizeZ / float(R);
  auto H = [&](uint32_t i, uint32_t j) { return float(heights[uint64_t(i) * (W + 1) + j]) / 65535 * sizeY; };

  // Each pair of rows takes 2 * n indices, plus 2 for each join between pairs. Three rows of three
  // vertices give 12 + 2 = 14.
  const uint32_t produced = (rows - 1) * 2 * n + (rows > 1 ? (rows - 2) * 2 : 0);
  // The shape must be begun before the attribute and index pointers are taken.
  BeginShape(n * rows, produced);
  primitive = kPrimitiveTriangleStrip;
  float* position = attributes[0].Floats();
  float* normal = attributes[1].Floats();
  float* uv = attributes[2].Floats();
  for (uint32_t i = z0; i <= z1; ++i) {
    // Sampling across the chunk border gives both chunks the same normal along a shared edge, so
    // no lighting seam shows.
    const uint32_t il = i > 0 ? i - 1 : i, ir = i < R ? i + 1 : i;
    for (uint32_t j = x0; j <= x1; ++j) {
      const uint32_t jl = j > 0 ? j - 1 : j, jr = j < W ? j + 1 : j;
      *position++ = float(j) * dx, *position++ = H(i, j), *position++ = sizeZ - float(i) * dz;
      *uv++ = float(j) * dx / sizeX, *uv++ = float(i) * dz / sizeZ;
      // Neighbours beyond the chunk count; only the map's own edges fall back to the vertex.
      ZYRVector up(-(H(i, jr) - H(i, jl)), (float((i > 0) + (i < R)) * dz + float((j > 0) + (j < W)) * dx) / 2,
                   H(ir, j) - H(il, j));
      up.Normalize();
      *normal++ = up.x, *normal++ = up.y, *normal++ = up.z;
    }
  }
  uint32_t* index = indices;
  for (uint32_t p = 0; p + 1 < rows; ++p) {
    // A is the first vertex of the pair's second row. With n = 3 the first pair gives 0 3 1 4 2 5,
    // the join 5 3, and the next pair starts 3 6. Adding two join indices keeps the count even, so
    // the winding does not flip.
    const uint32_t A = (p + 1) * n;
    for (uint32_t k = 0; k < n; ++k) *index++ = A - n + k, *index++ = A + k;
    if (p + 2 < rows) *index++ = A + n - 1, *index++ = A;  // degenerate join to the next pair
  }
  const int expected = int(x1 - x0 + 2) * int(z1 - z0) * 2 - 2;
  if (expected != int(produced)) {
    char text[96];
    std::snprintf(text, sizeof(text), "Num Indices: %d does not match index count: %d", expected, int(produced));
    Warning(text);
  }
  ProcessVertexData();
}

}  // namespace zyr
