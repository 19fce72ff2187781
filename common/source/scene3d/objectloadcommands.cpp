// Loading model files as objects under issued or chosen IDs, and the save command.
#include "core/apperrors.h"
#include "core/registries.h"
#include "scene3d/cobject3d.h"
#include "scene3d/cobjectmgr.h"
#include "scene3d/objectlookup.h"
#include "zyr.h"

namespace zyr {
namespace {

constexpr const char* kNoFreeID = "Failed to load object - No free IDs found";

// Zero is refused because IssueID returns it when no ID was found; a used ID is refused so that
// the object already holding it stays registered.
bool LoadableID(uint32_t id) {
  if (!id) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to load object %d, ID must be greater than 0", 0);
    return false;
  }
  if (!object3DRegistry.GetItem(id)) return true;
  ReportObjectID("Failed to load object ", id, " - ID already exists");
  return false;
}

// Only finds a free ID and reserves nothing: the ID counts as taken once the load command adds its
// object to the registry.
uint32_t IssueID() {
  const uint32_t id = object3DRegistry.GetFreeID(cIdRegistry<cObject3D>::kMaxID);
  if (!id) Error(kNoFreeID);
  return id;
}

}  // namespace

// The object enters the manager and the registry after its file is read, and no result of the load
// is checked here, so a failed read does not keep the ID from being registered.
void LoadObject(uint32_t objID, const char* file, float height) {
  if (!LoadableID(objID)) return;
  cObject3D* object = new cObject3D;
  object->objID = objID;
  object->LoadObject(file, 0, height);
  objectMgr.AddObject(object);
  object3DRegistry.AddItem(object, objID);
}

void LoadObject(uint32_t objID, const char* file) { LoadObject(objID, file, 0); }

// Returns the issued ID, or 0 when none was free; the outcome of the load does not change the
// result.
uint32_t LoadObject(const char* file, float height) {
  const uint32_t id = IssueID();
  if (id) LoadObject(id, file, height);
  return id;
}

uint32_t LoadObject(const char* file) { return LoadObject(file, 0.0f); }

void LoadObjectWithChildren(uint32_t objID, const char* file) {
  if (!LoadableID(objID)) return;
  // Registered first: the IDs the load issues to the children can never be the parent's.
  cObject3D* object = new cObject3D;
  object->objID = objID;
  object3DRegistry.AddItem(object, objID);
  object->LoadObject(file, 1, 0);
  objectMgr.AddObject(object);
}

uint32_t LoadObjectWithChildren(const char* file) {
  const uint32_t id = IssueID();
  if (id) LoadObjectWithChildren(id, file);
  return id;
}

void SaveObject(uint32_t objID, const char* file) {
  cObject3D* object = FindObject(objID, "Failed to save object ");
  // A null file name ends the command without a report.
  if (object && file) object->SaveObject(file);
}

}  // namespace zyr
