// QR code symbols (Model 2: versions 1 to 40, error-correction levels L, M, Q and H) as one bit
// per module. All working storage is fixed-size module state: one encoding at a time.
#pragma once

#include <cstdint>

namespace zyr {

inline constexpr int kQRBitmapBytes = 3917;  // 177 x 177 bits, the largest symbol
inline constexpr int kQRMaxSegments = 2956;

// Encodes the bytes (a length below 1 takes them up to the first 0 byte) at level 0..3 (L, M, Q,
// H) in the version asked for (1..40), or with version 0 in the smallest that holds them. The
// bitmap is cleared, then bit (row x side + column), counted from the most significant bit of
// byte 0, is set for every dark module; there is no quiet zone. Returns the modules per side,
// or -1 when the text is empty, does not fit, or needs a larger version than the one asked for.
int QREncodeString(int level, int version, const char* text, int length, uint8_t* bitmap);

// What the last encoding chose. Modes: 0 numeric, 1 alphanumeric, 2 8-bit byte, 3 Kanji;
// segment lengths count bytes.
struct QRSegment {
  uint8_t mode;
  int32_t length;
};
struct QREncoding {
  int version;
  int mask;
  int bitCount;  // the segments' bits, before the terminator and padding
  int segmentCount;
  const QRSegment* segments;
  int scores[8];  // the penalty of each mask
};
const QREncoding& QRLastEncoding();

}  // namespace zyr
