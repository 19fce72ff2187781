// What the vector, matrix and quaternion tests share: rotations from Euler angles and a
// component-wise comparison of vectors.
#pragma once

#include <gtest/gtest.h>

#include "core/zyrquaternion.h"
#include "core/zyrvector.h"

namespace mathtest {

// The rotation that MakeFromEulerYXZ builds from the angles x, y, z.
inline zyr::ZYRQuaternion Euler(float x, float y, float z) {
  zyr::ZYRQuaternion q;
  q.MakeFromEulerYXZ(x, y, z);
  return q;
}

inline void ExpectNear(const zyr::ZYRVector& v, float x, float y, float z, float tolerance = 1e-5f) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

}  // namespace mathtest
