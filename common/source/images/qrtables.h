// The fixed facts of QR code symbols: per version its codewords, alignment-pattern positions and
// error-correction blocks, per level; and the arithmetic of GF(2^8) for the Reed-Solomon codes.
#pragma once

#include <array>
#include <cstdint>

namespace zyr::qr {

inline constexpr int kLevels = 4;  // L, M, Q, H
inline constexpr int kVersions = 40;

struct BlockGroup {
  int32_t count;
  int32_t codewords;      // per block
  int32_t dataCodewords;  // per block
};

// 37 integers per version, as laid out in the standard's tables.
struct VersionRecord {
  int32_t version;
  int32_t totalCodewords;
  int32_t dataCodewords[kLevels];
  int32_t alignmentCount;
  int32_t alignment[6];  // the positions after the 6 that every list begins with
  BlockGroup group1[kLevels];
  BlockGroup group2[kLevels];  // count 0 when there is none
};

namespace tables {

// Error-correction codewords per block and blocks per version (index 0 unused), by level.
inline constexpr int8_t kEccPerBlock[kLevels][kVersions + 1] = {
    {0,  7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0,  13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};
inline constexpr int8_t kBlocks[kLevels][kVersions + 1] = {
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8, 8, 9, 9, 10, 12, 12, 12, 13, 14, 15,
     16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16, 17, 17, 18, 20, 21, 23, 25, 26,
     28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20, 23, 23, 25, 27, 29, 34, 34, 35,
     38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25, 25, 34, 30, 32, 35, 37, 40,
     42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

// Modules left for data and error correction: the symbol less its function patterns.
constexpr int32_t TotalCodewords(int version) {
  int32_t modules = (16 * version + 128) * version + 64;
  if (version >= 2) {
    const int32_t alignments = version / 7 + 2;
    modules -= (25 * alignments - 10) * alignments - 55;
    if (version >= 7) modules -= 36;
  }
  return modules / 8;
}

constexpr VersionRecord MakeRecord(int version) {
  VersionRecord record{};
  record.version = version;
  record.totalCodewords = TotalCodewords(version);
  if (version >= 2) {
    const int side = 4 * version + 17;
    const int positions = version / 7 + 2;  // with the leading 6
    const int step = version == 32 ? 26 : (version * 4 + positions * 2 + 1) / (positions * 2 - 2) * 2;
    record.alignmentCount = positions - 1;
    for (int i = record.alignmentCount - 1, position = side - 7; i >= 0; --i, position -= step)
      record.alignment[i] = position;
  }
  for (int level = 0; level < kLevels; ++level) {
    const int32_t blocks = kBlocks[level][version];
    const int32_t ecc = kEccPerBlock[level][version];
    const int32_t shortCodewords = record.totalCodewords / blocks;
    const int32_t longBlocks = record.totalCodewords % blocks;
    record.dataCodewords[level] = record.totalCodewords - ecc * blocks;
    record.group1[level] = {blocks - longBlocks, shortCodewords, shortCodewords - ecc};
    if (longBlocks) record.group2[level] = {longBlocks, shortCodewords + 1, shortCodewords + 1 - ecc};
  }
  return record;
}

}  // namespace tables

// Record 0 of zeros stands in front.
inline constexpr std::array<VersionRecord, kVersions + 1> kVersionTable = [] {
  std::array<VersionRecord, kVersions + 1> table{};
  for (int version = 1; version <= kVersions; ++version) table[version] = tables::MakeRecord(version);
  return table;
}();

static_assert(kVersionTable[40].dataCodewords[0] == 2956 && kVersionTable[40].totalCodewords == 3706);
static_assert(kVersionTable[7].alignment[0] == 22 && kVersionTable[7].alignment[1] == 38);

// GF(2^8) over x^8 + x^4 + x^3 + x^2 + 1: antilogarithms (doubled, so sums of two logarithms
// need no reduction) and logarithms.
struct GaloisField {
  uint8_t exp[512];
  uint8_t log[256];
};

inline constexpr GaloisField kField = [] {
  GaloisField field{};
  int value = 1;
  for (int i = 0; i < 255; ++i) {
    field.exp[i] = field.exp[i + 255] = uint8_t(value);
    field.log[value] = uint8_t(i);
    value <<= 1;
    if (value & 0x100) value ^= 0x11D;
  }
  return field;
}();

}  // namespace zyr::qr
