/*
 * Turns a rendered glyph into one coverage byte per pixel, stepping through the source by its
 * signed pitch and through the output by outWidth.
 */
#include "text/glyphcoverage.h"

#include <algorithm>
#include <cstring>

namespace zyr {

bool CopyGlyphCoverage(const GlyphBitmap& bitmap, uint8_t* out, uint32_t outWidth) {
  if (bitmap.mode != kGlyphPixelsMono && bitmap.mode != kGlyphPixelsGray) return false;
  const uint8_t* row = bitmap.buffer;
  // The highest grey level, at least 1 for the division: 5 levels give 4, so pixel 2 becomes 127.
  const uint32_t top = bitmap.grays > 1 ? bitmap.grays - 1 : 1;
  for (uint32_t y = 0; y < bitmap.rows; ++y, row += bitmap.pitch, out += outWidth) {
    if (bitmap.mode == kGlyphPixelsMono) {
      for (uint32_t x = 0; x < bitmap.width; ++x) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    } else if (top == 255) {
      std::memcpy(out, row, bitmap.width);
    } else {
      for (uint32_t x = 0; x < bitmap.width; ++x) out[x] = uint8_t(std::min(255u, row[x] * 255u / top));
    }
  }
  return true;
}

}  // namespace zyr
