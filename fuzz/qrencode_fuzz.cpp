// Encoding any bytes as a QR code: the first byte picks the level and the version, the rest is
// the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "images/qrencoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static uint8_t bitmap[zyr::kQRBitmapBytes];
  const int level = data[0] & 3;
  const int version = (data[0] >> 2) % 41;
  // Zero-ended, as a length of 0 reads up to the first 0 byte.
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const int side = zyr::QREncodeString(level, version, text.c_str(), int(text.size()), bitmap);
  if (side != -1 && (side < 21 || side > 177 || (side - 17) % 4 != 0)) __builtin_trap();
  return 0;
}
