// Decoding and encoding PNG and JPEG files. Decoders answer RGBA pixels, rows from the top, in a
// new array freed with delete[], and whether the file had transparency. Safe on any thread.
#pragma once

#include <cstdint>

namespace zyr {

// Sides and pixel counts beyond these are refused by every decoder: an image that large cannot
// be held, and a damaged header must not make the decoder ask for it.
inline constexpr uint32_t kMaxDecodeSide = 32768;
inline constexpr uint64_t kMaxDecodePixels = uint64_t(1) << 26;

bool LoadPNGFromFile(const char* path, uint32_t* width, uint32_t* height, bool* hasAlpha, uint8_t** pixels);
bool LoadPNGFromMemory(const uint8_t* data, uint32_t size, uint32_t* width, uint32_t* height, bool* hasAlpha,
                       uint8_t** pixels);
bool GetPNGSize(const char* path, uint32_t* width, uint32_t* height);
void WritePNGFile(const char* path, uint32_t width, uint32_t height, const uint8_t* rgba);

bool LoadJPEGFromFile(const char* path, uint32_t* width, uint32_t* height, bool* hasAlpha, uint8_t** pixels);
bool GetJPEGSize(const char* path, uint32_t* width, uint32_t* height);
void WriteJPEGFile(const char* path, int quality, const uint8_t* rgba, uint32_t width, uint32_t height);

// A PNG or JPEG file by the engine's path rules into a new RGBA array; errors are reported.
bool PlatformLoadImage(const char* file, uint8_t** pixels, uint32_t* width, uint32_t* height);

inline bool DecodeSizeAllowed(uint64_t width, uint64_t height) {
  return width && height && width <= kMaxDecodeSide && height <= kMaxDecodeSide && width * height <= kMaxDecodePixels;
}

}  // namespace zyr
