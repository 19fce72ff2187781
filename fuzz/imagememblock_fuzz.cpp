// Image memblocks: the input is a memblock handed to CreateImageFromMemblock, whose header
// promises a width and height of pixels that may not be there.
#include <cstring>

#include "zyr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyr::SetErrorMode(0);
  if (size > 1 << 20) return 0;
  const uint32_t memblock = zyr::CreateMemblock(uint32_t(size));
  if (size) std::memcpy(zyr::GetMemblockPtr(memblock), data, size);
  if (const uint32_t image = zyr::CreateImageFromMemblock(memblock)) {
    zyr::GetImageWidth(image);
    zyr::DeleteImage(image);
  }
  zyr::DeleteMemblock(memblock);
  return 0;
}
