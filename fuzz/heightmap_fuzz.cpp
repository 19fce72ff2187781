// Height-map files of 16-bit samples (".raw") and of floats (".dat"): the first four bytes choose
// small sample counts, the smoothing and the split; the rest is the file.
#include "fuzz_engine.h"
#include "scene3d/cobject3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  if (size < 4) return 0;
  const int columns = 1 + data[0] % 24, rows = 1 + data[1] % 24, smoothing = data[2] % 4, split = data[3] % 6;
  for (const char* name : {"input.raw", "input.dat"}) {
    zyrfuzz::WriteInput(name, data + 4, size - 4);
    const uint32_t id = zyr::CreateObjectFromRawHeightMap(name, 10, 5, 10, smoothing, split, columns, rows);
    zyr::cObject3D* object = zyr::GetObjectPtr(id);
    if (object) {
      zyr::SetObjectScale(id, 1, 2, 1);
      for (float x = -1; x <= 11; x += 0.75f) object->GetHeightMapHeight(x, 10 - x);
      zyr::DeleteObject(zyr::CloneObject(id));
    }
    zyr::DeleteObject(id);
  }
  return 0;
}
