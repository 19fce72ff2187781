// The engine-wide shadow settings that drawing reads: the mode, the smoothing and the depth
// images of the shadow pass, which meshes that receive shadows bind at texture stages 7 to 4.
#pragma once

#include "zyrshader.h"

namespace zyr {

class cImage;

struct ShadowSettings {
  int mode = 0;       // 0 none, 1 one map, 2 one perspective-warped map, 3 four cascades
  int smoothing = 1;  // 0..4
  cImage* depthImages[4] = {};  // the first serves modes 1 and 2, all four mode 3; made by the shadow pass
};
extern ShadowSettings shadowSettings;

// What a lighting shader's key is made of: fog and shadow settings. Fog stays off, its two colours
// equal, until the fog settings exist.
ZYRLightingSettings GetLightingSettings();

}  // namespace zyr
