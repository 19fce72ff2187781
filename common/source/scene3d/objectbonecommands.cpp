// Reading and posing an object's bones by number (from 1, in skeleton order) or by name.
#include "core/apperrors.h"
#include "core/newstring.h"
#include "core/registries.h"
#include "scene3d/cobject3d.h"
#include "scene3d/objectlookup.h"
#include "scene3d/skeleton3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// The bone, or null after the report of the first check that fails: object, skeleton, number.
Bone3D* FindBone(uint32_t objID, uint32_t bone, const char* words, const char* missingWords = nullptr) {
  // The checks run from the outside in, because each needs the one before it: the skeleton is read
  // from the object, and the bone count from the skeleton.
  cObject3D* object = object3DRegistry.GetItem(objID);
  if (!object) {
    // Only this report uses missingWords; the two below keep the ordinary words. Callers that pass
    // no missingWords get the same opening in all three.
    ReportMessage("Error", __FILE__, __LINE__, "%s for object %u - object does not exist",
                  missingWords ? missingWords : words, objID);
    return nullptr;
  }
  if (!object->skeleton) {
    ReportMessage("Error", __FILE__, __LINE__, "%s for object %u - object does not have any bones", words, objID);
    return nullptr;
  }
  // Bone numbers start at 1, while the skeleton counts from 0: with 20 bones, 1 to 20 pass and 20
  // becomes GetBone(19). Number 0 must be stopped here, since subtracting 1 from an unsigned 0
  // would wrap round to a huge index.
  if (bone < 1 || bone > object->skeleton->GetBoneCount()) {
    ReportMessage("Error", __FILE__, __LINE__, "%s for object %u bone %u - bone index is out of bounds", words, objID,
                  bone);
    return nullptr;
  }
  return object->skeleton->GetBone(bone - 1);
}

// Report openings shared by the getters, so that all components of one quantity fail with the same
// text. The quaternion getters use the angle texts too.
constexpr const char* kPosition = "Failed to get bone position";
constexpr const char* kWorldPosition = "Failed to get bone world position";
constexpr const char* kAngle = "Failed to get bone angle";
constexpr const char* kWorldAngle = "Failed to get world bone angle";

// Does the lookup, the report and the fallback for the numeric getters, each of which supplies
// only a small function that picks its value. That function runs only when a bone was found, so it
// can take a reference; otherwise the result is 0.
template <class Read>
float ReadBone(uint32_t objID, uint32_t bone, const char* words, Read read) {
  Bone3D* b = FindBone(objID, bone, words);
  return b ? read(*b) : 0.0f;
}

}  // namespace

// Each component is a separate call with its own lookup, so reading a whole position of a missing
// bone makes three reports.
float GetObjectBoneX(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kPosition, [](Bone3D& b) { return b.GetLocalPosition().x; });
}
float GetObjectBoneY(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kPosition, [](Bone3D& b) { return b.GetLocalPosition().y; });
}
float GetObjectBoneZ(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kPosition, [](Bone3D& b) { return b.GetLocalPosition().z; });
}
// The world getters differ from the local ones above only in asking the bone for its world
// position and in the words of the report.
float GetObjectBoneWorldX(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kWorldPosition, [](Bone3D& b) { return b.GetWorldPosition().x; });
}
float GetObjectBoneWorldY(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kWorldPosition, [](Bone3D& b) { return b.GetWorldPosition().y; });
}
float GetObjectBoneWorldZ(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kWorldPosition, [](Bone3D& b) { return b.GetWorldPosition().z; });
}
// The bone supplies its rotation as a quaternion, and the Euler angle is worked out from it on
// each call. The three angles belong together as one decomposition of the same rotation.
float GetObjectBoneAngleX(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kAngle, [](Bone3D& b) { return b.GetLocalRotation().GetEulerX(); });
}
float GetObjectBoneAngleY(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kAngle, [](Bone3D& b) { return b.GetLocalRotation().GetEulerY(); });
}
float GetObjectBoneAngleZ(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kAngle, [](Bone3D& b) { return b.GetLocalRotation().GetEulerZ(); });
}
// After a failure all four components read 0. That is not the identity rotation, whose w is 1, so
// a caller can tell the two apart.
float GetObjectBoneQuatW(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kAngle, [](Bone3D& b) { return b.GetLocalRotation().w; });
}
float GetObjectBoneQuatX(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kAngle, [](Bone3D& b) { return b.GetLocalRotation().x; });
}
float GetObjectBoneQuatY(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kAngle, [](Bone3D& b) { return b.GetLocalRotation().y; });
}
float GetObjectBoneQuatZ(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kAngle, [](Bone3D& b) { return b.GetLocalRotation().z; });
}
// As the local angles, but taken from the world rotation.
float GetObjectBoneWorldAngleX(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kWorldAngle, [](Bone3D& b) { return b.GetWorldRotation().GetEulerX(); });
}
float GetObjectBoneWorldAngleY(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kWorldAngle, [](Bone3D& b) { return b.GetWorldRotation().GetEulerY(); });
}
float GetObjectBoneWorldAngleZ(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kWorldAngle, [](Bone3D& b) { return b.GetWorldRotation().GetEulerZ(); });
}
// The four components of the world rotation, read straight from the quaternion without conversion.
float GetObjectBoneWorldQuatW(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kWorldAngle, [](Bone3D& b) { return b.GetWorldRotation().w; });
}
float GetObjectBoneWorldQuatX(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kWorldAngle, [](Bone3D& b) { return b.GetWorldRotation().x; });
}
float GetObjectBoneWorldQuatY(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kWorldAngle, [](Bone3D& b) { return b.GetWorldRotation().y; });
}
float GetObjectBoneWorldQuatZ(uint32_t objID, uint32_t bone) {
  return ReadBone(objID, bone, kWorldAngle, [](Bone3D& b) { return b.GetWorldRotation().z; });
}

// A failed lookup still returns a string from NewString, an empty one, so the caller handles both
// results in the same way.
char* GetObjectBoneName(uint32_t objID, uint32_t bone) {
  Bone3D* b = FindBone(objID, bone, "Failed to get bone name");
  return NewString(b ? b->name.GetStr() : "");
}

// An object without a skeleton simply has 0 bones and is not reported, unlike in FindBone. A
// script can therefore use this to ask whether there are bones at all.
int GetObjectNumBones(uint32_t objID) {
  cObject3D* object = FindObject(objID, "Failed to get num bones for object ");
  return object && object->skeleton ? int(object->skeleton->GetBoneCount()) : 0;
}

// Turns the skeleton's index, which counts from 0, into the numbers the other bone commands take:
// index 4 becomes bone 5, and an index of -1 becomes 0, which FindBone refuses. An object without
// a skeleton gives 0 as well, without a report.
int GetObjectBoneByName(uint32_t objID, const char* name) {
  cObject3D* object = FindObject(objID, "Failed to get bone by name for object ");
  if (!object || !object->skeleton) return 0;
  return object->skeleton->FindBoneIndex(name) + 1;
}

void SetObjectBonePosition(uint32_t objID, uint32_t bone, float x, float y, float z) {
  if (Bone3D* b = FindBone(objID, bone, "Failed to set bone position")) b->SetNodePosition(x, y, z);
}

// The angles are first made into a quaternion, so this command and the quaternion one below end in
// the same SetNodeRotation call. The order in which the angles are combined is part of the result:
// another Euler order would give another pose for the same three numbers.
void SetObjectBoneRotation(uint32_t objID, uint32_t bone, float angleX, float angleY, float angleZ) {
  Bone3D* b = FindBone(objID, bone, "Failed to set bone rotation");
  if (!b) return;
  ZYRQuaternion q;
  q.MakeFromEulerYXZ(angleX, angleY, angleZ);
  b->SetNodeRotation(q.w, q.x, q.y, q.z);
}

// The order is w first, then x, y, z. The values are passed on as given; nothing here brings them
// to unit length.
void SetObjectBoneRotationQuat(uint32_t objID, uint32_t bone, float w, float x, float y, float z) {
  if (Bone3D* b = FindBone(objID, bone, "Failed to set bone rotation")) b->SetNodeRotation(w, x, y, z);
}

void SetObjectBoneLookAt(uint32_t objID, uint32_t bone, float x, float y, float z, float roll) {
  if (Bone3D* b = FindBone(objID, bone, "Failed to set bone look at")) b->LookAt(x, y, z, roll);
}

// The three local rotation commands differ only in the axis and share one report text, so a report
// does not say which axis was meant.
void RotateObjectBoneLocalX(uint32_t objID, uint32_t bone, float angle) {
  if (Bone3D* b = FindBone(objID, bone, "Failed to set bone local rotation")) b->RotateLocalX(angle);
}

void RotateObjectBoneLocalY(uint32_t objID, uint32_t bone, float angle) {
  if (Bone3D* b = FindBone(objID, bone, "Failed to set bone local rotation")) b->RotateLocalY(angle);
}

void RotateObjectBoneLocalZ(uint32_t objID, uint32_t bone, float angle) {
  if (Bone3D* b = FindBone(objID, bone, "Failed to set bone local rotation")) b->RotateLocalZ(angle);
}

// Every non-zero value counts as true. This is the one command that gives FindBone separate words
// for a missing object.
void SetObjectBoneCanAnimate(uint32_t objID, uint32_t bone, int canAnimate) {
  if (Bone3D* b = FindBone(objID, bone, "Failed to set bone can animate", "Failed to set bone can anmimate"))
    b->SetCanAnimate(canAnimate != 0);
}

}  // namespace zyr
