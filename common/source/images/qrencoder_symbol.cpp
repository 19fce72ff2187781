// The module matrix: function patterns, codeword placement, the mask with the lowest penalty,
// format and version information, and the bitmap.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "images/qrencoder_state.h"
#include "images/qrtables.h"

namespace zyr::qr {
namespace {

int side = 0;

uint8_t& At(int column, int row) { return state.modules[column][row]; }

void SetFunction(int column, int row, bool dark) { At(column, row) = kFunction | (dark ? kFunctionDark : 0); }

bool IsDark(int column, int row) { return At(column, row) & (kFunctionDark | kMasked); }

// A 7 x 7 finder pattern with its top-left corner at (left, top), and its light separator.
void DrawFinder(int left, int top) {
  for (int dx = -1; dx <= 7; ++dx) {
    for (int dy = -1; dy <= 7; ++dy) {
      const int column = left + dx, row = top + dy;
      if (column < 0 || row < 0 || column >= side || row >= side) continue;
      const bool ring = dx == 0 || dx == 6 || dy == 0 || dy == 6;
      const bool centre = dx >= 2 && dx <= 4 && dy >= 2 && dy <= 4;
      const bool inside = dx >= 0 && dx <= 6 && dy >= 0 && dy <= 6;
      SetFunction(column, row, inside && (ring || centre));
    }
  }
}

void DrawAlignment(int column, int row) {
  if (At(column, row) & kFunction) return;
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) SetFunction(column + dx, row + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
}

// data followed by its BCH remainder for the generator polynomial of that degree.
uint32_t WithBch(uint32_t data, uint32_t generator, int generatorDegree) {
  uint32_t remainder = data << generatorDegree;
  for (int bit = 31; bit >= generatorDegree; --bit)
    if (remainder & (1u << bit)) remainder ^= generator << (bit - generatorDegree);
  return data << generatorDegree | remainder;
}

void DrawFunctionPatterns() {
  const VersionRecord& record = kVersionTable[size_t(state.version)];
  DrawFinder(0, 0);
  DrawFinder(side - 7, 0);
  DrawFinder(0, side - 7);
  for (int i = 0; i <= 8; ++i) {  // format information, reserved light
    SetFunction(8, i, false);
    SetFunction(i, 8, false);
  }
  for (int i = 0; i < 8; ++i) {
    SetFunction(side - 1 - i, 8, false);
    SetFunction(8, side - 1 - i, false);
  }
  const int* positions = record.alignment;
  for (int i = 0; i < record.alignmentCount; ++i) {
    DrawAlignment(positions[i], 6);
    DrawAlignment(6, positions[i]);
    for (int j = 0; j < record.alignmentCount; ++j) DrawAlignment(positions[i], positions[j]);
  }
  if (state.version >= 7) {
    const uint32_t bits = WithBch(uint32_t(state.version), 0x1F25, 12);
    for (int k = 0; k < 18; ++k) {
      const bool dark = (bits >> k) & 1;
      SetFunction(k / 3, side - 11 + k % 3, dark);
      SetFunction(side - 11 + k % 3, k / 3, dark);
    }
  }
  for (int i = 8; i <= side - 9; ++i) {
    SetFunction(i, 6, i % 2 == 0);
    SetFunction(6, i, i % 2 == 0);
  }
}

// Two-module-wide columns from the right, upwards then downwards, skipping the timing column.
void PlaceCodewords() {
  int bit = 0;
  const int bits = state.totalCodewords * 8;
  for (int right = side - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;
    const bool upwards = ((right + 1) & 2) == 0;
    for (int step = 0; step < side; ++step) {
      const int row = upwards ? side - 1 - step : step;
      for (int column = right; column >= right - 1; --column) {
        if ((At(column, row) & kFunction) || bit >= bits) continue;
        const bool set = (state.allCodewords[bit >> 3] >> (7 - (bit & 7))) & 1;
        At(column, row) = set ? kData : 0;
        ++bit;
      }
    }
  }
}

bool MaskCondition(int mask, int i, int j) {  // i the row, j the column
  switch (mask) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  }
}

void ApplyMask(int mask) {
  for (int column = 0; column < side; ++column) {
    for (int row = 0; row < side; ++row) {
      uint8_t& module = At(column, row);
      if (module & kFunction) continue;
      const bool data = module & kData;
      module = uint8_t((module & ~kMasked) | (data != MaskCondition(mask, row, column) ? kMasked : 0));
    }
  }
}

void DrawFormat(int mask) {
  constexpr uint32_t kLevelCodes[4] = {1, 0, 3, 2};  // L, M, Q, H
  const uint32_t bits = WithBch(kLevelCodes[state.level] << 3 | uint32_t(mask), 0x537, 10) ^ 0x5412;
  for (int i = 0; i < 15; ++i) {
    const bool dark = (bits >> i) & 1;
    if (i < 6) SetFunction(8, i, dark);
    else if (i < 8) SetFunction(8, i + 1, dark);
    else if (i == 8) SetFunction(7, 8, dark);
    else SetFunction(14 - i, 8, dark);
    if (i < 8) SetFunction(side - 1 - i, 8, dark);
    else SetFunction(8, side - 15 + i, dark);
  }
  SetFunction(8, side - 8, true);
}

// The symbol's colours in rows and, transposed, in columns, so that every line is contiguous.
uint8_t darkRows[kMaxSide * kMaxSide];
uint8_t darkColumns[kMaxSide * kMaxSide];

// Runs and finder-like patterns along one row or column.
int LinePenalty(const uint8_t* line) {
  const int n = side;  // a local: stores through line may alias the global
  int penalty = 0;
  for (int start = 0; start < n - 4;) {
    int end = start + 1;
    while (end < n && line[end] == line[start]) ++end;
    if (end - start >= 5) penalty += end - start - 2;
    start = end;
  }
  auto lightOrOutside = [&](int at) { return at < 0 || at >= n || !line[at]; };
  for (int start = 0; start + 7 <= n; ++start) {
    const uint8_t* m = line + start;
    if (!(m[0] && !m[1] && m[2] && m[3] && m[4] && !m[5] && m[6])) continue;
    if (!lightOrOutside(start - 1) || !lightOrOutside(start + 7)) continue;
    bool lightBefore = true, lightAfter = true;
    for (int k = 2; k <= 4; ++k) {
      lightBefore = lightBefore && lightOrOutside(start - k);
      lightAfter = lightAfter && lightOrOutside(start + 6 + k);
    }
    if (lightBefore || lightAfter) penalty += 40;
  }
  return penalty;
}

int Penalty() {
  int light = 0;
  for (int column = 0; column < side; ++column) {
    for (int row = 0; row < side; ++row) {
      const uint8_t dark = IsDark(column, row);
      darkRows[row * side + column] = darkColumns[column * side + row] = dark;
      light += !dark;
    }
  }
  int penalty = 0;
  for (int line = 0; line < side; ++line)
    penalty += LinePenalty(darkRows + line * side) + LinePenalty(darkColumns + line * side);
  for (int row = 0; row + 1 < side; ++row) {
    const uint8_t* top = darkRows + row * side;
    const uint8_t* bottom = top + side;
    for (int column = 0; column + 1 < side; ++column) {
      const uint8_t colour = top[column];
      if (top[column + 1] == colour && bottom[column] == colour && bottom[column + 1] == colour) penalty += 3;
    }
  }
  return penalty + 10 * (std::abs(50 - (100 * light) / (side * side)) / 5);
}

}  // namespace

void DrawSymbol(uint8_t* bitmap) {
  side = state.side = 4 * state.version + 17;
  std::memset(state.modules, 0, sizeof state.modules);
  DrawFunctionPatterns();
  PlaceCodewords();
  state.mask = 0;
  for (int mask = 0; mask < 8; ++mask) {
    ApplyMask(mask);
    DrawFormat(mask);
    state.scores[mask] = Penalty();
    if (state.scores[mask] < state.scores[state.mask]) state.mask = mask;
  }
  ApplyMask(state.mask);
  DrawFormat(state.mask);
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      const int bit = row * side + column;
      if (IsDark(column, row)) bitmap[bit >> 3] |= uint8_t(0x80 >> (bit & 7));
    }
  }
}

}  // namespace zyr::qr
