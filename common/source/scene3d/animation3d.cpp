// Animations: their tracks of keys, copies, reference counts and the import from a model file.
#include "scene3d/animation3d.h"

#include <assimp/anim.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/apperrors.h"

namespace zyr {

namespace {

constexpr double kDefaultTicksPerSecond = 25;

}  // namespace

// Setting all three counts to zero frees the key arrays.
AnimationTrack::~AnimationTrack() { SetKeyCounts(0, 0, 0); }

// Replaces all three arrays at once and keeps none of the old keys, so resizing one kind drops the
// others too. The new keys' times are not initialised, so the caller must fill every key before
// the track is used. A count of zero leaves a null pointer. The arguments run positions,
// rotations, scales, which is not the order of the fields.
void AnimationTrack::SetKeyCounts(uint32_t positions, uint32_t rotations, uint32_t scales) {
  delete[] positionKeys;
  delete[] rotationKeys;
  delete[] scaleKeys;
  positionKeyCount = positions;
  rotationKeyCount = rotations;
  scaleKeyCount = scales;
  positionKeys = positions ? new VectorKey[positions] : nullptr;
  rotationKeys = rotations ? new RotationKey[rotations] : nullptr;
  scaleKeys = scales ? new VectorKey[scales] : nullptr;
}

// The source must be another track: SetKeyCounts frees this track's arrays before the keys are
// read from the source's.
void AnimationTrack::CopyFrom(const AnimationTrack& source) {
  boneName.SetStr(source.boneName);
  SetKeyCounts(source.positionKeyCount, source.rotationKeyCount, source.scaleKeyCount);
  std::copy_n(source.positionKeys, positionKeyCount, positionKeys);
  std::copy_n(source.rotationKeys, rotationKeyCount, rotationKeys);
  std::copy_n(source.scaleKeys, scaleKeyCount, scaleKeys);
}

// Rotates before it moves, so p is not turned by q. With q the identity and p (1, 0, 0), a key at
// (2, 0, 0) goes to (3, 0, 0). Key times and scale keys stay as they are.
void AnimationTrack::Transform(const ZYRVector& p, const ZYRQuaternion& q) {
  for (uint32_t k = 0; k < positionKeyCount; ++k) {
    ZYRVector& v = positionKeys[k].value;
    v.Mult(q);
    v = {v.x + p.x, v.y + p.y, v.z + p.z};
  }
  for (uint32_t k = 0; k < rotationKeyCount; ++k) rotationKeys[k].value = Hamilton(q, rotationKeys[k].value);
}

// A deep copy that starts with a reference count of 1, whatever the source's count is. A source
// with tracks must have had BuildNameIndex called, because its index is read below.
Animation3D::Animation3D(const Animation3D& source) : name(source.name), duration(source.duration) {
  SetTrackCount(source.trackCount);
  for (uint32_t i = 0; i < trackCount; ++i) tracks[i].CopyFrom(source.tracks[i]);
  if (!trackCount) return;
  nameIndex = new NameIndexEntry[trackCount];
  for (uint32_t i = 0; i < trackCount; ++i) {
    // The source's index is already sorted, so its order is taken over without sorting again. The
    // names come from the copy's own tracks, because the source may be freed first.
    const uint32_t t = source.nameIndex[i].index;
    nameIndex[i] = {tracks[t].boneName.GetStr(), t};
  }
}

Animation3D::~Animation3D() { FreeTracks(); }

void Animation3D::FreeTracks() {
  delete[] tracks;
  delete[] nameIndex;
  tracks = nullptr;
  nameIndex = nullptr;
  trackCount = 0;
}

// Drops the old tracks together with the name index, which refers to them. The index stays null
// until BuildNameIndex runs, so the order is SetTrackCount, fill in the names, BuildNameIndex, and
// only then FindTrack.
void Animation3D::SetTrackCount(uint32_t count) {
  FreeTracks();
  trackCount = count;
  tracks = count ? new AnimationTrack[count] : nullptr;
}

// May be called again after bone names change; the old index is freed first.
void Animation3D::BuildNameIndex() {
  delete[] nameIndex;
  nameIndex = trackCount ? new NameIndexEntry[trackCount] : nullptr;
  for (uint32_t i = 0; i < trackCount; ++i) nameIndex[i] = {tracks[i].boneName.GetStr(), i};
  SortNameIndex(nameIndex, trackCount);
}

// The count starts at 1 for the creator. The object must come from new, since the last release
// deletes it.
void Animation3D::Release() {
  // Holders release once and forget the pointer, so the count never goes below zero here.
  if (--referenceCount == 0) delete this;
}

// The track belongs to the animation, so the pointer lasts only until SetTrackCount or the last
// release.
AnimationTrack* Animation3D::FindTrack(const char* boneName) const {
  const int i = FindInNameIndex(nameIndex, trackCount, boneName);
  return i < 0 ? nullptr : &tracks[i];
}

void Animation3D::Scale(float x, float y, float z) {
  for (uint32_t t = 0; t < trackCount; ++t) {
    AnimationTrack& track = tracks[t];
    for (uint32_t k = 0; k < track.positionKeyCount; ++k) {
      ZYRVector& v = track.positionKeys[k].value;
      v = {v.x * x, v.y * y, v.z * z};
    }
  }
}

void Animation3D::CreateFromAssimp(const aiAnimation* source) {
  // Shared by all animations, so the warning below appears once in a run of the program, not once
  // per key or file.
  static std::atomic<bool> scaleWarned{false};
  name.SetStr(source->mName.C_Str());
  // Times are kept in seconds, as the commands take them: the file counts in ticks, and a file
  // that gives no tick rate counts 25 a second.
  const double ticksPerSecond = source->mTicksPerSecond > 0 ? source->mTicksPerSecond : kDefaultTicksPerSecond;
  // For example, 50 ticks at 25 a second become 2 seconds. Key times below are divided by the same
  // rate, so they stay comparable with the duration.
  duration = float(source->mDuration / ticksPerSecond);
  SetTrackCount(source->mNumChannels);
  for (uint32_t c = 0; c < trackCount; ++c) {
    const aiNodeAnim* channel = source->mChannels[c];
    AnimationTrack& track = tracks[c];
    track.boneName.SetStr(channel->mNodeName.C_Str());
    track.SetKeyCounts(channel->mNumPositionKeys, channel->mNumRotationKeys, channel->mNumScalingKeys);
    for (uint32_t k = 0; k < track.positionKeyCount; ++k) {
      const aiVectorKey& key = channel->mPositionKeys[k];
      track.positionKeys[k] = {float(key.mTime / ticksPerSecond),
                               ZYRVector(key.mValue.x, key.mValue.y, key.mValue.z)};
    }
    for (uint32_t k = 0; k < track.rotationKeyCount; ++k) {
      const aiQuatKey& key = channel->mRotationKeys[k];
      track.rotationKeys[k] = {float(key.mTime / ticksPerSecond),
                               ZYRQuaternion(key.mValue.w, key.mValue.x, key.mValue.y, key.mValue.z)};
    }
    for (uint32_t k = 0; k < track.scaleKeyCount; ++k) {
      const aiVectorKey& key = channel->mScalingKeys[k];
      // The key keeps its time but gets a scale of 1, whatever the file says.
      track.scaleKeys[k] = {float(key.mTime / ticksPerSecond), ZYRVector(1, 1, 1)};
      // The tolerance lets rounding noise pass: 1.005 stays silent, 1.02 warns.
      const bool scaled = std::fabs(key.mValue.x - 1) > 0.01f || std::fabs(key.mValue.y - 1) > 0.01f ||
                          std::fabs(key.mValue.z - 1) > 0.01f;
      // The exchange runs only for a scaled key, and only the first one gets false back.
      if (scaled && !scaleWarned.exchange(true))
        ReportMessage("Warning", __FILE__, __LINE__,
                      "Object animation contains scale values, scaling of bones is not supported and will be ignored");
    }
  }
  // Has to come last, since it sorts by the bone names set in the loop.
  BuildNameIndex();
}

}  // namespace zyr
