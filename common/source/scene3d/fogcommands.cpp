// Fog commands and the 3D layer depth.
#include <cmath>
#include <limits>

#include "scene3d/fogsettings.h"
#include "shaderconstants.h"
#include "sprites/cspritemgr.h"
#include "zyr.h"

namespace zyr {

FogSettings fogSettings;

namespace {

// fogRange.y scales the distance past the minimum so that the fog term is exp(-4) at the maximum.
// With equal ends the quotient would be infinite, and 0 x infinity is not a number for points
// nearer than the minimum: the largest finite slope gives full fog from the minimum on instead.
void WriteFogRange() {
  float slope = -4 / (fogSettings.maximum - fogSettings.minimum);
  if (!std::isfinite(slope)) slope = -std::numeric_limits<float>::max();
  engineConstants.fogRange.SetVector2(fogSettings.minimum, slope);
}

}  // namespace

uint32_t PackFogColor(int red, int green, int blue) {
  return (uint32_t(red) << 21) | ((uint32_t(green) << 10) & 0x1FFC00u) | (uint32_t(blue) & 0x3FFu);
}

void SetFogMode(int mode) { fogSettings.on = mode == 1; }

int GetFogMode() { return fogSettings.on ? 1 : 0; }

void SetFogColor(int red, int green, int blue) {
  fogSettings.color = PackFogColor(red, green, blue);
  engineConstants.fogColor1.SetVector3(float(red) / 255, float(green) / 255, float(blue) / 255);
}

void SetFogSunColor(int red, int green, int blue) {
  fogSettings.sunColorSet = true;
  fogSettings.sunColor = PackFogColor(red, green, blue);
  engineConstants.fogColor2.SetVector3(float(red) / 255, float(green) / 255, float(blue) / 255);
}

int GetFogColorsEqual() {
  return !fogSettings.sunColorSet || fogSettings.sunColor == fogSettings.color ? 1 : 0;
}

void SetFogRange(float minimum, float maximum) {
  fogSettings.minimum = minimum;
  fogSettings.maximum = maximum;
  WriteFogRange();
}

void SetGlobal3DDepth(int depth) { global3DDepth = depth; }

void ResetFog() {
  fogSettings = FogSettings();
  engineConstants.fogColor1.SetVector3(161.0f / 255, 186.0f / 255, 209.0f / 255);
  WriteFogRange();
}

}  // namespace zyr
