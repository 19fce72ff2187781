// Object appearance commands: colours, images per stage, texture-coordinate transforms, the
// shader and the object's own shader constants, each applied to the object or all its meshes.
#include <cmath>

#include "core/apperrors.h"
#include "core/registries.h"
#include "core/zyrstring.h"
#include "scene3d/cobject3d.h"
#include "scene3d/objectlookup.h"
#include "zyr.h"

namespace zyr {
namespace {

// Shared by the reports of a missing object and of a missing name, so that both open alike. The ID
// follows the text directly, hence the trailing space.
constexpr const char* kConstantPrefix = "Failed to set shader constant for object ";

// Turns a stored 0-1 component back into the 0-255 scale. Rounding matters because a fraction such
// as 100/255 is not exact in a float: its product with 255 may fall just below 100, and plain
// truncation would then give 99. A value of 0.5 gives 127.5 and so 128. Nothing is clamped, so a
// component above 1 gives more than 255.
int UnitToByte(float value) { return int(std::lround(value * 255)); }

// The object whose constant is named, or null after the report of a missing object or name.
cObject3D* FindConstantObject(uint32_t objID, const char* name) {
  // The object is looked up first, so when both the object and the name are missing only the
  // object is reported.
  cObject3D* object = FindObject(objID, kConstantPrefix);
  if (object && !name) {
    ReportObjectID(kConstantPrefix, objID, " - no constant name given");
    return nullptr;
  }
  return object;
}

// The common path of the array setters. The component count says how many of the four values are
// meant; the setters for shorter types fill the rest with zeros.
void SetArrayConstant(uint32_t objID, const char* name, uint32_t index, uint32_t components, float x, float y,
                      float z, float w) {
  if (cObject3D* object = FindConstantObject(objID, name))
    object->SetShaderConstantArrayByName(name, index, components, x, y, z, w);
}

}  // namespace

// The four values are passed on as whole numbers, while the getters below read the object's float
// components and convert them back.
void SetObjectColor(uint32_t objID, int red, int green, int blue, int alpha) {
  if (cObject3D* object = FindObject(objID, "Failed to set color for object ")) object->SetColor(red, green, blue, alpha);
}

void SetObjectAlpha(uint32_t objID, int alpha) {
  if (cObject3D* object = FindObject(objID, "Failed to set alpha for object ")) object->SetColorAlpha(alpha);
}

void SetObjectColorEmissive(uint32_t objID, int red, int green, int blue) {
  if (cObject3D* object = FindObject(objID, "Failed to set emissive color for object "))
    object->SetEmissive(red, green, blue);
}

// A missing object is reported and gives 0, the same result as a colour without red. The other
// colour getters and the alpha getter work likewise.
int GetObjectColorRed(uint32_t objID) {
  const cObject3D* object = FindObject(objID, "Failed to GetObjectColorRed for object ");
  return object ? UnitToByte(object->color[0]) : 0;
}

int GetObjectColorGreen(uint32_t objID) {
  const cObject3D* object = FindObject(objID, "Failed to GetObjectColorGreen for object ");
  return object ? UnitToByte(object->color[1]) : 0;
}

int GetObjectColorBlue(uint32_t objID) {
  const cObject3D* object = FindObject(objID, "Failed to GetObjectColorBlue for object ");
  return object ? UnitToByte(object->color[2]) : 0;
}

// Alpha is the fourth component of the same colour array.
int GetObjectAlpha(uint32_t objID) {
  const cObject3D* object = FindObject(objID, "Failed to GetObjectAlpha for object ");
  return object ? UnitToByte(object->color[3]) : 0;
}

// Image ID 0 and an unknown image both mean no image.
void SetObjectImage(uint32_t objID, uint32_t imageID, uint32_t stage) {
  if (cObject3D* object = FindObject(objID, "Failed to set image for object "))
    object->SetImage(imageRegistry.GetItem(imageID), stage);
}

// The result of the image lookup is passed on without a check, as in SetObjectImage, so an unknown
// image ID is not reported here.
void SetObjectLightMap(uint32_t objID, uint32_t imageID) {
  if (cObject3D* object = FindObject(objID, "Failed to set lightmap for object "))
    object->SetLightMap(imageRegistry.GetItem(imageID));
}

void SetObjectNormalMap(uint32_t objID, uint32_t imageID) {
  if (cObject3D* object = FindObject(objID, "Failed to set normal map for object "))
    object->SetNormalMap(imageRegistry.GetItem(imageID));
}

void SetObjectNormalMapScale(uint32_t objID, float u, float v) {
  if (cObject3D* object = FindObject(objID, "Failed to set normal map scale for object "))
    object->SetNormalMapScale(u, v);
}

// The stage is not checked against a range here; it reaches the object as given.
void SetObjectUVOffset(uint32_t objID, uint32_t stage, float u, float v) {
  if (cObject3D* object = FindObject(objID, "Failed to set UV offset for object ")) object->SetUVOffset(stage, u, v);
}

void SetObjectUVScale(uint32_t objID, uint32_t stage, float u, float v) {
  if (cObject3D* object = FindObject(objID, "Failed to set UV scale for object ")) object->SetUVScale(stage, u, v);
}

// Unlike the image commands, this one tells 0 from an unknown ID: 0 passes a null shader to the
// object, while an unknown ID is reported and leaves the object's shader as it was.
void SetObjectShader(uint32_t objID, uint32_t shaderID) {
  constexpr const char* kPrefix = "Failed to set shader for object ";
  cObject3D* object = FindObject(objID, kPrefix);
  if (!object) return;
  ZYRShader* shader = nullptr;
  if (shaderID) {
    shader = shaderRegistry.GetItem(shaderID);
    if (!shader) {
      // Names both IDs, for example "Failed to set shader for object 4 - shader 9 does not exist".
      ZYRString message(kPrefix);
      message.AppendUInt(objID);
      message.Append(" - shader ");
      message.AppendUInt(shaderID);
      message.Append(" does not exist");
      Error(message.GetStr());
      return;
    }
  }
  // The pointer is null here only when the shader ID was 0, as an unknown ID has already returned.
  object->SetShader(shader);
}

// FindConstantObject has refused a null name by the time the object is called, so the name can be
// passed on as it is.
void SetObjectShaderConstantByName(uint32_t objID, const char* name, float x, float y, float z, float w) {
  if (cObject3D* object = FindConstantObject(objID, name)) object->SetShaderConstantByName(name, x, y, z, w);
}

// One component counts; the three zeros only fill the parameter list. The Vec2 and Vec3 setters do
// the same with two and three components.
void SetObjectShaderConstantArrayFloatByName(uint32_t objID, const char* name, uint32_t index, float value) {
  SetArrayConstant(objID, name, index, 1, value, 0, 0, 0);
}

void SetObjectShaderConstantArrayVec2ByName(uint32_t objID, const char* name, uint32_t index, float x, float y) {
  SetArrayConstant(objID, name, index, 2, x, y, 0, 0);
}

void SetObjectShaderConstantArrayVec3ByName(uint32_t objID, const char* name, uint32_t index, float x, float y,
                                            float z) {
  SetArrayConstant(objID, name, index, 3, x, y, z, 0);
}

void SetObjectShaderConstantArrayVec4ByName(uint32_t objID, const char* name, uint32_t index, float x, float y,
                                            float z, float w) {
  SetArrayConstant(objID, name, index, 4, x, y, z, w);
}

// Makes the same call as the Vec4 setter, with all four components counted, so a change to one of
// the two normally belongs in both.
void SetObjectShaderConstantArrayByName(uint32_t objID, const char* name, uint32_t index, float x, float y, float z,
                                        float w) {
  SetArrayConstant(objID, name, index, 4, x, y, z, w);
}

void SetObjectShaderConstantDefault(uint32_t objID, const char* name) {
  if (cObject3D* object = FindObject(objID, "Failed to set shader constant default for object "))
    object->SetShaderConstantDefault(name);
}

}  // namespace zyr
