// The engine's box filter: every resampling of pixels (shrinking uploads, resizing, the image
// cache) uses it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "images/cimage.h"

namespace zyr {
namespace {

// The source pixels that one destination pixel covers along an axis, in 1/1024 pixels.
struct Tap {
  int64_t first, last;
  uint64_t firstWeight, lastWeight;  // equal when first == last
};

std::vector<Tap> MakeTaps(uint32_t oldLength, uint32_t newLength) {
  std::vector<Tap> taps(newLength);
  const float step = float(oldLength) * 1024.0f / float(newLength);
  const int64_t lastPosition = int64_t(oldLength) * 1024 - 1;
  for (uint32_t j = 0; j < newLength; ++j) {
    const int64_t start = int64_t(float(j) * step);
    int64_t end = oldLength >= newLength ? int64_t(float(j + 1) * step) : start + 1024;
    end = std::min(end, lastPosition);
    Tap& tap = taps[j];
    tap.first = start / 1024;
    tap.last = std::max(end / 1024, tap.first);
    tap.firstWeight = tap.first == tap.last ? 1024 : 1024 - uint64_t(start % 1024);
    tap.lastWeight = tap.first == tap.last ? 1024 : uint64_t(end % 1024);
  }
  return taps;
}

// One destination pixel from the covered source pixels, step bytes apart. Colour is averaged
// over the pixels that are not fully transparent, alpha over all of them.
inline void Average(const uint8_t* source, size_t step, const Tap& tap, uint8_t* out) {
  uint64_t red = 0, green = 0, blue = 0, alpha = 0, colourWeight = 0, alphaWeight = 0;
  for (int64_t i = tap.first; i <= tap.last; ++i) {
    const uint64_t weight = i == tap.first ? tap.firstWeight : i == tap.last ? tap.lastWeight : 1024;
    const uint8_t* p = source + size_t(i) * step;
    if (p[3]) {
      red += p[0] * weight;
      green += p[1] * weight;
      blue += p[2] * weight;
      colourWeight += weight;
    }
    alpha += p[3] * weight;
    alphaWeight += weight;
  }
  // Integer quotients below 256 of sums below 2^53: the double quotient truncates to the same
  // value, and divides several times faster than 64-bit integers.
  const double colourDivisor = colourWeight ? double(colourWeight) : 1.0;
  out[0] = uint8_t(double(red) / colourDivisor);
  out[1] = uint8_t(double(green) / colourDivisor);
  out[2] = uint8_t(double(blue) / colourDivisor);
  out[3] = uint8_t(double(alpha) / double(alphaWeight));
}

// Enlarging, a destination pixel covers one source pixel (first == last, which Average weighs
// 1024 + 1024 here, giving that pixel) or parts of two, and Average reduces to a blend of two
// pixels. Its sums stay below 255 * 2048 < 2^19 and its divisors at most 2048, and for such
// numerators n and divisors d, n * ceil(2^32 / d) >> 32 is floor(n / d) exactly.
struct Blend {
  size_t first, last;
  uint32_t firstWeight, lastWeight;
  // Whether only the first pixel counts (first == last, or the last one weighs nothing).
  bool whole;
  // The colour's by which of the two pixels are not fully transparent: none, first, last, both.
  uint64_t colourReciprocal[4];
  uint64_t alphaReciprocal;
};

uint64_t Reciprocal(uint64_t divisor) { return divisor ? ((uint64_t(1) << 32) + divisor - 1) / divisor : 0; }

std::vector<Blend> MakeBlends(const std::vector<Tap>& taps, size_t step) {
  std::vector<Blend> blends;
  blends.reserve(taps.size());
  for (const Tap& tap : taps) {
    const uint64_t both = tap.firstWeight + tap.lastWeight;
    blends.push_back({size_t(tap.first) * step, size_t(tap.last) * step, uint32_t(tap.firstWeight),
                      uint32_t(tap.lastWeight), tap.first == tap.last || tap.lastWeight == 0,
                      {0, Reciprocal(tap.firstWeight), Reciprocal(tap.lastWeight), Reciprocal(both)},
                      Reciprocal(both)});
  }
  return blends;
}

// What a blend gives when only one pixel counts: that pixel, or nothing where it is fully
// transparent (a transparent pixel carries no colour into the average).
inline void Whole(const uint8_t* p, uint8_t* out) {
  uint32_t pixel;
  std::memcpy(&pixel, p, 4);
  pixel = p[3] ? pixel : 0;
  std::memcpy(out, &pixel, 4);
}

inline void BlendTwo(const uint8_t* p, const uint8_t* q, const Blend& blend, uint8_t* out) {
  const uint32_t pWeight = p[3] ? blend.firstWeight : 0;
  const uint32_t qWeight = q[3] ? blend.lastWeight : 0;
  const uint64_t colour = blend.colourReciprocal[(p[3] != 0) | (q[3] != 0) << 1];
  for (int c = 0; c < 3; ++c) out[c] = uint8_t((p[c] * pWeight + q[c] * qWeight) * colour >> 32);
  out[3] = uint8_t((p[3] * blend.firstWeight + q[3] * blend.lastWeight) * blend.alphaReciprocal >> 32);
}

// One source row resampled across to the new width.
void NarrowRow(const uint8_t* row, const std::vector<Tap>& across, const std::vector<Blend>& blends, uint8_t* out) {
  if (!blends.empty()) {
    for (const Blend& blend : blends) {
      if (blend.whole) Whole(row + blend.first, out);
      else BlendTwo(row + blend.first, row + blend.last, blend, out);
      out += 4;
    }
  } else {
    for (const Tap& tap : across) {
      Average(row, 4, tap, out);
      out += 4;
    }
  }
}

}  // namespace

void cImage::ResizePixels(const uint8_t* source, uint32_t width, uint32_t height, uint8_t* destination,
                          uint32_t newWidth, uint32_t newHeight) {
  if (!source || !destination || !width || !height || !newWidth || !newHeight) return;
  // Both passes walk memory in row order: across each row first, then down row by row.
  const std::vector<Tap> across = MakeTaps(width, newWidth);
  const std::vector<Blend> acrossBlends = newWidth > width ? MakeBlends(across, 4) : std::vector<Blend>();
  const size_t sourceRowBytes = size_t(width) * 4;
  const size_t rowBytes = size_t(newWidth) * 4;
  const std::vector<Tap> down = MakeTaps(height, newHeight);
  if (newHeight > height) {
    // Each destination row blends at most two source rows, and the rows advance in order: the
    // two rows resampled across last are all the pass needs, and stay in the cache.
    const std::vector<Blend> blends = MakeBlends(down, 1);
    std::vector<uint8_t> rows(rowBytes * 2);
    size_t held[2] = {SIZE_MAX, SIZE_MAX};
    const auto narrowed = [&](size_t y) {
      uint8_t* row = rows.data() + (y & 1) * rowBytes;
      if (held[y & 1] != y) {
        NarrowRow(source + y * sourceRowBytes, across, acrossBlends, row);
        held[y & 1] = y;
      }
      return row;
    };
    for (uint32_t y = 0; y < newHeight; ++y) {
      const Blend& blend = blends[y];
      const uint8_t* p = narrowed(blend.first);
      uint8_t* out = destination + y * rowBytes;
      if (blend.whole) {
        for (size_t x = 0; x < rowBytes; x += 4) Whole(p + x, out + x);
      } else {
        const uint8_t* q = narrowed(blend.last);
        for (size_t x = 0; x < rowBytes; x += 4) BlendTwo(p + x, q + x, blend, out + x);
      }
    }
    return;
  }
  const std::unique_ptr<uint8_t[]> narrowed(new uint8_t[rowBytes * height]);
  for (uint32_t y = 0; y < height; ++y)
    NarrowRow(source + y * sourceRowBytes, across, acrossBlends, narrowed.get() + y * rowBytes);
  for (uint32_t y = 0; y < newHeight; ++y) {
    for (uint32_t x = 0; x < newWidth; ++x)
      Average(narrowed.get() + x * 4, rowBytes, down[y], destination + y * rowBytes + x * 4);
  }
}

}  // namespace zyr
