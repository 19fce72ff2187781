// 3D object commands that place, turn, scale and parent an object, and read its transform.
#include "core/apperrors.h"
#include "core/registries.h"
#include "scene3d/cobject3d.h"
#include "scene3d/objectlookup.h"
#include "scene3d/skeleton3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// Shared by several commands: the local moves also report with the "set position" text, and the
// local and world getters use the same "get" texts, so a report does not always tell which command
// failed.
constexpr const char* kSetPosition = "Failed to set position for object ";
constexpr const char* kGetPosition = "Failed to get position for object ";
constexpr const char* kGetRotation = "Failed to get rotation for object ";

// Runs set on the object, or reports it missing with the prefix.
template <class Set>
void ChangeObject(uint32_t id, const char* prefix, Set set) {
  // The callback runs at most once and before this function returns, which is why the commands'
  // lambdas can capture their arguments by reference.
  if (cObject3D* object = FindObject(id, prefix)) set(*object);
}

// The value read from the object, or 0 after the missing-object report.
template <class Get>
float ReadObject(uint32_t id, const char* prefix, Get get) {
  // get receives a non-const object, so that it can also call methods that are not const.
  cObject3D* object = FindObject(id, prefix);
  return object ? get(*object) : 0.0f;
}

}  // namespace

void SetObjectPosition(uint32_t objID, float x, float y, float z) {
  ChangeObject(objID, kSetPosition, [&](cObject3D& o) { o.SetPosition(x, y, z); });
}

void SetObjectRotation(uint32_t objID, float angleX, float angleY, float angleZ) {
  ChangeObject(objID, "Failed to set rotation for object ", [&](cObject3D& o) {
    // The three angles are turned into one quaternion, so the object receives a single rotation in
    // the same form as from SetObjectRotationQuat. The order of the turns is the one built into
    // MakeFromEulerYXZ, and the components are passed with w first.
    ZYRQuaternion q;
    q.MakeFromEulerYXZ(angleX, angleY, angleZ);
    o.SetNodeRotation(q.w, q.x, q.y, q.z);
  });
}

void SetObjectRotationQuat(uint32_t objID, float w, float x, float y, float z) {
  // The four components are passed on as given, w first; no rotation is 1, 0, 0, 0.
  ChangeObject(objID, "Failed to set rotation quaternion for object ",
               [&](cObject3D& o) { o.SetNodeRotation(w, x, y, z); });
}

void SetObjectScale(uint32_t objID, float x, float y, float z) {
  ChangeObject(objID, "Failed to set scale for object ", [&](cObject3D& o) { o.SetNodeScale(x, y, z); });
}

void SetObjectScalePermanent(uint32_t objID, float x, float y, float z) {
  ChangeObject(objID, "Failed to set permanent scale for object ", [&](cObject3D& o) { o.SetScalePermanent(x, y, z); });
}

void SetObjectLookAt(uint32_t objID, float x, float y, float z, float roll) {
  ChangeObject(objID, "Failed to set look at for object ", [&](cObject3D& o) { o.LookAt(x, y, z, roll); });
}

// Moves by an amount instead of placing the object, so repeated calls add up; the direction is
// left to the object's method.
void MoveObjectLocalX(uint32_t objID, float amount) {
  ChangeObject(objID, kSetPosition, [&](cObject3D& o) { o.MoveLocalX(amount); });
}

void MoveObjectLocalY(uint32_t objID, float amount) {
  ChangeObject(objID, kSetPosition, [&](cObject3D& o) { o.MoveLocalY(amount); });
}

void MoveObjectLocalZ(uint32_t objID, float amount) {
  ChangeObject(objID, kSetPosition, [&](cObject3D& o) { o.MoveLocalZ(amount); });
}

void RotateObjectLocalX(uint32_t objID, float amount) {
  ChangeObject(objID, "Failed to set local X rotation for object ", [&](cObject3D& o) { o.RotateLocalX(amount); });
}

void RotateObjectLocalY(uint32_t objID, float amount) {
  ChangeObject(objID, "Failed to set local Y rotation for object ", [&](cObject3D& o) { o.RotateLocalY(amount); });
}

void RotateObjectLocalZ(uint32_t objID, float amount) {
  ChangeObject(objID, "Failed to set local Z rotation for object ", [&](cObject3D& o) { o.RotateLocalZ(amount); });
}

// The global turns differ from the local ones above only in the object method they call; the
// lookup and the handling of a missing object are the same.
void RotateObjectGlobalX(uint32_t objID, float amount) {
  ChangeObject(objID, "Failed to set global X rotation for object ", [&](cObject3D& o) { o.RotateGlobalX(amount); });
}

void RotateObjectGlobalY(uint32_t objID, float amount) {
  ChangeObject(objID, "Failed to set global Y rotation for object ", [&](cObject3D& o) { o.RotateGlobalY(amount); });
}

void RotateObjectGlobalZ(uint32_t objID, float amount) {
  ChangeObject(objID, "Failed to set global Z rotation for object ", [&](cObject3D& o) { o.RotateGlobalZ(amount); });
}

void FixObjectPivot(uint32_t objID) {
  ChangeObject(objID, "Failed to fix pivot for object ", [](cObject3D& o) { o.FixPivot(); });
}

namespace {

// The object to fix, and the object to fix it to; each null after its report.
cObject3D* FixedObject(uint32_t objID) {
  cObject3D* object = object3DRegistry.GetItem(objID);
  if (!object) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to fix object %d - object does not exist", int(objID));
  }
  return object;
}

cObject3D* FixTarget(uint32_t toObjID) {
  cObject3D* target = object3DRegistry.GetItem(toObjID);
  if (!target) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to fix to object %d - object does not exist", int(toObjID));
  }
  return target;
}

}  // namespace

void FixObjectToObject(uint32_t objID, uint32_t toObjID) {
  cObject3D* object = FixedObject(objID);
  if (!object) return;
  // Target 0 means detach. It has to be tested before FixTarget, which would look 0 up as an
  // ordinary ID and could report it as missing.
  if (!toObjID) return object->RemoveFromParent();
  cObject3D* target = FixTarget(toObjID);
  // After a reported missing target or a successful AddChild there is nothing left to do. A false
  // result from AddChild means that the object was refused as a child, which the report below
  // explains.
  if (!target || target->AddChild(object)) return;
  ReportMessage("Error", __FILE__, __LINE__,
                "Failed to fix object %d to object %d - an object cannot be fixed to itself or its descendants",
                int(objID), int(toObjID));
}

void FixObjectToBone(uint32_t objID, uint32_t toObjID, uint32_t boneIndex) {
  cObject3D* object = FixedObject(objID);
  // The target is looked up only when the object exists, so at most one missing object is
  // reported. A non-null target therefore also proves that object is not null for the AddChild
  // call below.
  cObject3D* target = object ? FixTarget(toObjID) : nullptr;
  // Target 0 does not detach here, unlike in FixObjectToObject: it is looked up like other IDs,
  // and a null result ends the command.
  if (!target) return;
  // Has to come before GetBone, which is called through this pointer.
  if (!target->skeleton) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to fix to bone of object %d - object does not have any bones",
                  int(toObjID));
    return;
  }
  // Bone numbers start at 1, so bone 1 is index 0. Bone 0 wraps to 4294967295 here, and the next
  // test refuses it by its number, whatever GetBone returned.
  Bone3D* bone = target->skeleton->GetBone(boneIndex - 1);
  if (!boneIndex || !bone) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to fix to bone %d of object %d - bone index is out of range",
                  int(boneIndex), int(toObjID));
    return;
  }
  // The bone becomes the parent, not the target object itself. A refusal gets the same text as in
  // FixObjectToObject and names the object that owns the bone.
  if (bone->AddChild(object)) return;
  ReportMessage("Error", __FILE__, __LINE__,
                "Failed to fix object %d to object %d - an object cannot be fixed to itself or its descendants",
                int(objID), int(toObjID));
}

// The plain getters read the local transform and the ones with World in their name the world
// transform; for an object fixed to a parent the two can differ.
float GetObjectX(uint32_t objID) {
  return ReadObject(objID, kGetPosition, [](cObject3D& o) { return o.GetLocalPosition().x; });
}
float GetObjectY(uint32_t objID) {
  return ReadObject(objID, kGetPosition, [](cObject3D& o) { return o.GetLocalPosition().y; });
}
float GetObjectZ(uint32_t objID) {
  return ReadObject(objID, kGetPosition, [](cObject3D& o) { return o.GetLocalPosition().z; });
}
float GetObjectWorldX(uint32_t objID) {
  return ReadObject(objID, kGetPosition, [](cObject3D& o) { return o.GetWorldPosition().x; });
}
float GetObjectWorldY(uint32_t objID) {
  return ReadObject(objID, kGetPosition, [](cObject3D& o) { return o.GetWorldPosition().y; });
}
float GetObjectWorldZ(uint32_t objID) {
  return ReadObject(objID, kGetPosition, [](cObject3D& o) { return o.GetWorldPosition().z; });
}
// The angle is worked out from the rotation's quaternion, so it need not be the number given to
// SetObjectRotation: different sets of angles can describe the same rotation.
float GetObjectAngleX(uint32_t objID) {
  return ReadObject(objID, kGetRotation, [](cObject3D& o) { return o.GetLocalRotation().GetEulerX(); });
}
float GetObjectAngleY(uint32_t objID) {
  return ReadObject(objID, kGetRotation, [](cObject3D& o) { return o.GetLocalRotation().GetEulerY(); });
}
float GetObjectAngleZ(uint32_t objID) {
  return ReadObject(objID, kGetRotation, [](cObject3D& o) { return o.GetLocalRotation().GetEulerZ(); });
}
float GetObjectWorldAngleX(uint32_t objID) {
  return ReadObject(objID, kGetRotation, [](cObject3D& o) { return o.GetWorldRotation().GetEulerX(); });
}
float GetObjectWorldAngleY(uint32_t objID) {
  return ReadObject(objID, kGetRotation, [](cObject3D& o) { return o.GetWorldRotation().GetEulerY(); });
}
float GetObjectWorldAngleZ(uint32_t objID) {
  return ReadObject(objID, kGetRotation, [](cObject3D& o) { return o.GetWorldRotation().GetEulerZ(); });
}
// For a missing object the four quaternion getters each give 0, after a report per call. Together
// that is no rotation at all, as even an unturned object has w = 1.
float GetObjectQuatW(uint32_t objID) {
  return ReadObject(objID, kGetRotation, [](cObject3D& o) { return o.GetLocalRotation().w; });
}
float GetObjectQuatX(uint32_t objID) {
  return ReadObject(objID, kGetRotation, [](cObject3D& o) { return o.GetLocalRotation().x; });
}
float GetObjectQuatY(uint32_t objID) {
  return ReadObject(objID, kGetRotation, [](cObject3D& o) { return o.GetLocalRotation().y; });
}
float GetObjectQuatZ(uint32_t objID) {
  return ReadObject(objID, kGetRotation, [](cObject3D& o) { return o.GetLocalRotation().z; });
}
float GetObjectWorldQuatW(uint32_t objID) {
  return ReadObject(objID, kGetRotation, [](cObject3D& o) { return o.GetWorldRotation().w; });
}
float GetObjectWorldQuatX(uint32_t objID) {
  return ReadObject(objID, kGetRotation, [](cObject3D& o) { return o.GetWorldRotation().x; });
}
float GetObjectWorldQuatY(uint32_t objID) {
  return ReadObject(objID, kGetRotation, [](cObject3D& o) { return o.GetWorldRotation().y; });
}
float GetObjectWorldQuatZ(uint32_t objID) {
  return ReadObject(objID, kGetRotation, [](cObject3D& o) { return o.GetWorldRotation().z; });
}

uint32_t GetObjectNumChildren(uint32_t objID) {
  cObject3D* object = object3DRegistry.GetItem(objID);
  // The count is also the highest child number that GetObjectChildID accepts.
  if (object) return object->childObjectCount;
  ReportMessage("Error", __FILE__, __LINE__, "Failed to get num children for object %d - object does not exist",
                int(objID));
  return 0;
}

uint32_t GetObjectChildID(uint32_t objID, int childIndex) {
  cObject3D* object = object3DRegistry.GetItem(objID);
  if (!object) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to get child for object %d - object does not exist", int(objID));
    return 0;
  }
  // Child numbers start at 1: with 3 children, 1 to 3 are accepted and read entries 0 to 2. The
  // signed test comes first, so that 0 and negative numbers are refused before the cast to
  // unsigned; 0 would otherwise pass and read entry -1.
  if (childIndex < 1 || uint32_t(childIndex) > object->childObjectCount) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to get child for object %d - child index %d is out of range",
                  int(objID), childIndex);
    // 0 serves as the failure result because the load commands refuse it as an object ID.
    return 0;
  }
  return object->childObjectIDs[childIndex - 1];
}

}  // namespace zyr
