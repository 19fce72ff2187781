// The bones of an animated 3D object and the skeleton that owns them: bones are scene-graph
// nodes below the object (root bones) or below their parent bone, found by name through a
// byte-wise sorted index. The skeleton also holds the playback state of its current animation.
#pragma once

#include <cstdint>

#include "core/zyrstring.h"
#include "scene3d/boundingbox.h"
#include "scene3d/cnode.h"
#include "scene3d/nameindex.h"

namespace zyr {

class Animation3D;
class cMesh;
class cObject3D;
struct AnimationTrack;

class Bone3D : public cNode {
 public:
  enum Flags : uint32_t { kCanAnimate = 0x1, kRoot = 0x2 };

  Bone3D() { box.MakeEmpty(); }
  // Takes the source's pose, name, bind pose, offset, flags and box; the skeleton copy links the
  // parent bone.
  explicit Bone3D(const Bone3D& source);

  void ResetToBindPose();
  void SetCanAnimate(bool on) { flags = on ? flags | kCanAnimate : flags & ~kCanAnimate; }
  // Every child node forgets this bone; the children are not deleted.
  void DetachChildren();

  // Animation sampling at time (file ticks) into the local transform; the tween form blends
  // from the tween-from pose by blend.
  void SampleAnimation(float time);
  void SampleAnimationTween(float time, float blend);

  uint32_t index = 0;
  ZYRString name;
  ZYRVector bindPosition{0, 0, 0};
  ZYRQuaternion bindRotation{1, 0, 0, 0};
  ZYRVector bindScale{1, 1, 1};
  ZYRVector offsetPosition{0, 0, 0};
  ZYRQuaternion offsetRotation{1, 0, 0, 0};
  uint32_t flags = kCanAnimate;
  Bone3D* parentBone = nullptr;
  ZYRQuaternion skinningRotation{1, 0, 0, 0};
  ZYRVector tweenPosition{0, 0, 0};
  ZYRQuaternion tweenRotation{1, 0, 0, 0};
  ZYRVector tweenScale{1, 1, 1};
  const AnimationTrack* currentTrack = nullptr;
  uint32_t keyCache[3] = {0, 0, 0};  // position, rotation, scale
  BoundingBox box;

 private:
  // The track's pose at time, starting from the current local values.
  void SampleTrack(float time, ZYRVector& position, ZYRQuaternion& rotation, ZYRVector& scale);
};

class Skeleton3D {
 public:
  static constexpr uint32_t kMaxBones = 200;
  enum Flags : uint32_t { kPlaying = 0x1, kLoopForever = 0x2 };

  Skeleton3D() = default;
  explicit Skeleton3D(const Skeleton3D& source);
  Skeleton3D& operator=(const Skeleton3D&) = delete;
  ~Skeleton3D();

  // Takes the bones in list order (parents before children); above kMaxBones the rest are
  // deleted with one warning, their children detached.
  void SetBones(Bone3D** list, uint32_t count);
  void AttachRootBones(cObject3D* object);
  Bone3D* GetBone(uint32_t i) const { return i < boneCount ? bones[i] : nullptr; }
  uint32_t GetBoneCount() const { return boneCount; }
  Bone3D* FindBone(const char* name) const;
  int FindBoneIndex(const char* name) const;

  void Scale(float x, float y, float z);
  void ApplyPivot(const ZYRVector& p, const ZYRQuaternion& q);
  void ResetBounds();
  void AddMeshBounds(const cMesh* mesh);
  // After every skinned mesh was added: a bone that moves no vertex gets the zero box.
  void ZeroEmptyBounds();

  // Playback (times in the animation's file ticks)
  void PlayAnimation(Animation3D* animation, float start, float end, int loop, float tween);
  void SetAnimationFrame(Animation3D* animation, float time, float tween);
  void SetSpeed(float value) { speed = value; }
  void StopAnimation();
  // Playback from animation goes over to copy, a copy of it, at the same time and keys.
  void MoveToCopy(const Animation3D* animation, Animation3D* copy);
  void ResetAnimation();
  int IsAnimating() const { return (flags & kPlaying) ? 1 : 0; }
  int IsTweening() const { return tweenTimeLeft > 0 ? 1 : 0; }
  float GetAnimationTime() const { return currentTime; }
  void Update(float frameTime);

 private:
  void DeleteBones();
  void BuildNameIndex();
  // Every bone keeps its pose as the tween start and takes the animation's track of its name.
  void BeginAnimation(Animation3D* animation, float tween);
  // Moves the current time by step within start..end, counting loops; may stop playing.
  void AdvanceTime(float step);

  NameIndexEntry* nameIndex = nullptr;
  uint32_t boneCount = 0;
  Bone3D** bones = nullptr;

 public:
  uint32_t flags = 0;
  float currentTime = 0;
  float tweenTimeLeft = 0;
  float tweenDuration = 0;
  float speed = 1;
  Animation3D* currentAnimation = nullptr;
  uint32_t loopsDone = 0;
  int32_t loopCount = 0;
  float startTime = 0;
  float endTime = 0;
};

}  // namespace zyr
