// The engine-wide distance fog: on or off, its colour, an optional colour towards the sun, and
// the distance range. The commands mirror them into the engine-wide fog constants.
#pragma once

#include <cstdint>

namespace zyr {

struct FogSettings {
  bool on = false;
  // Packed 11:11:10, red in bits 21-31, green 10-20, blue 0-9: lossless for 0-255.
  uint32_t color = (161u << 21) | (186u << 10) | 209u;
  uint32_t sunColor = 0;
  bool sunColorSet = false;
  float minimum = 50;
  float maximum = 700;
};
extern FogSettings fogSettings;

uint32_t PackFogColor(int red, int green, int blue);
// Start-up and master reset: the settings and fogColor1 and fogRange to their start values;
// fogColor2 keeps its value, unused until the sun colour is set again.
void ResetFog();

}  // namespace zyr
