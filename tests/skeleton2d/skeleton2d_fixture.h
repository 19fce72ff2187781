// 2D skeletons built by hand, as a loader would build them: bones, slots and animations whose
// bone sets move positions and angles along linear key frames.
#pragma once

#include <type_traits>
#include <vector>

#include "skeleton2d/skeleton2d.h"
#include "sprites/sprites_fixture.h"

namespace skeletontest {

// Turns short tables of bones and key frames into a ready skeleton without a file. Build creates
// the bones first, then one set of key frames per track, which Fill loads into the lists. Bones
// are named by their index in the table throughout, and no index is checked against its size.
struct BoneSpec {
  const char* name;
  int parent = -1;
  float x = 0, y = 0, angle = 0;
  uint32_t flags = zyr::Bone2D::kAnimated | zyr::Bone2D::kInheritRotation | zyr::Bone2D::kInheritScale;
};

// Key frames (time, value) of one bone in one animation: x positions and angles.
struct BoneTrack {
  // Index into the bones given to Build, which also takes the set's name from there.
  int bone;
  // The pairs are stored in the order given, without sorting by time. An empty vector gives a list
  // without key frames.
  std::vector<std::pair<float, float>> xs;
  std::vector<std::pair<float, float>> angles;
};

struct AnimationSpec {
  const char* name;
  float duration;
  std::vector<BoneTrack> tracks;
};

template <class K>
void Fill(zyr::Anim2DKeyFrameList<K>& list, const std::vector<std::pair<float, float>>& values) {
  // The array and its key frames are handed to the list through Set; nothing here deletes them
  // afterwards.
  K** frames = new K*[values.size()];
  for (size_t i = 0; i < values.size(); ++i) {
    frames[i] = new K;
    frames[i]->m_fTime = values[i].first;
    // Chosen at compile time, so a key frame type needs only the member that its own branch
    // writes.
    if constexpr (std::is_same_v<K, zyr::Anim2DKeyFrameRotation>) {
      frames[i]->m_fAngle = values[i].second;
    } else {
      frames[i]->m_fX = values[i].second;
    }
  }
  list.Set(frames, uint32_t(values.size()));
}

// Expects a skeleton without bones or animations, because the arrays are assigned without
// releasing earlier ones.
inline void Build(zyr::Skeleton2D& skeleton, const std::vector<BoneSpec>& bones,
                  const std::vector<AnimationSpec>& animations) {
  skeleton.m_iNumBones = uint32_t(bones.size());
  skeleton.m_pBones = new zyr::Bone2D[bones.size()];
  for (size_t i = 0; i < bones.size(); ++i) {
    zyr::Bone2D& bone = skeleton.m_pBones[i];
    bone.m_pSkeleton = &skeleton;
    bone.m_sName.SetStr(bones[i].name);
    bone.m_fSetupX = bones[i].x;
    bone.m_fSetupY = bones[i].y;
    bone.m_fSetupAngle = bones[i].angle;
    bone.m_iFlags = bones[i].flags;
    // The whole array exists by now, so a parent's address is valid even if that bone is filled in
    // later.
    bone.m_pParent = bones[i].parent >= 0 ? &skeleton.m_pBones[bones[i].parent] : nullptr;
    // Comes after the setup values are written, since it starts the bone from them.
    bone.ResetToSetup();
  }
  skeleton.m_iNumAnimations = uint32_t(animations.size());
  skeleton.m_pAnimations = new zyr::Animation2D[animations.size()];
  for (size_t a = 0; a < animations.size(); ++a) {
    zyr::Animation2D& animation = skeleton.m_pAnimations[a];
    animation.m_sName.SetStr(animations[a].name);
    animation.m_fDuration = animations[a].duration;
    animation.m_iNumBones = uint32_t(animations[a].tracks.size());
    animation.m_pBones = new zyr::Anim2DBone[animation.m_iNumBones];
    for (size_t t = 0; t < animations[a].tracks.size(); ++t) {
      const BoneTrack& track = animations[a].tracks[t];
      // Sets are numbered by track, not by bone: a single track for bone 1 becomes set 0 with bone
      // index 1.
      zyr::Anim2DBone& set = animation.m_pBones[t];
      set.m_iBoneIndex = track.bone;
      set.m_sName.SetStr(bones[track.bone].name);
      Fill(set.m_positions, track.xs);
      Fill(set.m_rotations, track.angles);
    }
  }
}

}  // namespace skeletontest
