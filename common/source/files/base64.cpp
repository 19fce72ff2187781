#include "files/base64.h"

#include "zyr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zyr {

char* EncodeBase64(const unsigned char* bytes, size_t count) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Heap texts are malloc'd so that zyr::DeleteString frees them.
  char* text = static_cast<char*>(std::malloc((count + 2) / 3 * 4 + 1));
  char* out = text;
  size_t i = 0;
  for (; i + 3 <= count; i += 3) {
    const uint32_t group = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
    out[0] = kAlphabet[group >> 18];
    out[1] = kAlphabet[(group >> 12) & 63];
    out[2] = kAlphabet[(group >> 6) & 63];
    out[3] = kAlphabet[group & 63];
    out += 4;
  }
  const size_t rest = count - i;
  if (rest) {
    const uint32_t group = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
    out[0] = kAlphabet[group >> 18];
    out[1] = kAlphabet[(group >> 12) & 63];
    out[2] = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    out[3] = '=';
    out += 4;
  }
  *out = 0;
  return text;
}

char* StringToBase64(const char* text) {
  if (!text) return EncodeBase64(nullptr, 0);
  return EncodeBase64(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

char* HexToBase64(const char* hex) {
  const size_t count = hex ? std::strlen(hex) / 2 : 0;
  std::vector<unsigned char> bytes(count);
  for (size_t i = 0; i < count; ++i) {
    // strtol on each pair: a pair that does not start with a digit reads as 0, one whose
    // second character is no digit reads as its first digit alone.
    const char pair[3] = {hex[2 * i], hex[2 * i + 1], 0};
    bytes[i] = static_cast<unsigned char>(std::strtol(pair, nullptr, 16) & 0xFF);
  }
  return EncodeBase64(bytes.data(), count);
}

}  // namespace zyr
