// The engine-wide sun's direction, the way its light travels, kept normalised (the sun's record in
// cpointlight.h). The sky box turns its sun disc by it; SetSunDirection also writes its constant.
#pragma once

#include "core/zyrvector.h"

namespace zyr {

const ZYRVector& GetSunLightDirection();
// Stored, then normalised; a vector whose squared length is below 0.000001 stays as it is.
void SetSunLightDirection(float x, float y, float z);

}  // namespace zyr
