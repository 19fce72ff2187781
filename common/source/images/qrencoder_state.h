// Inside the QR encoder: the module state its stages share.
#pragma once

#include <cstdint>

#include "images/qrencoder.h"

namespace zyr::qr {

inline constexpr int kMaxDataCodewords = 2956;  // version 40 at level L
inline constexpr int kMaxBits = kMaxDataCodewords * 8;
inline constexpr int kMaxCodewords = 3706;
inline constexpr int kMaxSide = 177;

enum Mode : uint8_t { kNumeric = 0, kAlphanumeric = 1, kByte = 2, kKanji = 3 };

struct EncoderState {
  int level;
  int version;
  int mask;
  int bitCount;
  int segmentCount;
  int side;
  int totalCodewords;
  uint8_t dataCodewords[kMaxDataCodewords];
  QRSegment segments[kQRMaxSegments];
  uint8_t allCodewords[kMaxCodewords];
  uint8_t modules[kMaxSide][kMaxSide];  // [column][row]: the flags below
  int scores[8];
};

// Module flags: a function module, dark when a function module; the data bit before and after
// masking.
inline constexpr uint8_t kFunction = 0x20;
inline constexpr uint8_t kFunctionDark = 0x10;
inline constexpr uint8_t kData = 0x02;
inline constexpr uint8_t kMasked = 0x01;

extern EncoderState state;

// Cuts the text into mode segments and writes their bit stream with the character-count widths
// of version group 0 (1-9), 1 (10-26) or 2 (27-40); false when the segments or the bits do not
// fit the buffers.
bool AnalyseText(const uint8_t* text, int length, int group);
// Terminator, padding, error correction and interleaving for state.version and state.level.
void MakeCodewords();
// The symbol with the best mask, into the caller's bitmap.
void DrawSymbol(uint8_t* bitmap);

}  // namespace zyr::qr
