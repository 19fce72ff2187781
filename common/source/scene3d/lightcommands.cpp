// Light commands: point lights by ID, and the sun and ambient colour, which are written straight
// into the engine-wide light constants.
#include "core/apperrors.h"
#include "core/registries.h"
#include "core/zyrstring.h"
#include "core/zyrvector.h"
#include "scene3d/cpointlight.h"
#include "scene3d/sundirection.h"
#include "shaderconstants.h"
#include "zyr.h"

namespace zyr {
namespace {

// Callers use the returned pointer as their condition, so an unknown ID is reported once and
// nothing is changed. The ID is appended straight to the prefix, which must therefore end in a
// space: ID 7 gives "Failed to set color for point light 7 - light does not exist".
cPointLight* FindLight(uint32_t id, const char* prefix) {
  cPointLight* light = pointLightRegistry.GetItem(id);
  if (!light) {
    ZYRString message(prefix);
    message.AppendUInt(id);
    message.Append(" - light does not exist");
    Error(message.GetStr());
  }
  return light;
}

// An inactive sun is written as black while sunLight.color keeps its value, so switching the sun
// on again brings the colour back.
void WriteSunColorConstant() {
  const float* c = sunLight.color;
  if (sunLight.active)
    engineConstants.dLightColor.SetVector3(c[0], c[1], c[2]);
  else
    engineConstants.dLightColor.SetVector3(0, 0, 0);
}

}  // namespace

// Both ID checks come before the allocation, so a refused call leaves no light behind.
void CreatePointLight(uint32_t lightID, float x, float y, float z, float radius, int red, int green, int blue) {
  if (!lightID) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to create point light %d, ID must be greater than 0",
                  int(lightID));
    return;
  }
  if (pointLightRegistry.GetItem(lightID)) {
    ZYRString message("Failed to create point light ");
    message.AppendUInt(lightID);
    message.Append(" - ID already exists");
    Error(message.GetStr());
    return;
  }
  // The registry holds the bare pointer from here on, and DeletePointLight frees it. Colours are
  // scaled from 0-255 to 0-1 without clamping: 51 becomes 0.2, and 510 would become 2.
  auto* light = new cPointLight;
  light->x = x, light->y = y, light->z = z;
  light->radius = radius;
  light->red = float(red) / 255, light->green = float(green) / 255, light->blue = float(blue) / 255;
  pointLightRegistry.AddItem(light, lightID);
}

// The light leaves the registry before it is destroyed, so the registry does not keep a pointer to
// freed memory.
void DeletePointLight(uint32_t lightID) { delete pointLightRegistry.RemoveItem(lightID); }

void ClearPointLights() { DeleteAllPointLights(); }

int GetPointLightExists(uint32_t lightID) { return pointLightRegistry.GetItem(lightID) ? 1 : 0; }

void SetPointLightColor(uint32_t lightID, int red, int green, int blue) {
  if (cPointLight* light = FindLight(lightID, "Failed to set color for point light ")) {
    light->red = float(red) / 255, light->green = float(green) / 255, light->blue = float(blue) / 255;
  }
}

// The mode is stored as given, without a range check here.
void SetPointLightMode(uint32_t lightID, int mode) {
  if (cPointLight* light = FindLight(lightID, "Failed to set mode for point light ")) light->mode = mode;
}

void SetPointLightPosition(uint32_t lightID, float x, float y, float z) {
  if (cPointLight* light = FindLight(lightID, "Failed to set position for point light ")) {
    light->x = x, light->y = y, light->z = z;
  }
}

void SetPointLightRadius(uint32_t lightID, float radius) {
  if (cPointLight* light = FindLight(lightID, "Failed to set radius for point light ")) light->radius = radius;
}

// Every non-zero value counts as active. The constant has to be rewritten because it depends on
// the flag as well as on the colour.
void SetSunActive(int active) {
  sunLight.active = active != 0;
  WriteSunColorConstant();
}

// Also while the sun is inactive: the constant then shows the colour until the next change.
void SetSunColor(int red, int green, int blue) {
  // The stored copy matters as much as the constant: SetSunActive rebuilds the constant from it
  // later.
  float* c = sunLight.color;
  c[0] = float(red) / 255, c[1] = float(green) / 255, c[2] = float(blue) / 255;
  engineConstants.dLightColor.SetVector3(c[0], c[1], c[2]);
}

// The constant is filled from the stored direction, not from the arguments, so the store must come
// first.
void SetSunDirection(float x, float y, float z) {
  SetSunLightDirection(x, y, z);
  const ZYRVector& d = sunLight.direction;
  engineConstants.dLightDir.SetVector3(d.x, d.y, d.z);
}

void SetAmbientColor(int red, int green, int blue) {
  float* a = sunLight.ambient;
  a[0] = float(red) / 255, a[1] = float(green) / 255, a[2] = float(blue) / 255;
  engineConstants.lightAmbient.SetVector3(a[0], a[1], a[2]);
}

// Assigning a fresh SunLight does not touch engineConstants, so all three constants are written
// again. The colour goes through WriteSunColorConstant so that the start value of the active flag
// is respected.
void ResetSunAndAmbient() {
  sunLight = SunLight();
  const ZYRVector& d = sunLight.direction;
  const float* a = sunLight.ambient;
  engineConstants.dLightDir.SetVector3(d.x, d.y, d.z);
  engineConstants.lightAmbient.SetVector3(a[0], a[1], a[2]);
  WriteSunColorConstant();
}

}  // namespace zyr
