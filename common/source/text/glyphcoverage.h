// A rendered glyph bitmap as 8-bit coverage: grey levels scaled to 0..255, 1-bit pixels (the
// embedded bitmap strikes of some fonts) as 0 or 255.
#pragma once

#include <cstdint>

namespace zyr {

enum GlyphPixelMode : int { kGlyphPixelsMono = 1, kGlyphPixelsGray = 2 };

struct GlyphBitmap {
  const uint8_t* buffer = nullptr;
  int pitch = 0;  // bytes from one row to the next; negative for rows stored bottom up
  uint32_t width = 0, rows = 0;
  int mode = kGlyphPixelsGray;
  uint32_t grays = 256;  // levels of a grey bitmap
};

// Writes the bitmap's rows into out (rows of outWidth bytes, at column 0). False for another
// pixel mode, with out unchanged.
bool CopyGlyphCoverage(const GlyphBitmap& bitmap, uint8_t* out, uint32_t outWidth);

}  // namespace zyr
