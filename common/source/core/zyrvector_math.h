// The dot product and difference of two vectors as free functions, for the engine's geometry
// code.
#pragma once

#include "core/zyrvector.h"

namespace zyr {

inline float Dot(const ZYRVector& a, const ZYRVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline ZYRVector Sub(const ZYRVector& a, const ZYRVector& b) { return ZYRVector(a.x - b.x, a.y - b.y, a.z - b.z); }

}  // namespace zyr
