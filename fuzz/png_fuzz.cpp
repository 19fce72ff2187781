// PNG decoding from memory, as the built-in pictures are read.
#include <cstddef>
#include <cstdint>

#include "images/imagecodecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t* pixels = nullptr;
  uint32_t width = 0, height = 0;
  bool hasAlpha = false;
  if (zyr::LoadPNGFromMemory(data, uint32_t(size), &width, &height, &hasAlpha, &pixels)) delete[] pixels;
  return 0;
}
