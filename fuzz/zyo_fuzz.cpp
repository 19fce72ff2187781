// Text object files: the input is the text of a .zyo file, read into the meshes and values
// that the object loader gives the object.
#include "scene3d/objectfilereader.h"
#include "zyr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyr::SetErrorMode(0);
  if (size > 1 << 20) return 0;
  zyr::ObjectFileContents contents;
  zyr::ObjectFileReader::LoadText("fuzz.zyo", reinterpret_cast<const char*>(data), uint32_t(size), nullptr, contents);
  return 0;
}
