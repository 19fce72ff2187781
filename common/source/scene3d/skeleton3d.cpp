// Bones and the skeleton's bone list: building, name lookup, copying and the transforms that
// bake into the bind pose.
#include "scene3d/skeleton3d.h"

#include <algorithm>

#include "core/apperrors.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"

namespace zyr {

// Playback state stays at its defaults: the copy has no track, no tween pose and a cleared key
// cache. parentBone also stays null, because the source's pointer would lead into the other
// skeleton.
Bone3D::Bone3D(const Bone3D& source)
    : cNode(),
      index(source.index),
      name(source.name),
      bindPosition(source.bindPosition),
      bindRotation(source.bindRotation),
      bindScale(source.bindScale),
      offsetPosition(source.offsetPosition),
      offsetRotation(source.offsetRotation),
      flags(source.flags),
      skinningRotation(source.skinningRotation),
      box(source.box) {
  const ZYRVector& p = source.GetLocalPosition();
  const ZYRQuaternion& q = source.GetLocalRotation();
  const ZYRVector& s = source.GetLocalScale();
  SetNodePosition(p.x, p.y, p.z);
  SetNodeRotation(q.w, q.x, q.y, q.z);
  SetNodeScale(s.x, s.y, s.z);
}

// Clearing the track makes later sampling return early, so the bind pose holds until an animation
// is begun again.
void Bone3D::ResetToBindPose() {
  currentTrack = nullptr;
  SetNodePosition(bindPosition.x, bindPosition.y, bindPosition.z);
  SetNodeRotation(bindRotation.w, bindRotation.x, bindRotation.y, bindRotation.z);
  SetNodeScale(bindScale.x, bindScale.y, bindScale.z);
}

void Bone3D::DetachChildren() {
  for (uint32_t i = 0; i < m_children.GetCount(); ++i) m_children.GetItem(i)->ClearParent();
  m_children.Clear();
}

// Deep copy of the bones and their hierarchy. Of the playback state only the speed is taken over,
// so the copy starts out not animating.
Skeleton3D::Skeleton3D(const Skeleton3D& source) : speed(source.speed) {
  boneCount = source.boneCount;
  if (!boneCount) return;
  bones = new Bone3D*[boneCount];
  for (uint32_t i = 0; i < boneCount; ++i) {
    const Bone3D& from = *source.bones[i];
    Bone3D* bone = new Bone3D(from);
    bones[i] = bone;
    // The parent is looked up by its index among the bones already copied, so parents must come
    // before their children; a later parent would read an array entry not yet filled.
    if (from.parentBone) {
      bone->parentBone = bones[from.parentBone->index];
      bone->parentBone->AddChild(bone);
    }
  }
  // The source's index is already sorted and the names are equal, so its order is reused without
  // sorting. Each entry must take its name from the copy's bone, since the source may be deleted
  // first.
  nameIndex = new NameIndexEntry[boneCount];
  for (uint32_t i = 0; i < boneCount; ++i) {
    const uint32_t b = source.nameIndex[i].index;
    nameIndex[i] = {bones[b]->name.GetStr(), b};
  }
}

Skeleton3D::~Skeleton3D() { DeleteBones(); }

void Skeleton3D::DeleteBones() {
  // Children first: a bone's destructor then finds no bone below it.
  for (uint32_t i = boneCount; i-- > 0;) delete bones[i];
  delete[] bones;
  delete[] nameIndex;
  bones = nullptr;
  nameIndex = nullptr;
  boneCount = 0;
}

// The skeleton becomes owner of the bones but copies the pointers into its own array, so the list
// stays the caller's. The old bones are deleted first, so the list must not contain any of them.
void Skeleton3D::SetBones(Bone3D** list, uint32_t count) {
  DeleteBones();
  boneCount = std::min(count, kMaxBones);
  if (count > kMaxBones) {
    ReportMessage("Warning", __FILE__, __LINE__, "ZYR has a limit of %d bones per object, extra bones will be ignored",
                  int(kMaxBones));
    // Bones beyond the limit come after their parents: deleting them from the end detaches
    // whatever hangs below them.
    for (uint32_t i = count; i-- > kMaxBones;) delete list[i];
  }
  if (!boneCount) return;
  bones = new Bone3D*[boneCount];
  // The index must equal the array position: the copy constructor finds parents through it.
  for (uint32_t i = 0; i < boneCount; ++i) {
    bones[i] = list[i];
    bones[i]->index = i;
  }
  BuildNameIndex();
}

// Allocates without freeing an earlier index, so DeleteBones has to come first, as in SetBones.
// Run it only after the bones are in place, and note that the order does not follow a later change
// of name.
void Skeleton3D::BuildNameIndex() {
  nameIndex = new NameIndexEntry[boneCount];
  for (uint32_t i = 0; i < boneCount; ++i) nameIndex[i] = {bones[i]->name.GetStr(), i};
  SortNameIndex(nameIndex, boneCount);
}

void Skeleton3D::AttachRootBones(cObject3D* object) {
  if (!object) return;
  for (uint32_t i = 0; i < boneCount; ++i)
    if (!bones[i]->parentBone) object->AddChild(bones[i]);
}

int Skeleton3D::FindBoneIndex(const char* name) const { return FindInNameIndex(nameIndex, boneCount, name); }

Bone3D* Skeleton3D::FindBone(const char* name) const {
  const int i = FindBoneIndex(name);
  return i < 0 ? nullptr : bones[i];
}

// Multiplies what is there, so calls accumulate: 2 and then 3 scale by 6. Pose, offset and bind
// position must change together to stay consistent; rotations and bind scales are left alone.
void Skeleton3D::Scale(float x, float y, float z) {
  for (uint32_t i = 0; i < boneCount; ++i) {
    Bone3D& bone = *bones[i];
    const ZYRVector& p = bone.GetLocalPosition();
    bone.SetNodePosition(p.x * x, p.y * y, p.z * z);
    bone.offsetPosition = {bone.offsetPosition.x * x, bone.offsetPosition.y * y, bone.offsetPosition.z * z};
    bone.bindPosition = {bone.bindPosition.x * x, bone.bindPosition.y * y, bone.bindPosition.z * z};
  }
}

void Skeleton3D::ApplyPivot(const ZYRVector& p, const ZYRQuaternion& q) {
  // The conjugate is the inverse only for a unit quaternion, so q must be normalised.
  const ZYRQuaternion inverse = Conjugate(q);
  ZYRVector back(-p.x, -p.y, -p.z);
  back.Mult(inverse);
  for (uint32_t i = 0; i < boneCount; ++i) {
    Bone3D& bone = *bones[i];
    // The offset gets the inverse pivot applied before it, which cancels the pivot for vertices
    // moved by it. With no rotation and p.y = 5, an offset y of 2 becomes -3. The shift needs the
    // old offsetRotation, so it comes before that is replaced.
    ZYRVector shift = back;
    shift.Mult(bone.offsetRotation);
    bone.offsetPosition = {bone.offsetPosition.x + shift.x, bone.offsetPosition.y + shift.y,
                           bone.offsetPosition.z + shift.z};
    bone.offsetRotation = Hamilton(bone.offsetRotation, inverse);
    bone.bindPosition.Mult(q);
    bone.bindPosition = {bone.bindPosition.x + p.x, bone.bindPosition.y + p.y, bone.bindPosition.z + p.z};
    bone.bindRotation = Hamilton(q, bone.bindRotation);
  }
}

// First of three steps: empty the boxes, call AddMeshBounds for each skinned mesh, then
// ZeroEmptyBounds.
void Skeleton3D::ResetBounds() {
  for (uint32_t i = 0; i < boneCount; ++i) bones[i]->box.MakeEmpty();
}

void Skeleton3D::AddMeshBounds(const cMesh* mesh) {
  for (uint32_t i = 0; i < boneCount; ++i)
    mesh->ExtendBoneBounds(i, bones[i]->offsetPosition, bones[i]->offsetRotation, bones[i]->box);
}

void Skeleton3D::ZeroEmptyBounds() {
  for (uint32_t i = 0; i < boneCount; ++i) {
    BoundingBox& box = bones[i]->box;
    // A box still empty has its minimum above its maximum; testing x is enough to tell.
    if (box.minX > box.maxX) box.Set(0, 0, 0, 0, 0, 0);
  }
}

}  // namespace zyr
