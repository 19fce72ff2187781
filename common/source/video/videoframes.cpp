/*
 * Converts YUY2 frames to RGBA in integer arithmetic: ConvertYUY2ToRGBA walks each row by pixel
 * pairs, computes a pair's chroma terms once and passes them to StorePixel for both pixels.
 */
#include "video/videoframes.h"

namespace zyr {
namespace {

inline uint8_t Clamp(int value) { return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value); }

// The chroma terms of a pixel pair, with the rounding constant, shared by both pixels.
struct Chroma {
  Chroma(int u, int v) : red(409 * (v - 128) + 128), green(-100 * (u - 128) - 208 * (v - 128) + 128), blue(516 * (u - 128) + 128) {}
  int red, green, blue;
};

inline void StorePixel(int y, const Chroma& chroma, uint8_t* out) {
  // Luma 235 with neutral chroma gives 298 * 219 + 128 = 65390, and >> 8 makes that 255.
  const int c = 298 * (y - 16);
  out[0] = Clamp((c + chroma.red) >> 8);
  out[1] = Clamp((c + chroma.green) >> 8);
  out[2] = Clamp((c + chroma.blue) >> 8);
  out[3] = 255;
}

}  // namespace

void ConvertYUY2ToRGBA(const uint8_t* yuy2, uint32_t width, uint32_t height, uint8_t* rgba) {
  const uint32_t pairs = width / 2;
  for (uint32_t row = 0; row < height; ++row) {
    const uint8_t* in = yuy2 + size_t(row) * Yuy2RowBytes(width);
    uint8_t* out = rgba + size_t(row) * width * 4;
    for (uint32_t i = 0; i < pairs; ++i, in += 4, out += 8) {
      const Chroma chroma(in[1], in[3]);
      StorePixel(in[0], chroma, out);
      StorePixel(in[2], chroma, out + 4);
    }
    // The loop left in at the half-used last pair: for width 3, bytes 4, 5 and 7 are read.
    if (width & 1) StorePixel(in[0], Chroma(in[1], in[3]), out);
  }
}

}  // namespace zyr
