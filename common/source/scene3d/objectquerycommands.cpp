// Object query commands: name, size over all meshes, the texture names of a loaded model, the
// screen test and the height of a height-map object.
#include "core/apperrors.h"
#include "core/newstring.h"
#include "core/registries.h"
#include "scene3d/cobject3d.h"
#include "scene3d/objectlookup.h"
#include "zyr.h"

namespace zyr {
namespace {

// "Failed to get object size <words> - object <ID> does not exist".
const cObject3D* FindSized(uint32_t objID, const char* prefix) {
  // Separate from FindObject because that one ends its report with " - object does not exist",
  // while these prefixes already contain the word "object" before the ID.
  const cObject3D* object = object3DRegistry.GetItem(objID);
  if (!object) ReportObjectID(prefix, objID, " does not exist");
  return object;
}

}  // namespace

char* GetObjectName(uint32_t objID) {
  const cObject3D* object = FindObject(objID, "Failed to get object name for object ");
  return NewString(object ? object->name.GetStr() : "");
}

// A missing object gives 0 after its report, which a caller cannot tell from a real bound of 0.
// The same holds for the five size commands that follow.
float GetObjectSizeMaxX(uint32_t objID) {
  const cObject3D* object = FindSized(objID, "Failed to get object size max X - object ");
  return object ? object->GetSizeMaxX() : 0;
}

float GetObjectSizeMaxY(uint32_t objID) {
  const cObject3D* object = FindSized(objID, "Failed to get object size max Y - object ");
  return object ? object->GetSizeMaxY() : 0;
}

float GetObjectSizeMaxZ(uint32_t objID) {
  const cObject3D* object = FindSized(objID, "Failed to get object size max Z - object ");
  return object ? object->GetSizeMaxZ() : 0;
}

float GetObjectSizeMinX(uint32_t objID) {
  const cObject3D* object = FindSized(objID, "Failed to get object size min X - object ");
  return object ? object->GetSizeMinX() : 0;
}

float GetObjectSizeMinY(uint32_t objID) {
  const cObject3D* object = FindSized(objID, "Failed to get object size min Y - object ");
  return object ? object->GetSizeMinY() : 0;
}

float GetObjectSizeMinZ(uint32_t objID) {
  const cObject3D* object = FindSized(objID, "Failed to get object size min Z - object ");
  return object ? object->GetSizeMinZ() : 0;
}

uint32_t GetObjectNumTextures(uint32_t objID) {
  const cObject3D* object = object3DRegistry.GetItem(objID);
  // This count may be higher than the number of names kept; GetObjectTextureName gives an empty
  // name for the textures beyond that limit.
  if (object) return object->textureCount;
  ReportMessage("Error", __FILE__, __LINE__, "Failed to get num textures for object %d - object does not exist",
                int(objID));
  return 0;
}

char* GetObjectTextureName(uint32_t objID, int index) {
  const cObject3D* object = object3DRegistry.GetItem(objID);
  if (!object) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to get texture name for object %d - object does not exist",
                  int(objID));
    return NewString("");
  }
  // Texture numbers start at 1. The signed test catches 0 and negative numbers before the cast; 0
  // would otherwise pass the second test and read index -1.
  if (index < 1 || uint32_t(index) > object->textureCount) {
    ReportMessage("Error", __FILE__, __LINE__,
                  "Failed to get mesh texture for object %d texture %d - texture index is out of range", int(objID),
                  index);
    return NewString("");
  }
  // A texture can be counted without having a stored name: if kMaxTextureNames were 8, texture 9
  // of 10 would be in range but past the names. It gives an empty string without a report.
  if (uint32_t(index) > cObject3D::kMaxTextureNames) return NewString("");
  return NewString(object->textureNames[index - 1].GetStr());
}

int GetObjectInScreen(uint32_t objID) {
  cObject3D* object = FindObject(objID, "Failed to GetObjectInScreen for object ");
  return object && object->IsInScreen() ? 1 : 0;
}

float GetObjectHeightMapHeight(uint32_t objID, float x, float z) {
  cObject3D* object = FindObject(objID, "Failed to get height map height for object ");
  // A missing object gives 0 as well, so the result alone does not show that the map has height 0
  // at this point.
  return object ? object->GetHeightMapHeight(x, z) : 0;
}

}  // namespace zyr
