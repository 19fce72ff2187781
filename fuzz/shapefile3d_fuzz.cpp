// 3D shape files: the input is the bytes of a .bcs file, read as the shape loader reads them.
#include "physics3d/shapefiles3d.h"
#include "physics3d/shapes3d.h"
#include "zyr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyr::SetErrorMode(0);
  if (size > 1 << 20) return 0;
  zyr::ShapeFileReading3D reading;
  if (btCollisionShape* shape = zyr::ReadShapeFile3D(reinterpret_cast<const char*>(data), size, reading))
    zyr::DeleteCollisionShape3D(shape);
  return 0;
}
