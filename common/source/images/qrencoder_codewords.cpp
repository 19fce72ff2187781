// From the bit stream to the symbol's codewords: terminator and padding, the Reed-Solomon
// codewords of every block, and the interleaving of the blocks.
#include <cstring>

#include "images/qrencoder_state.h"
#include "images/qrtables.h"

namespace zyr::qr {
namespace {

constexpr int kMaxEccCodewords = 30;
constexpr int kWorkAreaBytes = 153;  // the longest block's data and error correction

// The generator polynomial (x - a^0)(x - a^1)...(x - a^(degree-1)) without its leading 1,
// highest power first, as logarithms. None of its coefficients is 0.
void MakeGenerator(int degree, uint8_t* logarithms) {
  uint8_t coefficients[kMaxEccCodewords + 1] = {1};  // highest power first
  for (int root = 0; root < degree; ++root) {
    for (int i = root + 1; i > 0; --i) {
      const uint8_t previous = coefficients[i - 1];
      coefficients[i] ^= previous ? kField.exp[kField.log[previous] + root] : uint8_t(0);
    }
  }
  for (int i = 0; i < degree; ++i) logarithms[i] = kField.log[coefficients[i + 1]];
}

// The remainder of data(x) x^eccCount divided by the generator.
void ErrorCorrection(const uint8_t* data, int dataCount, const uint8_t* generator, int eccCount, uint8_t* out) {
  uint8_t work[kWorkAreaBytes] = {};
  std::memcpy(work, data, size_t(dataCount));
  for (int i = 0; i < dataCount; ++i) {
    if (!work[i]) continue;
    const int factor = kField.log[work[i]];
    for (int j = 0; j < eccCount; ++j) work[i + 1 + j] ^= kField.exp[generator[j] + factor];
  }
  std::memcpy(out, work + dataCount, size_t(eccCount));
}

void Pad(int dataCodewords) {
  const int room = 8 * dataCodewords - state.bitCount;
  const int bits = state.bitCount + (room < 4 ? room : 4);
  for (int i = (bits + 7) / 8, pad = 0; i < dataCodewords; ++i, pad ^= 1) state.dataCodewords[i] = pad ? 0x11 : 0xEC;
}

}  // namespace

void MakeCodewords() {
  const VersionRecord& record = kVersionTable[size_t(state.version)];
  const BlockGroup& first = record.group1[state.level];
  const BlockGroup& second = record.group2[state.level];
  const int blocks = first.count + second.count;
  const int eccCount = first.codewords - first.dataCodewords;
  const int dataCodewords = record.dataCodewords[state.level];
  state.totalCodewords = record.totalCodewords;
  Pad(dataCodewords);

  uint8_t generator[kMaxEccCodewords];
  MakeGenerator(eccCount, generator);
  uint8_t ecc[kMaxEccCodewords];
  const uint8_t* data = state.dataCodewords;
  for (int b = 0; b < blocks; ++b) {
    const int count = b < first.count ? first.dataCodewords : second.dataCodewords;
    for (int j = 0; j < count; ++j) {
      const int position = j < first.dataCodewords ? j * blocks + b : first.dataCodewords * blocks + b - first.count;
      state.allCodewords[position] = data[j];
    }
    ErrorCorrection(data, count, generator, eccCount, ecc);
    for (int k = 0; k < eccCount; ++k) state.allCodewords[dataCodewords + k * blocks + b] = ecc[k];
    data += count;
  }
}

}  // namespace zyr::qr
