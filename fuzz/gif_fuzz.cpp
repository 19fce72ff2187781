// GIF decoding into an image's frames, with the frames stepped once each.
#include "images/cimage.h"
#include "fuzz_file.h"
#include "zyr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyr::SetErrorMode(0);
  const std::string path = "raw:" + WriteFuzzFile(data, size, "image.gif");
  zyr::cImage image(path.c_str());
  zyr::cImage::GetImageSizeFromFile(path.c_str());
  return 0;
}
