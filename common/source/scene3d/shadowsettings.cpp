#include "scene3d/shadowsettings.h"

namespace zyr {

ShadowSettings shadowSettings;

ZYRLightingSettings GetLightingSettings() { return {0, 1, shadowSettings.mode, shadowSettings.smoothing}; }

}  // namespace zyr
