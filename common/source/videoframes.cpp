/*
 * Converts YUY2 rows to RGBA, giving both pixels of a pair the same centred chroma d and e.
 */
#include "videoframes.h"

namespace zyr {
namespace {

inline uint8_t Clamp(int value) { return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value); }

inline void StorePixel(int y, int d, int e, uint8_t* out) {
  // Adding 128, half of 256, makes the later >> 8 round to nearest in all three channels.
  const int c = 298 * (y - 16) + 128;
  out[0] = Clamp((c + 409 * e) >> 8);
  out[1] = Clamp((c - 100 * d - 208 * e) >> 8);
  out[2] = Clamp((c + 516 * d) >> 8);
  out[3] = 255;
}

}  // namespace

void ConvertYUY2ToRGBA(const uint8_t* yuy2, uint32_t width, uint32_t height, uint8_t* rgba) {
  const uint32_t pairs = width / 2;
  for (uint32_t row = 0; row < height; ++row) {
    const uint8_t* in = yuy2 + size_t(row) * Yuy2RowBytes(width);
    uint8_t* out = rgba + size_t(row) * width * 4;
    for (uint32_t i = 0; i < pairs; ++i, in += 4, out += 8) {
      const int d = in[1] - 128, e = in[3] - 128;
      StorePixel(in[0], d, e, out);
      StorePixel(in[2], d, e, out + 4);
    }
    // Only one pixel is stored, since a second would overrun the row's width * 4 bytes.
    if (width & 1) StorePixel(in[0], in[1] - 128, in[3] - 128, out);
  }
}

}  // namespace zyr
