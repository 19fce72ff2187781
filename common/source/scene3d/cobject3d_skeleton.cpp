// The skeleton's share of an object: the dual-quaternion bone constants made every frame, their
// creation, the bone boxes and the animation list.
#include "scene3d/animation3d.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "scene3d/skeleton3d.h"
#include "shaderconstants.h"

namespace zyr {

// The two constants exist or are null together, so testing the first is enough. A call that
// changes nothing returns early and leaves the draw lists valid.
void cObject3D::SetBoneConstants(bool present) {
  if (present == (boneConstant1 != nullptr)) return;
  flags |= kDrawListStale | kShadowListStale;
  if (!present) {
    delete boneConstant1;
    delete boneConstant2;
    boneConstant1 = boneConstant2 = nullptr;
    return;
  }
  boneConstant1 = new ZYRShaderConstantArray;
  boneConstant1->SetKeyIndex(kUniformBoneQuats1);
  boneConstant2 = new ZYRShaderConstantArray;
  boneConstant2->SetKeyIndex(kUniformBoneQuats2);
}

// The object owns its skeleton and deletes the old one first, so newSkeleton must not be the one
// it already holds. Null removes the skeleton and its constants.
void cObject3D::SetSkeleton(Skeleton3D* newSkeleton) {
  delete skeleton;
  skeleton = newSkeleton;
  SetBoneConstants(skeleton != nullptr);
  if (!skeleton) return;
  // Set on every change of skeleton, since constants kept from the previous one may have been
  // sized for a different bone count.
  for (ZYRShaderConstantArray* constant : {boneConstant1, boneConstant2})
    constant->SetType(ZYRShaderConstantValue::kTypeVec4, uint16_t(skeleton->GetBoneCount()));
}

// Needs a skeleton with at most kMaxBones bones, the size of the two buffers. Each bone yields a
// rotation q and a translation t that apply its offset first and its world transform second.
void cObject3D::UpdateBoneConstants() {
  // Main thread only: one pair of buffers serves every object.
  static float rotations[Skeleton3D::kMaxBones * 4];
  static float duals[Skeleton3D::kMaxBones * 4];
  const uint32_t count = skeleton->GetBoneCount();
  for (uint32_t i = 0; i < count; ++i) {
    Bone3D& bone = *skeleton->GetBone(i);
    const ZYRQuaternion& w = bone.GetWorldRotation();
    const ZYRVector& s = bone.GetWorldScale();
    ZYRQuaternion q = Hamilton(w, bone.offsetRotation);
    ZYRVector t(s.x * bone.offsetPosition.x, s.y * bone.offsetPosition.y, s.z * bone.offsetPosition.z);
    t.Mult(w);
    const ZYRVector& p = bone.GetWorldPosition();
    t = {t.x + p.x, t.y + p.y, t.z + p.z};
    // Neighbouring bones blend along the shorter way only when their signs agree.
    if (bone.parentBone && bone.parentBone->skinningRotation.Dot(q) < 0) q = {-q.w, -q.x, -q.y, -q.z};
    bone.skinningRotation = q;
    float* r = rotations + i * 4;
    r[0] = q.x, r[1] = q.y, r[2] = q.z, r[3] = q.w;
    float* d = duals + i * 4;
    // The dual part is half the product of t, taken as a quaternion with w = 0, and q. With no
    // rotation and t = (2, 4, 6) it is (1, 2, 3, 0). It must use q after the sign flip, so that
    // both halves change sign together.
    d[0] = 0.5f * (t.x * q.w + t.y * q.z - t.z * q.y);
    d[1] = 0.5f * (t.y * q.w + t.z * q.x - t.x * q.z);
    d[2] = 0.5f * (t.z * q.w + t.x * q.y - t.y * q.x);
    d[3] = -0.5f * (t.x * q.x + t.y * q.y + t.z * q.z);
  }
  boneConstant1->SetValues(rotations, uint16_t(count), ZYRShaderConstantValue::kTypeVec4);
  boneConstant2->SetValues(duals, uint16_t(count), ZYRShaderConstantValue::kTypeVec4);
}

// The boxes are emptied, grown by each skinned mesh, and only at the end are those that no mesh
// touched set to zero.
void cObject3D::RebuildBoneBounds() {
  skeleton->ResetBounds();
  for (uint32_t i = 0; i < meshCount; ++i)
    if (meshes[i]->flags & cMesh::kSkinned) skeleton->AddMeshBounds(meshes[i]);
  skeleton->ZeroEmptyBounds();
}

// The first match in list order wins. The animation still belongs to the object, and the pointer
// is dead once a new load deletes the animations.
Animation3D* cObject3D::FindAnimation(const char* animationName) const {
  for (uint32_t i = 0; i < animationCount; ++i)
    if (animations[i]->name.CompareCaseTo(animationName) == 0) return animations[i];
  return nullptr;
}

}  // namespace zyr
