// cImage: the convex outline of its opaque pixels, kept by rectangle and point limit.
#include <algorithm>
#include <cmath>
#include <vector>

#include "images/cimage.h"
#include "images/outline.h"
#include "physics2d/physicssettings.h"

namespace zyr {

// Corners may come in either order and are clamped to this image's part of the texture. The image
// owns the result, which lasts until the next call with another rectangle or point limit, or until
// DiscardOutline.
const OutlinePoint* cImage::GetOutlinePolygon(float uMin, float vMin, float uMax, float vMax) {
  if (uMin > uMax) std::swap(uMin, uMax);
  if (vMin > vMax) std::swap(vMin, vMax);
  uMin = std::min(m_fUMax, std::max(m_fUMin, uMin));
  uMax = std::min(m_fUMax, std::max(m_fUMin, uMax));
  vMin = std::min(m_fVMax, std::max(m_fVMin, vMin));
  vMax = std::min(m_fVMax, std::max(m_fVMin, vMax));
  const int limit = GetPhysicsSettings().maxPolygonPoints;
  const float rect[4] = {uMin, vMin, uMax, vMax};
  // One outline is kept. A null result is kept as well, so an empty rectangle is not worked out
  // again.
  if (m_iOutlineLimit == limit && std::equal(rect, rect + 4, m_fOutlineRect)) return m_pOutline;
  DiscardOutline();
  std::copy(rect, rect + 4, m_fOutlineRect);
  m_iOutlineLimit = limit;

  const float textureWidth = float(GetTotalWidth()), textureHeight = float(GetTotalHeight());
  // Pixels count from this image's own corner, since GetMaskBit adds the parents' offsets. With a
  // 256-pixel texture and m_fUMin 0.25, a uMin of 0.5 gives x0 = 64.
  const int x0 = int(std::lrint((uMin - m_fUMin) * textureWidth));
  const int y0 = int(std::lrint((vMin - m_fVMin) * textureHeight));
  const int width = int(std::lrint((uMax - m_fUMin) * textureWidth)) - x0;
  const int height = int(std::lrint((vMax - m_fVMin) * textureHeight)) - y0;
  if (width <= 0 || height <= 0) return nullptr;
  // Must come before GetMaskBit, which without a mask answers 255 for each pixel and would turn
  // the outline into the full rectangle.
  BuildAlphaMask();
  std::vector<uint8_t> mask(size_t(width) * size_t(height));
  for (int i = 0; i < height; ++i)
    for (int j = 0; j < width; ++j) mask[size_t(i) * size_t(width) + size_t(j)] = uint8_t(GetMaskBit(x0 + j, y0 + i));
  m_pOutline = TraceConvexOutline(width, height, mask.data(), limit);
  return m_pOutline;
}

void cImage::DiscardOutline() {
  OutlineFree(m_pOutline);
  m_pOutline = nullptr;
  m_iOutlineLimit = 0;
}

}  // namespace zyr
