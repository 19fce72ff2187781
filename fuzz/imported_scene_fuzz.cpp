// The scene that the import process sends back, read in the program: a child whose memory the
// import library damaged may send any bytes.
#include <assimp/cimport.h>

#include <cstdint>
#include <string>

#include "scene3d/assimpimport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string failure;
  if (const aiScene* scene = zyr::ReadImportedScene({reinterpret_cast<const char*>(data), size}, failure))
    aiReleaseImport(scene);
  return 0;
}
