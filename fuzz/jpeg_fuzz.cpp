// JPEG decoding from a file.
#include "fuzz_file.h"
#include "images/imagecodecs.h"
#include "zyr.h"

// Decodes the input from a file, freeing the pixels only on success, then queries the size
// separately, even when decoding has failed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyr::SetErrorMode(0);
  const std::string path = WriteFuzzFile(data, size, "image.jpg");
  uint8_t* pixels = nullptr;
  uint32_t width = 0, height = 0;
  bool hasAlpha = false;
  if (zyr::LoadJPEGFromFile(path.c_str(), &width, &height, &hasAlpha, &pixels)) delete[] pixels;
  zyr::GetJPEGSize(path.c_str(), &width, &height);
  return 0;
}
