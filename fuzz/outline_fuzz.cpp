// Convex outlines of any alpha mask: two bytes give the size (1 to 32 each), one the point limit
// (2 to 12), the rest the mask a bit a pixel. The outline must lie on opaque pixels, keep the
// limit and turn clockwise (y downwards) without a reflex corner.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "images/outline.h"
#include "zyr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  zyr::SetErrorMode(0);
  const int width = data[0] % 32 + 1, height = data[1] % 32 + 1, limit = data[2] % 11 + 2;
  std::vector<uint8_t> mask(size_t(width * height));
  for (size_t i = 0; i < mask.size(); ++i) {
    const size_t byte = 3 + i / 8;
    mask[i] = byte < size ? (data[byte] >> (i % 8)) & 1 : 0;
  }
  zyr::OutlinePoint* outline = zyr::TraceConvexOutline(width, height, mask.data(), limit);
  std::vector<zyr::OutlinePoint> points;
  for (const zyr::OutlinePoint* p = outline; p; p = p->next) {
    if (p->x < 0 || p->y < 0 || p->x >= width || p->y >= height || !mask[size_t(p->y) * width + size_t(p->x)])
      __builtin_trap();
    points.push_back(*p);
  }
  zyr::OutlineFree(outline);
  const size_t n = points.size();
  if (n >= 3 && n > size_t(limit)) __builtin_trap();
  for (size_t i = 0; n >= 3 && i < n; ++i) {
    const zyr::OutlinePoint &a = points[i], &b = points[(i + 1) % n], &c = points[(i + 2) % n];
    const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (cross < 0) __builtin_trap();
  }
  return 0;
}
