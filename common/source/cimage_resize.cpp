// The engine's box filter: every resampling of pixels (shrinking uploads, the image cache) uses it.
#include <algorithm>

#include "cimage.h"

namespace zyr {
namespace {

// Resamples lines of pixels along one axis. Positions are in 1/1024 pixels; colour is averaged
// over the covered pixels that are not fully transparent, alpha over all of them.
void ResampleAxis(const uint8_t* in, uint8_t* out, uint32_t oldLength, uint32_t newLength, uint32_t lines,
                  size_t inStep, size_t inLineStep, size_t outStep, size_t outLineStep) {
  // Source length per output pixel: shrinking 3 pixels to 2 gives 1536, so output 0 takes all of
  // pixel 0 and half of pixel 1.
  const float step = float(oldLength) * 1024.0f / float(newLength);
  const int64_t lastPosition = int64_t(oldLength) * 1024 - 1;
  for (uint32_t j = 0; j < newLength; ++j) {
    const int64_t start = int64_t(float(j) * step);
    // Enlarging uses a window one pixel wide, which blends neighbours: from 2 pixels to 4, output
    // 1 covers 512 to 1536 and weighs pixels 0 and 1 equally.
    int64_t end = oldLength >= newLength ? int64_t(float(j + 1) * step) : start + 1024;
    // Without this limit the last window would end exactly at oldLength and read one pixel past
    // the line.
    end = std::min(end, lastPosition);
    const int64_t first = start / 1024;
    const int64_t last = std::max(end / 1024, first);
    for (uint32_t line = 0; line < lines; ++line) {
      const uint8_t* source = in + line * inLineStep;
      uint64_t red = 0, green = 0, blue = 0, alpha = 0, colourWeight = 0, alphaWeight = 0;
      for (int64_t i = first; i <= last; ++i) {
        uint64_t weight = 1024;
        if (first != last) {
          if (i == first) weight = 1024 - uint64_t(start % 1024);
          else if (i == last) weight = uint64_t(end % 1024);
        }
        const uint8_t* p = source + size_t(i) * inStep;
        if (p[3]) {
          red += p[0] * weight;
          green += p[1] * weight;
          blue += p[2] * weight;
          colourWeight += weight;
        }
        alpha += p[3] * weight;
        alphaWeight += weight;
      }
      uint8_t* o = out + line * outLineStep + j * outStep;
      // An opaque red pixel and a fully transparent one of equal weight give full red with alpha
      // 127, so hidden colour does not bleed into edges.
      o[0] = uint8_t(colourWeight ? red / colourWeight : 0);
      o[1] = uint8_t(colourWeight ? green / colourWeight : 0);
      o[2] = uint8_t(colourWeight ? blue / colourWeight : 0);
      o[3] = uint8_t(alphaWeight ? alpha / alphaWeight : 0);
    }
  }
}

}  // namespace

// Resizes the width into a temporary image of newWidth by height, then the height from there. The
// second call swaps the steps, so each column is treated as a line. The destination must hold
// newWidth * newHeight * 4 bytes.
void cImage::ResizePixels(const uint8_t* source, uint32_t width, uint32_t height, uint8_t* destination,
                          uint32_t newWidth, uint32_t newHeight) {
  // Leaves the destination untouched; a zero new size would also divide by zero in the step.
  if (!source || !destination || !width || !height || !newWidth || !newHeight) return;
  uint8_t* across = new uint8_t[size_t(newWidth) * height * 4];
  ResampleAxis(source, across, width, newWidth, height, 4, size_t(width) * 4, 4, size_t(newWidth) * 4);
  ResampleAxis(across, destination, height, newHeight, newWidth, size_t(newWidth) * 4, 4, size_t(newWidth) * 4, 4);
  delete[] across;
}

}  // namespace zyr
