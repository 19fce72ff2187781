// Mesh memblock commands: an object's mesh copied into a new memblock, and a mesh added to an
// object from a memblock.
#include <cstring>

#include "core/apperrors.h"
#include "core/registries.h"
#include "files/cmemblock.h"
#include "files/memblockcommon.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "zyr.h"

namespace zyr {

void CreateMemblockFromObjectMesh(uint32_t memblockID, uint32_t objID, uint32_t meshIndex) {
  if (!memblockID) return Error("Failed to create memblock, ID must be greater than 0");
  if (memblockRegistry.GetItem(memblockID))
    return ReportMemblockError("Failed to create memblock %d from object %d, memblock already exists",
                               int(memblockID), int(objID));
  const cObject3D* object = object3DRegistry.GetItem(objID);
  if (!object)
    return ReportMemblockError("Failed to create mesh memblock from object %d, object does not exist", int(objID));
  const cMesh* mesh = meshIndex ? object->GetMesh(meshIndex - 1) : nullptr;
  if (!mesh)
    return ReportMemblockError("Failed to create memblock from object %d mesh %d - mesh index is out of range",
                               int(objID), int(meshIndex));
  uint32_t size = 0;
  uint8_t* data = nullptr;
  mesh->GetMemblockData(&size, &data);
  if (cMemblock* memblock = AddMemblock(memblockID, size)) std::memcpy(memblock->GetData(), data, size);
  delete[] data;
}

uint32_t CreateMemblockFromObjectMesh(uint32_t objID, uint32_t meshIndex) {
  const uint32_t id = memblockRegistry.GetFreeID(cIdRegistry<cMemblock>::kMaxID);
  if (!id) {
    Error("Failed to create memblock from object mesh - No free IDs found");
    return 0;
  }
  CreateMemblockFromObjectMesh(id, objID, meshIndex);
  return memblockRegistry.GetItem(id) ? id : 0;  // after a failure the ID names nothing
}

// The mesh is appended even when the reader refuses the memblock: it then stays empty.
void AddObjectMeshFromMemblock(uint32_t objID, uint32_t memblockID) {
  cObject3D* object = object3DRegistry.GetItem(objID);
  if (!object)
    return ReportMemblockError("Failed to add object mesh from memblock - object %d does not exist", int(objID));
  const cMemblock* memblock = memblockRegistry.GetItem(memblockID);
  if (!memblock)
    return ReportMemblockError("Failed to add object mesh from memblock %d, memblock does not exist",
                               int(memblockID));
  cMesh* mesh = new cMesh(object);
  mesh->SetFromMemblock(memblock->GetSize(), memblock->GetData());
  object->AddMesh(mesh, true);
}

}  // namespace zyr
