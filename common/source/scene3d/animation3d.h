// A named skeletal animation of a 3D object: per bone name a track of timed position, rotation
// and scale keys in seconds. An object holds one reference to each of its
// animations and every instance of it another; the last release frees the animation.
#pragma once

#include <cstdint>

#include "core/zyrquaternion.h"
#include "core/zyrstring.h"
#include "core/zyrvector.h"
#include "scene3d/nameindex.h"

struct aiAnimation;

namespace zyr {

struct VectorKey {
  float time;
  ZYRVector value;
};

struct RotationKey {
  float time;
  ZYRQuaternion value;  // w first
};

struct AnimationTrack {
  ZYRString boneName;
  uint32_t rotationKeyCount = 0;
  RotationKey* rotationKeys = nullptr;
  uint32_t positionKeyCount = 0;
  VectorKey* positionKeys = nullptr;
  uint32_t scaleKeyCount = 0;
  VectorKey* scaleKeys = nullptr;

  AnimationTrack() = default;
  AnimationTrack(const AnimationTrack&) = delete;
  AnimationTrack& operator=(const AnimationTrack&) = delete;
  ~AnimationTrack();
  void CopyFrom(const AnimationTrack& source);
  void SetKeyCounts(uint32_t positions, uint32_t rotations, uint32_t scales);
  // Every position key := rotate(q, key) + p, every rotation key := q key.
  void Transform(const ZYRVector& p, const ZYRQuaternion& q);
};

class Animation3D {
 public:
  Animation3D() = default;
  explicit Animation3D(const Animation3D& source);
  Animation3D& operator=(const Animation3D&) = delete;

  void CreateFromAssimp(const aiAnimation* source);
  // Drops one reference; the last frees the animation. Every holder releases once and then
  // forgets its pointer.
  void Release();
  void AddReference() { ++referenceCount; }
  int32_t GetReferenceCount() const { return referenceCount; }

  AnimationTrack* FindTrack(const char* boneName) const;
  AnimationTrack* GetTrack(uint32_t i) const { return i < trackCount ? &tracks[i] : nullptr; }
  uint32_t GetTrackCount() const { return trackCount; }
  // Multiplies every position key.
  void Scale(float x, float y, float z);
  // Tracks made by hand (tests, builders): count empty tracks, then BuildNameIndex once filled.
  void SetTrackCount(uint32_t count);
  void BuildNameIndex();

  ZYRString name;
  float duration = 0;

 private:
  ~Animation3D();
  void FreeTracks();

  NameIndexEntry* nameIndex = nullptr;
  int32_t referenceCount = 1;
  uint32_t trackCount = 0;
  AnimationTrack* tracks = nullptr;
};

}  // namespace zyr
