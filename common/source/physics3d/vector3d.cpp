// Vector items and the vector commands. Vectors need no world.
#include "physics3d/vector3d.h"

#include "core/degrees.h"
#include "core/registries.h"
#include "core/zyrvector.h"
#include "physics3d/physicsworld3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// The ID must have been checked: the item is used without a null test, here and in Write.
ZYRVector Read(uint32_t vectorID) {
  const float* v = vectors3D.GetItem(vectorID)->GetValue();
  return ZYRVector(v[0], v[1], v[2]);
}

void Write(uint32_t vectorID, const ZYRVector& value) {
  // The floats are overwritten in place, so a pointer from GetValue stays good until the vector is
  // deleted.
  float* v = vectors3D.GetItem(vectorID)->GetValue();
  v[0] = value.x;
  v[1] = value.y;
  v[2] = value.z;
}

}  // namespace

bool Check3DPhysicsVectorID(uint32_t vectorID, const char* message) {
  const Vector* vector = vectors3D.GetItem(vectorID);
  if (vector && vector->GetValue()) return true;
  Error(message);
  return false;
}

bool Check3DPhysicsVectorFinite(uint32_t vectorID, const char* command) {
  const float* v = vectors3D.GetItem(vectorID)->GetValue();
  return Check3DPhysicsFinite(command, {v[0], v[1], v[2]});
}

btVector3 ToBulletVector3(const float* value) { return btVector3(value[0], value[1], value[2]); }

btVector3 GetVector3Value(uint32_t vectorID) { return ToBulletVector3(vectors3D.GetItem(vectorID)->GetValue()); }

// Goes through the command, so an ID that is not valid is reported under SetVector3's message and
// nothing is written.
void SetVector3Value(uint32_t vectorID, const btVector3& value) {
  SetVector3(vectorID, value.x(), value.y(), value.z());
}

// Scales each component on its own: 90 degrees becomes about 1.571.
btVector3 GetVector3Radians(uint32_t vectorID) { return GetVector3Value(vectorID) * kDegreesToRadians; }

uint32_t CreateVector3() { return CreateVector3(0, 0, 0); }

uint32_t CreateVector3(float x, float y, float z) {
  const uint32_t id = vectors3D.GetFreeID(cIdRegistry<Vector>::kMaxID);
  // 0 means that no ID was free; nothing has been allocated yet.
  if (!id) return 0;
  // The item takes over the array and frees it with delete[], so it must come from new[].
  vectors3D.AddItem(new Vector(int32_t(id), new float[3]{x, y, z}), id);
  return id;
}

void DeleteVector3(uint32_t vectorID) {
  // The item leaves the registry before it is deleted, and its floats go with it.
  if (Check3DPhysicsVectorID(vectorID, "DeleteVector3: Vector ID not valid")) delete vectors3D.RemoveItem(vectorID);
}

// Values are stored as given, NaN and infinities included. Commands that need finite numbers test
// them when they use the vector, as Set3DPhysicsGravity does.
void SetVector3(uint32_t vectorID, float x, float y, float z) {
  if (Check3DPhysicsVectorID(vectorID, "SetVector3: Vector ID not valid")) Write(vectorID, ZYRVector(x, y, z));
}

// An ID that is not valid gives 0, which a stored component may also be; only the error tells the
// two apart. The other getters do the same.
float GetVector3X(uint32_t vectorID) {
  return Check3DPhysicsVectorID(vectorID, "GetVector3X: Vector ID not valid") ? Read(vectorID).x : 0.0f;
}

float GetVector3Y(uint32_t vectorID) {
  return Check3DPhysicsVectorID(vectorID, "GetVector3Y: Vector ID not valid") ? Read(vectorID).y : 0.0f;
}

float GetVector3Z(uint32_t vectorID) {
  return Check3DPhysicsVectorID(vectorID, "GetVector3Z: Vector ID not valid") ? Read(vectorID).z : 0.0f;
}

float GetVector3Length(uint32_t vectorID) {
  return Check3DPhysicsVectorID(vectorID, "GetVector3Length: Vector ID is not valid") ? Read(vectorID).GetLength()
                                                                                      : 0.0f;
}

float GetVector3Distance(uint32_t vectorU, uint32_t vectorV) {
  // The IDs are checked in turn, so when both are wrong only the first is reported.
  if (!Check3DPhysicsVectorID(vectorU, "GetVector3Distance: VectorU ID not valid")) return 0;
  if (!Check3DPhysicsVectorID(vectorV, "GetVector3Distance: VectorV ID not valid")) return 0;
  return Read(vectorU).GetDistance(Read(vectorV));
}

float GetVector3Dot(uint32_t vectorU, uint32_t vectorV) {
  if (!Check3DPhysicsVectorID(vectorU, "GetVector3Dot: VectorU ID not valid")) return 0;
  if (!Check3DPhysicsVectorID(vectorV, "GetVector3Dot: VectorV ID not valid")) return 0;
  const ZYRVector u = Read(vectorU);
  const ZYRVector v = Read(vectorV);
  // For (1, 2, 3) and (4, 5, 6) this is 4 + 10 + 18 = 32.
  return u.x * v.x + u.y * v.y + u.z * v.z;
}

// resultVec is an input as well as the output: (1, 2, 3) with (4, 5, 6) added becomes (5, 7, 9).
// Both are read before the write, so passing the same ID twice doubles the vector.
void GetVector3Add(uint32_t resultVec, uint32_t addVec) {
  if (!Check3DPhysicsVectorID(resultVec, "GetVector3Add: resultVec ID not valid")) return;
  if (!Check3DPhysicsVectorID(addVec, "GetVector3Add: addVec ID not valid")) return;
  const ZYRVector r = Read(resultVec);
  const ZYRVector a = Read(addVec);
  Write(resultVec, ZYRVector(r.x + a.x, r.y + a.y, r.z + a.z));
}

// Scales the vector in place; the old value is lost, so copy it first if it is still needed.
void GetVector3Multiply(uint32_t vectorID, float factor) {
  if (!Check3DPhysicsVectorID(vectorID, "GetVector3Multiply: Vector ID not valid")) return;
  const ZYRVector v = Read(vectorID);
  Write(vectorID, ZYRVector(v.x * factor, v.y * factor, v.z * factor));
}

// The order of the inputs matters, as swapping them flips the result's sign. resultVec must
// already exist, since no vector is created here, and it keeps its old value when one of the
// checks fails.
void GetVector3Cross(uint32_t resultVec, uint32_t vectorU, uint32_t vectorV) {
  if (!Check3DPhysicsVectorID(vectorU, "GetVector3Cross: vectorU ID not valid")) return;
  if (!Check3DPhysicsVectorID(vectorV, "GetVector3Cross: vectorV ID not valid")) return;
  if (!Check3DPhysicsVectorID(resultVec, "GetVector3Cross: resultVec ID not valid")) return;
  // Both inputs are read before the result is written, so the result may be either of them.
  ZYRVector cross;
  cross.Cross(Read(vectorU), Read(vectorV));
  Write(resultVec, cross);
}

}  // namespace zyr
