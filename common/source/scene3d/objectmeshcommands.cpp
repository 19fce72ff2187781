// Object mesh commands: one mesh of an object, numbered from 1, read and set. Each command checks
// the object, then the mesh number, then the image, shader or memblock it names.
#include "core/apperrors.h"
#include "core/newstring.h"
#include "core/registries.h"
#include "core/zyrstring.h"
#include "files/cmemblock.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "scene3d/objectlookup.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {
namespace {

// How a command reports its failures: the missing object either by a format taking the ID or by
// a prefix that the ID and " - object does not exist" follow; then the words that start its
// mesh-out-of-range report.
struct MeshReports {
  // Holds a printf-style format with one %d when missingIsFormat is true, otherwise a prefix for
  // FindObject. The flag has to match the text: a prefix used as a format would leave the ID out
  // of the report.
  const char* missing;
  bool missingIsFormat;
  // May be null for a command that names no mesh, since only FindMesh reads it.
  const char* range;
};

// The two routes print large IDs differently: FindObject appends the ID as unsigned, while the
// format route casts it to int, so ID 4294967295 appears as -1.
cObject3D* FindOwner(uint32_t objID, const MeshReports& reports) {
  if (!reports.missingIsFormat) return FindObject(objID, reports.missing);
  cObject3D* object = object3DRegistry.GetItem(objID);
  if (!object) ReportMessage("Error", __FILE__, __LINE__, reports.missing, int(objID));
  return object;
}

// Turns the command's mesh number into the zero-based index that GetMesh takes: mesh 1 is index 0.
// A null result has already been reported, so callers just stop.
cMesh* FindMesh(uint32_t objID, uint32_t meshIndex, const MeshReports& reports) {
  const cObject3D* object = FindOwner(objID, reports);
  if (!object) return nullptr;
  // Mesh 0 is caught before the subtraction, because 0 - 1 in unsigned arithmetic gives
  // 4294967295. It then gets the same out-of-range report as a number for which GetMesh returns
  // null.
  cMesh* mesh = meshIndex ? object->GetMesh(meshIndex - 1) : nullptr;
  if (!mesh)
    ReportMessage("Error", __FILE__, __LINE__, "%s for object %d mesh %d - mesh index is out of range", reports.range,
                  int(objID), int(meshIndex));
  return mesh;
}

constexpr MeshReports kName{"Failed to get mesh name for object %d - object does not exist", true,
                            "Failed to get mesh name"};
constexpr MeshReports kSource{"Failed to get mesh shader source for object ", false,
                              "Failed to get mesh shader source"};
// These constants hold report texts; the mesh flags with the same or similar names are the ones
// written with cMesh:: in front.
constexpr MeshReports kVisible{"Failed to set mesh visibility for object %d - object does not exist", true,
                               "Failed to set mesh visibility"};
constexpr MeshReports kCastShadow{"Failed to set mesh shadow casting for object %d - object does not exist", true,
                                  "Failed to set mesh shadow casting"};
constexpr MeshReports kCollision{"Failed to set collision mode for object ", false, "Failed to set mesh collision"};
constexpr MeshReports kImage{"Failed to set mesh image for object %d - object does not exist", true,
                             "Failed to set mesh image"};
constexpr MeshReports kLightMap{"Failed to set mesh lightmap for object %d - object does not exist", true,
                                "Failed to set mesh lightmap"};
constexpr MeshReports kNormalMap{"Failed to set mesh normal map for object %d - object does not exist", true,
                                 "Failed to set mesh normal map"};
constexpr MeshReports kNormalMapScale{"Failed to set normal map scale for object ", false,
                                      "Failed to set mesh normal map scale"};
constexpr MeshReports kUVOffset{"Failed to set mesh UV offset for object ", false, "Failed to set mesh UV offset"};
constexpr MeshReports kUVScale{"Failed to set mesh UV scale for object ", false, "Failed to set mesh UV scale"};
constexpr MeshReports kShader{"Failed to set mesh shader for object %d - object does not exist", true,
                              "Failed to set mesh shader"};

// Builds both report texts from words: "max X" gives the range text "Failed to get mesh size max
// X" and the missing-object prefix "Failed to get mesh size max X for object ". The words only
// feed the reports; axis (0 for X, 1 for Y, 2 for Z) and maximum select the value.
float MeshBound(uint32_t objID, uint32_t meshIndex, const char* words, int axis, bool maximum) {
  ZYRString prefix("Failed to get mesh size ");
  prefix.Append(words);
  // Made before " for object " is appended, because FindMesh's range report adds those words
  // itself.
  ZYRString range(prefix);
  prefix.Append(" for object ");
  // The temporary MeshReports only points to the text of the two strings, so both have to stay
  // alive and unchanged during the call.
  const cMesh* mesh = FindMesh(objID, meshIndex, {prefix.GetStr(), false, range.GetStr()});
  if (!mesh) return 0;
  const BoundingBox& b = mesh->bounds;
  // axis indexes these arrays directly, so it must be 0 to 2.
  const float max[3] = {b.maxX, b.maxY, b.maxZ};
  const float min[3] = {b.minX, b.minY, b.minZ};
  return maximum ? max[axis] : min[axis];
}

// The vertex or pixel source of the mesh's shader, which the mesh chooses first when it has none.
char* MeshShaderSource(uint32_t objID, uint32_t meshIndex, bool vertex) {
  cMesh* mesh = FindMesh(objID, meshIndex, kSource);
  // Failures return an empty string made by NewString too, so the caller gets the same kind of
  // result on each path.
  if (!mesh) return NewString("");
  if (!mesh->GetBaseShader()) mesh->ChooseShader();
  // Read again after ChooseShader; a mesh that still has no shader gives an empty source.
  const ZYRShader* shader = mesh->GetBaseShader();
  if (!shader) return NewString("");
  return NewString(vertex ? shader->m_sVertexSource.GetStr() : shader->m_sPixelSource.GetStr());
}

// A nonzero on sets the flag and 0 clears it, leaving the other bits alone: with flags 5 and flag
// 4, on = 0 gives 1.
void SetMeshFlag(uint32_t objID, uint32_t meshIndex, const MeshReports& reports, uint32_t flag, int on) {
  if (cMesh* mesh = FindMesh(objID, meshIndex, reports)) mesh->flags = on ? mesh->flags | flag : mesh->flags & ~flag;
}

// The existing image, or null after "<words> for object %d - image %d does not exist".
cImage* RequireImage(uint32_t objID, uint32_t imageID, const char* words) {
  // ID 0 has no special meaning here: it is looked up like other IDs, and a null result is
  // reported.
  cImage* image = imageRegistry.GetItem(imageID);
  if (!image)
    ReportMessage("Error", __FILE__, __LINE__, "%s for object %d - image %d does not exist", words, int(objID),
                  int(imageID));
  return image;
}

}  // namespace

uint32_t GetObjectNumMeshes(uint32_t objID) {
  // The null range text is never read, because this command calls FindOwner and not FindMesh.
  const cObject3D* object = FindOwner(objID, {"Failed to get num meshes for object %d - object does not exist", true, nullptr});
  return object ? object->meshCount : 0;
}

char* GetObjectMeshName(uint32_t objID, uint32_t meshIndex) {
  const cMesh* mesh = FindMesh(objID, meshIndex, kName);
  return NewString(mesh ? mesh->name.GetStr() : "");
}

char* GetObjectMeshVSSource(uint32_t objID, uint32_t meshIndex) { return MeshShaderSource(objID, meshIndex, true); }
char* GetObjectMeshPSSource(uint32_t objID, uint32_t meshIndex) { return MeshShaderSource(objID, meshIndex, false); }

// In these six commands the words, the axis and the last argument have to agree, or a report would
// name a different bound from the one read.
float GetObjectMeshSizeMaxX(uint32_t objID, uint32_t meshIndex) { return MeshBound(objID, meshIndex, "max X", 0, true); }
float GetObjectMeshSizeMaxY(uint32_t objID, uint32_t meshIndex) { return MeshBound(objID, meshIndex, "max Y", 1, true); }
float GetObjectMeshSizeMaxZ(uint32_t objID, uint32_t meshIndex) { return MeshBound(objID, meshIndex, "max Z", 2, true); }
float GetObjectMeshSizeMinX(uint32_t objID, uint32_t meshIndex) { return MeshBound(objID, meshIndex, "min X", 0, false); }
float GetObjectMeshSizeMinY(uint32_t objID, uint32_t meshIndex) { return MeshBound(objID, meshIndex, "min Y", 1, false); }
float GetObjectMeshSizeMinZ(uint32_t objID, uint32_t meshIndex) { return MeshBound(objID, meshIndex, "min Z", 2, false); }

void SetObjectMeshVisible(uint32_t objID, uint32_t meshIndex, int on) {
  SetMeshFlag(objID, meshIndex, kVisible, cMesh::kVisible, on);
}

void SetObjectMeshCastShadow(uint32_t objID, uint32_t meshIndex, int on) {
  SetMeshFlag(objID, meshIndex, kCastShadow, cMesh::kCastsShadows, on);
}

void SetObjectMeshCollisionMode(uint32_t objID, uint32_t meshIndex, int on) {
  cMesh* mesh = FindMesh(objID, meshIndex, kCollision);
  if (!mesh) return;
  // Written out instead of calling SetMeshFlag, because the mesh is needed afterwards to reach its
  // object. The flag changes before UpdateCollisionData so that the update can see the new
  // setting.
  mesh->flags = on ? mesh->flags | cMesh::kCollision : mesh->flags & ~cMesh::kCollision;
  mesh->object->UpdateCollisionData();
}

// Image ID 0 and an unknown image both clear the stage.
void SetObjectMeshImage(uint32_t objID, uint32_t meshIndex, uint32_t imageID, uint32_t stage) {
  if (cMesh* mesh = FindMesh(objID, meshIndex, kImage)) mesh->SetImage(imageRegistry.GetItem(imageID), stage);
}

// Unlike in SetObjectMeshImage, an ID without an image does not clear anything: it is reported and
// the mesh keeps its current lightmap.
void SetObjectMeshLightMap(uint32_t objID, uint32_t meshIndex, uint32_t imageID) {
  cMesh* mesh = FindMesh(objID, meshIndex, kLightMap);
  if (!mesh) return;
  if (cImage* image = RequireImage(objID, imageID, "Failed to set mesh lightmap")) mesh->SetLightMap(image);
}

void SetObjectMeshNormalMap(uint32_t objID, uint32_t meshIndex, uint32_t imageID) {
  cMesh* mesh = FindMesh(objID, meshIndex, kNormalMap);
  if (!mesh) return;
  // SetNormalMap runs only with an existing image, so an unknown ID leaves the current normal map
  // in place.
  if (cImage* image = RequireImage(objID, imageID, "Failed to set mesh normal map")) mesh->SetNormalMap(image);
}

void SetObjectMeshNormalMapScale(uint32_t objID, uint32_t meshIndex, float u, float v) {
  if (cMesh* mesh = FindMesh(objID, meshIndex, kNormalMapScale)) mesh->SetNormalMapScale(u, v);
}

void SetObjectMeshUVOffset(uint32_t objID, uint32_t meshIndex, uint32_t stage, float u, float v) {
  // The stage is passed on as given, without the minus one applied to the mesh number.
  if (cMesh* mesh = FindMesh(objID, meshIndex, kUVOffset)) mesh->SetUVOffset(stage, u, v);
}

void SetObjectMeshUVScale(uint32_t objID, uint32_t meshIndex, uint32_t stage, float u, float v) {
  if (cMesh* mesh = FindMesh(objID, meshIndex, kUVScale)) mesh->SetUVScale(stage, u, v);
}

void SetObjectMeshShader(uint32_t objID, uint32_t meshIndex, uint32_t shaderID) {
  cMesh* mesh = FindMesh(objID, meshIndex, kShader);
  if (!mesh) return;
  // Shader 0 is a valid request that passes null to SetShader, while an unknown nonzero ID is an
  // error. Both leave shader null, so the next test also needs shaderID to tell them apart.
  ZYRShader* shader = shaderID ? shaderRegistry.GetItem(shaderID) : nullptr;
  if (shaderID && !shader) {
    ZYRString message("Failed to set mesh shader for object ");
    message.AppendUInt(objID);
    message.Append(" - shader ");
    message.AppendUInt(shaderID);
    message.Append(" does not exist");
    // Returning here leaves the mesh with the shader it had.
    return Error(message.GetStr());
  }
  mesh->SetShader(shader);
}

// A memblock the reader refuses is reported by the mesh, which keeps its data.
void SetObjectMeshFromMemblock(uint32_t objID, uint32_t meshIndex, uint32_t memblockID) {
  // The lookups are written out because these reports word the failures differently from those of
  // FindMesh.
  cObject3D* object = object3DRegistry.GetItem(objID);
  if (!object)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to set object mesh from memblock - object %d does not exist", int(objID));
  cMesh* mesh = meshIndex ? object->GetMesh(meshIndex - 1) : nullptr;
  if (!mesh)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to set object %d mesh from memblock - mesh index %d is out of range", int(objID),
                         int(meshIndex));
  // Checked before StopSharing, so that an unknown memblock leaves an instance sharing its data as
  // before.
  const cMemblock* memblock = memblockRegistry.GetItem(memblockID);
  if (!memblock)
    return ReportMessage("Error", __FILE__, __LINE__,
                         "Failed to set object mesh from memblock %d, memblock does not exist", int(memblockID));
  object->StopSharing();  // an instance's mesh gets data of its own
  mesh->SetFromMemblock(memblock->GetSize(), memblock->GetData());
  // Has to come after the mesh data is replaced, or the collision data would still be that of the
  // old mesh.
  object->UpdateCollisionData();
}

}  // namespace zyr
