// 3D object commands: creation under issued or chosen IDs, copies, deletion and drawing one
// object at once.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/apperrors.h"
#include "core/registries.h"
#include "files/cmemblock.h"
#include "physics3d/objectdeletion3d.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "scene3d/cobjectmgr.h"
#include "scene3d/objectlookup.h"
#include "zyr.h"

namespace zyr {
namespace {

// Gives 0 when the registry has no ID left up to kMaxID, after raising the caller's own error
// text. No object exists yet at this point: the caller hands the ID to the overload that takes
// one, which runs its usual checks on it.
uint32_t IssueObjectID(const char* noFreeID) {
  const uint32_t id = object3DRegistry.GetFreeID(cIdRegistry<cObject3D>::kMaxID);
  if (!id) Error(noFreeID);
  return id;
}

// No object may have ID 0: the overloads that pick an ID return 0 for failure, and the cast
// commands take 0 to mean every object.
bool IDAboveZero(uint32_t id) {
  if (id) return true;
  ReportMessage("Error", __FILE__, __LINE__, "Failed to create object %d, ID must be greater than 0", 0);
  return false;
}

// The message is built around the ID, so prefix and suffix are its two halves. For ID 7 and a box
// they give "Failed to create box object 7 - ID already exists".
bool IDUnused(uint32_t id, const char* prefix, const char* suffix) {
  if (!object3DRegistry.GetItem(id)) return true;
  ReportObjectID(prefix, id, suffix);
  return false;
}

// The manager's list and the registry are separate, and an object with managed false is known to
// the registry alone. DeleteObject undoes both steps, so an object added to either by another path
// must be taken out of it again before it is freed.
void Register(cObject3D* object, uint32_t id, bool managed) {
  if (managed) objectMgr.AddObject(object);
  object3DRegistry.AddItem(object, id);
}

// A new object under a free ID, given its geometry by build.
template <class Build>
void MakeObject(uint32_t id, Build build, bool managed = true) {
  // The ID is set before build runs, so the geometry code already finds it in the object.
  // Registering comes last, so nobody can look up an object that is still half built.
  cObject3D* object = new cObject3D;
  object->objID = id;
  build(*object);
  Register(object, id, managed);
}

// The checks run left to right and stop at the first failure, so ID 0 is reported once and never
// looked up. Nothing is allocated until both pass.
template <class Build>
void CreateObject(uint32_t id, const char* prefix, const char* suffix, Build build, bool managed = true) {
  if (IDAboveZero(id) && IDUnused(id, prefix, suffix)) MakeObject(id, build, managed);
}

// Prefixes end in a space and suffixes begin with one, because the ID is placed between them. Keep
// those spaces when adding a new pair.
constexpr const char* kBoxPrefix = "Failed to create box object ";
constexpr const char* kCapsulePrefix = "Failed to create capsule object ";
constexpr const char* kConePrefix = "Failed to create cone object ";
constexpr const char* kCylinderPrefix = "Failed to create cylinder object ";
constexpr const char* kPlanePrefix = "Failed to create plane object ";
constexpr const char* kSpherePrefix = "Failed to create sphere object ";
constexpr const char* kQuadPrefix = "Failed to create quad object ";
constexpr const char* kInUse = " - ID already exists";
constexpr const char* kObjectPrefix = "Failed to create object ";
constexpr const char* kHeightMapInUse = " from height map - ID already exists";

// A shape whose sizes are not all finite would have vertices and bounds that are no numbers:
// it is refused.
template <class Build>
void CreateShapeObject(uint32_t id, const char* prefix, std::initializer_list<float> sizes, Build build) {
  // The ID checks come before the sizes, so a call with several faults reports just the first of
  // them.
  if (!IDAboveZero(id) || !IDUnused(id, prefix, kInUse)) return;
  // Only NaN and the infinities are refused here. Zero and negative sizes are finite and go on to
  // the shape's own builder.
  if (std::all_of(sizes.begin(), sizes.end(), [](float size) { return std::isfinite(size); }))
    MakeObject(id, build);
  else
    ReportObjectID(prefix, id, " - its sizes must be finite numbers");
}

// Compares what follows the last dot, in either case: "land.RAW" passes, while "land.raw.png", a
// name without a dot and a null name raise the error. It looks at the name alone and does not open
// the file.
bool RawHeightMapName(const char* file) {
  const char* dot = file ? std::strrchr(file, '.') : nullptr;
  if (dot && (strcasecmp(dot + 1, "raw") == 0 || strcasecmp(dot + 1, "dat") == 0)) return true;
  Error("Failed to CreateObjectFromRawHeightMap - raw heightmaps files must be called .raw or .dat");
  return false;
}

// Clone (mode 0) or instance (mode 1) under a chosen ID.
void CopyObject(uint32_t id, uint32_t fromID, int mode) {
  const char* prefix = mode == 1 ? "Failed to instance object " : "Failed to clone object ";
  // Tested here instead of through IDAboveZero, so that the message says whether a clone or an
  // instance failed.
  if (!id) return ReportObjectID(prefix, id, " - ID must be greater than 0");
  if (!IDUnused(id, prefix, kInUse)) return;
  cObject3D* source = FindObject(fromID, prefix);
  if (!source) return;
  // The constructor takes the geometry from the source, so there is no build step as in
  // MakeObject. With mode 1 the new object shares data with its source, which is why
  // DeleteAllObjects has to care about the order of deletion.
  cObject3D* object = new cObject3D(source, mode);
  object->objID = id;
  Register(object, id, true);
}

}  // namespace

int GetObjectExists(uint32_t objID) { return object3DRegistry.GetItem(objID) ? 1 : 0; }

// Null for an ID without an object, with no error raised. The object still belongs to the commands
// here, so the pointer must not be used after the ID is deleted.
cObject3D* GetObjectPtr(uint32_t objID) { return object3DRegistry.GetItem(objID); }

// The sizes are listed once for the finite check and captured once for the builder; a new size has
// to go in both places. Capturing by reference works because build runs before this call returns.
void CreateObjectBox(uint32_t objID, float width, float height, float length) {
  CreateShapeObject(objID, kBoxPrefix, {width, height, length},
                    [&](cObject3D& o) { o.CreateBox(width, height, length); });
}

uint32_t CreateObjectBox(float width, float height, float length) {
  const uint32_t id = IssueObjectID("Failed to create box object - No free IDs found");
  if (id) CreateObjectBox(id, width, height, length);
  return id;
}

// Diameter comes before height here, but the cone and cylinder commands take height first. All are
// floats, so the compiler will not notice a swap. The axis is an integer and goes to the builder
// unchecked.
void CreateObjectCapsule(uint32_t objID, float diameter, float height, int axis) {
  CreateShapeObject(objID, kCapsulePrefix, {diameter, height},
                    [&](cObject3D& o) { o.CreateCapsule(diameter, height, axis); });
}

uint32_t CreateObjectCapsule(float diameter, float height, int axis) {
  const uint32_t id = IssueObjectID("Failed to create capsule object - No free IDs found");
  if (id) CreateObjectCapsule(id, diameter, height, axis);
  return id;
}

void CreateObjectCone(uint32_t objID, float height, float diameter, int segments) {
  CreateShapeObject(objID, kConePrefix, {height, diameter},
                    [&](cObject3D& o) { o.CreateCone(height, diameter, segments); });
}

uint32_t CreateObjectCone(float height, float diameter, int segments) {
  const uint32_t id = IssueObjectID("Failed to create cone object - No free IDs found");
  if (id) CreateObjectCone(id, height, diameter, segments);
  return id;
}

void CreateObjectCylinder(uint32_t objID, float height, float diameter, int segments) {
  CreateShapeObject(objID, kCylinderPrefix, {height, diameter},
                    [&](cObject3D& o) { o.CreateCylinder(height, diameter, segments); });
}

uint32_t CreateObjectCylinder(float height, float diameter, int segments) {
  const uint32_t id = IssueObjectID("Failed to create cylinder object - No free IDs found");
  if (id) CreateObjectCylinder(id, height, diameter, segments);
  return id;
}

void CreateObjectPlane(uint32_t objID, float width, float height) {
  CreateShapeObject(objID, kPlanePrefix, {width, height}, [&](cObject3D& o) { o.CreatePlane(width, height); });
}

uint32_t CreateObjectPlane(float width, float height) {
  const uint32_t id = IssueObjectID("Failed to create plane object - No free IDs found");
  if (id) CreateObjectPlane(id, width, height);
  return id;
}

// Just the diameter goes through the finite check; rows and columns reach CreateSphere as given.
void CreateObjectSphere(uint32_t objID, float diameter, int rows, int columns) {
  CreateShapeObject(objID, kSpherePrefix, {diameter}, [&](cObject3D& o) { o.CreateSphere(diameter, rows, columns); });
}

uint32_t CreateObjectSphere(float diameter, int rows, int columns) {
  const uint32_t id = IssueObjectID("Failed to create sphere object - No free IDs found");
  if (id) CreateObjectSphere(id, diameter, rows, columns);
  return id;
}

// A quad is registered but never listed: only DrawObject draws it.
void CreateObjectQuad(uint32_t objID) {
  CreateObject(objID, kQuadPrefix, kInUse, [](cObject3D& o) { o.CreateQuad(); }, false);
}

uint32_t CreateObjectQuad() {
  const uint32_t id = IssueObjectID("Failed to create quad object - No free IDs found");
  if (id) CreateObjectQuad(id);
  return id;
}

void CreateObjectFromHeightMap(uint32_t objID, const char* imageFile, float width, float height, float length,
                               int smoothing, int split) {
  // The build step returns nothing, so the object is registered whatever CreateFromHeightMap makes
  // of the image. The raw variant below needs the result of its load and so does not go through
  // CreateObject.
  CreateObject(objID, kObjectPrefix, kHeightMapInUse, [&](cObject3D& o) {
    o.CreateFromHeightMap(imageFile, width, height, length, smoothing, split);
  });
}

uint32_t CreateObjectFromHeightMap(const char* imageFile, float width, float height, float length, int smoothing,
                                   int split) {
  const uint32_t id = IssueObjectID("Failed to create height map object - No free IDs found");
  if (id) CreateObjectFromHeightMap(id, imageFile, width, height, length, smoothing, split);
  return id;
}

void CreateObjectFromRawHeightMap(uint32_t objID, const char* file, float width, float height, float length,
                                  int smoothing, int split, int columns, int rows) {
  // The file name is judged before the registry is asked, so a wrong extension is what gets
  // reported even when the ID is also taken.
  if (!IDAboveZero(objID) || !RawHeightMapName(file) || !IDUnused(objID, kObjectPrefix, kHeightMapInUse)) return;
  // A file that cannot be read leaves no object behind.
  cObject3D* object = new cObject3D;
  object->objID = objID;
  // Until the load succeeds neither the registry nor the manager knows the object, so a failure
  // needs a plain delete and nothing to undo.
  if (!object->CreateFromRawHeightMap(file, width, height, length, smoothing, split, columns, rows)) {
    delete object;
    return;
  }
  Register(object, objID, true);
}

uint32_t CreateObjectFromRawHeightMap(const char* file, float width, float height, float length, int smoothing,
                                      int split, int columns, int rows) {
  const uint32_t id = IssueObjectID("Failed to create object - No free IDs found");
  // The name is tested here as well as in the other overload, so that a wrong extension returns 0
  // instead of the issued ID. The error is still raised once, since the other overload is then not
  // reached.
  if (!id || !RawHeightMapName(file)) return 0;
  CreateObjectFromRawHeightMap(id, file, width, height, length, smoothing, split, columns, rows);
  return id;
}

void CreateObjectFromObjectMesh(uint32_t objID, uint32_t fromObjID, uint32_t meshIndex) {
  if (!IDAboveZero(objID) || !IDUnused(objID, kObjectPrefix, " from mesh - ID already exists")) return;
  const cObject3D* source = FindObject(fromObjID, "Failed to create object from mesh object ");
  if (!source) return;
  // Mesh indices count from 1 for the caller and from 0 in GetMesh. With 3 meshes, 1 to 3 are
  // accepted and become 0 to 2. Zero must be refused first, because 0 - 1 would wrap to
  // 4294967295.
  if (meshIndex == 0 || meshIndex > source->meshCount) {
    return ReportObjectID("Failed to create object from mesh ", objID, " - mesh index is out of range");
  }
  MakeObject(objID, [&](cObject3D& o) {
    // The new mesh is constructed with the new object as its owner, not the source object, and
    // SetMeshes then receives it as an array of one pointer.
    cMesh* mesh = new cMesh(&o, *source->GetMesh(meshIndex - 1), 0);
    o.SetMeshes(1, &mesh);
  });
}

uint32_t CreateObjectFromObjectMesh(uint32_t fromObjID, uint32_t meshIndex) {
  const uint32_t id = IssueObjectID("Failed to create object from mesh - No free IDs found");
  if (id) CreateObjectFromObjectMesh(id, fromObjID, meshIndex);
  return id;
}

// A memblock the reader refuses still gives the object, with an empty mesh.
void CreateObjectFromMeshMemblock(uint32_t objID, uint32_t memblockID) {
  if (!IDAboveZero(objID) || !IDUnused(objID, kObjectPrefix, " from mesh memblock - object ID already exists")) return;
  // Looked up before anything is created, so a missing memblock leaves no object under the ID.
  const cMemblock* memblock = memblockRegistry.GetItem(memblockID);
  if (!memblock) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to create object %d from memblock %d, memblock does not exist",
                  int(objID), int(memblockID));
    return;
  }
  MakeObject(objID, [&](cObject3D& o) {
    cMesh* mesh = new cMesh(&o);
    // The outcome is not looked at: the mesh was made empty on the line above and is attached
    // either way.
    mesh->SetFromMemblock(memblock->GetSize(), memblock->GetData());
    o.SetMeshes(1, &mesh);
  });
}

uint32_t CreateObjectFromMeshMemblock(uint32_t memblockID) {
  const uint32_t id = IssueObjectID("Failed to create object mesh from memblock - No free IDs found");
  if (id) CreateObjectFromMeshMemblock(id, memblockID);
  return id;
}

// Clone and instance differ in nothing but the mode passed on, 0 or 1.
void CloneObject(uint32_t objID, uint32_t fromObjID) { CopyObject(objID, fromObjID, 0); }

uint32_t CloneObject(uint32_t fromObjID) {
  const uint32_t id = IssueObjectID("Failed to clone object - No free IDs found");
  if (id) CopyObject(id, fromObjID, 0);
  return id;
}

void InstanceObject(uint32_t objID, uint32_t fromObjID) { CopyObject(objID, fromObjID, 1); }

uint32_t InstanceObject(uint32_t fromObjID) {
  const uint32_t id = IssueObjectID("Failed to instance object - No free IDs found");
  if (id) CopyObject(id, fromObjID, 1);
  return id;
}

// An ID without an object is ignored silently, so deleting twice does no harm.
void DeleteObject(uint32_t objID) {
  if (!object3DRegistry.GetItem(objID)) return;
  // While the ID is still taken: a new object under it must meet none of this one's physics.
  Delete3DPhysicsOfObject(objID);
  // Taken from the registry afresh after the physics step, so the pointer freed is the one
  // registered now. It leaves the registry and the manager before the delete, and neither is left
  // holding a freed object.
  cObject3D* object = object3DRegistry.RemoveItem(objID);
  if (!object) return;
  objectMgr.RemoveObject(object);
  delete object;
}

void DeleteObjectWithChildren(uint32_t objID) {
  cObject3D* object = object3DRegistry.GetItem(objID);
  if (!object) return;
  // The children are reached through the parent, so they have to go while it still exists.
  object->DeleteChildObjects();
  DeleteObject(objID);
}

void DeleteObjectTree(uint32_t objID) {
  cObject3D* object = object3DRegistry.GetItem(objID);
  if (!object) return;
  // Differs from DeleteObjectWithChildren only in this call; here too the parent goes last.
  object->DeleteChildTree();
  DeleteObject(objID);
}

void DeleteAllObjects() {
  Delete3DPhysicsOfAllObjects();
  // Emptied first, so the manager's list never points at objects freed below.
  objectMgr.ClearAll();
  // Instances first: a source that went before them would give each its own copy of all they
  // share, only for it to be deleted.
  for (cObject3D* object = object3DRegistry.GetFirst(); object; object = object3DRegistry.GetNext())
    if (object->instanceSource) delete object3DRegistry.RemoveItem(object->objID);
  // These objects stay registered while they are freed, so the registry holds dead pointers until
  // ClearAll. Nothing may look up an object in between, and GetNext must step on without reading
  // the one just freed.
  for (cObject3D* object = object3DRegistry.GetFirst(); object; object = object3DRegistry.GetNext()) delete object;
  object3DRegistry.ClearAll();
}

// Finds the object through the registry, not the manager, and so works for quads as well.
void DrawObject(uint32_t objID) {
  if (cObject3D* object = FindObject(objID, "Failed to draw object ")) object->Draw();
}

}  // namespace zyr
