// Shape files: a body's collision shape in Bullet's own serialized form, saved in the write
// folder and loaded from the write or the read folder by the engine's path rules. The reading
// is in shapefilereader3d.cpp.
#include <cstring>
#include <vector>

#include "core/zyrstring.h"
#include "files/cfile.h"
#include "files/filepaths.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/shapefiles3d.h"
#include "physics3d/rigidbody3d.h"
#include "physics3d/shapes3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// Names that could leave the engine's folders.
bool IsRefusedShapePath(const char* name) {
  return !name || !*name || HasRawPrefix(name) || std::strchr(name, ':') || std::strstr(name, "../") ||
         std::strstr(name, "..\\");
}

}  // namespace

int SaveObjectShape(uint32_t objID, const char* fileName) {
  constexpr const char* kCommand = "SaveObjectShape";
  btRigidBody* body = Find3DPhysicsBodyForCommand(objID, kCommand);
  if (!body) return 0;
  ZYRString path;
  path.Format("%s.bcs", fileName ? fileName : "");
  cFile file;
  if (IsRefusedShapePath(fileName) || !file.OpenToWrite(path.GetStr())) {
    Report3DPhysicsError(kCommand, "Error: Unable to open file to write");
    return 0;
  }
  // Without a fixed size the serializer grows its buffer as the shape needs.
  btDefaultSerializer serializer(0);
  serializer.startSerialization();
  body->getCollisionShape()->serializeSingleShape(&serializer);
  serializer.finishSerialization();
  const bool written = file.WriteData(reinterpret_cast<const char*>(serializer.getBufferPointer()),
                                      uint32_t(serializer.getCurrentBufferSize()));
  if (!written || !file.Flush()) {
    Report3DPhysicsError(kCommand, "Error: Unable to write file");
    return 0;
  }
  return 1;
}

int LoadObjectShape(uint32_t objID, const char* fileName) {
  constexpr const char* kCommand = "LoadObjectShape";
  btRigidBody* body = Find3DPhysicsBodyForCommand(objID, kCommand);
  if (!body) return 0;
  if (IsRefusedShapePath(fileName) || !cFile::Exists(fileName)) {
    Report3DPhysicsError(kCommand, "File Path Not Valid");
    return 0;
  }
  cFile file;
  std::vector<char> bytes;
  if (file.OpenToRead(fileName)) {
    bytes.resize(file.GetSize());
    if (!bytes.empty() && file.ReadData(bytes.data(), uint32_t(bytes.size())) != int(bytes.size())) bytes.clear();
  }
  ShapeFileReading3D reading;
  btCollisionShape* shape = ReadShapeFile3D(bytes.data(), bytes.size(), reading);
  if (reading.failed) Report3DPhysicsError(kCommand, "ERROR: Unable To Load File ");
  if (reading.edgesSkipped)
    Warning("LoadObjectShape: The mesh's triangles overlap too much to smooth the edges between them");
  // A file without a shape leaves the body as it is.
  if (!shape) return 0;
  ReplaceBodyShape3D(body, shape);
  return 1;
}

}  // namespace zyr
