// Model files through the object loader: the first byte chooses the extension (and so the
// reader, or the refusal) and whether the node tree is built; the rest is the file. The import
// library reads it in a process of its own; this one reads the scene that comes back and builds
// the objects, which are animated for a few frames, so that bones, tracks and the skinning pass
// see the file's data.
#include <iterator>

#include "fuzz_engine.h"
#include "scene3d/assimpimport.h"
#include "scene3d/cobject3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  // A file that takes the library's memory or time ends at these, without holding up the run.
  zyr::SetModelImportLimits(uint64_t(256) << 20, 2000);
  if (size < 1 || size > 1 << 20) return 0;
  // The formats the engine reads, then two that the load refuses.
  static const char* const kNames[] = {"input.obj", "input.gltf",    "input.glb", "input.dae", "input.x",
                                       "input.zyo", "input.fbx",     "input.md5mesh", "input.off"};
  const char* name = kNames[(data[0] & 0x7f) % std::size(kNames)];
  const bool withChildren = (data[0] & 0x80) != 0;
  zyrfuzz::WriteInput(name, data + 1, size - 1);
  const uint32_t id = withChildren ? zyr::LoadObjectWithChildren(name) : zyr::LoadObject(name);
  if (zyr::GetObjectNumAnimations(id) > 0) {
    zyr::PlayObjectAnimation(id, "", 0, -1, 1, 0.1f);
    for (int frame = 0; frame < 4; ++frame) zyr::GetObjectPtr(id)->Update(0.25f);
  }
  zyr::DeleteObjectWithChildren(id);
  return 0;
}
