// Vector items: three floats under an ID in vectors3D, the form in which 3D physics commands
// take and return positions, directions, sizes and rotations. They need no world.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "physics3d/baseitem.h"

namespace zyr {

class Vector : public BaseItem {
 public:
  Vector(int32_t id, float* value) : BaseItem(id), value(value) {}
  ~Vector() override { delete[] value; }

  float* GetValue() const { return value; }

 private:
  float* value;  // x, y, z
};

// False, after the message, when vectors3D holds no vector with a value under the ID.
bool Check3DPhysicsVectorID(uint32_t vectorID, const char* message);
// False, after "<command>: The values must be finite numbers", when the vector (its ID checked
// first) holds NaN or an infinity.
bool Check3DPhysicsVectorFinite(uint32_t vectorID, const char* command);
// Callers check the ID first.
btVector3 GetVector3Value(uint32_t vectorID);
// The value in degrees turned to radians.
btVector3 GetVector3Radians(uint32_t vectorID);
btVector3 ToBulletVector3(const float* value);
// SetVector3 with the value's x, y and z.
void SetVector3Value(uint32_t vectorID, const btVector3& value);

}  // namespace zyr
