// The update of a skeleton's bones and slots with software prefetching. Each update reads a chain
// of pointers (the bone or slot, its key-frame set, the set's arrays of key-frame pointers, the
// key frames), scattered through memory, so with many skeletons it mostly waits for memory. The
// loop asks for the links of that chain a few items ahead, one link per step, so that each has
// arrived before the next is read. Prefetches change nothing but timing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "skeleton2d/skeleton2d.h"
#include "sprites/csprite.h"

namespace zyr {

namespace updateprefetch2d {

// Every helper is inlined always: a function that does nothing but prefetch counts as free of
// effects to the compiler, which drops the calls.

// The key-frame pointer at the remembered index.
template <class K>
[[gnu::always_inline]] inline void Pointers(const Anim2DKeyFrameList<K>& list, uint32_t index) {
  if (index < list.m_iCount) __builtin_prefetch(list.m_pFrames + index);
}

// The key frame at the remembered index and the one after it, which a search from there and the
// interpolation read.
template <class K>
[[gnu::always_inline]] inline void KeyFrames(const Anim2DKeyFrameList<K>& list, uint32_t index) {
  const uint32_t n = list.m_iCount;
  if (index >= n) return;
  __builtin_prefetch(list.m_pFrames[index]);
  if (index + 1 < n) __builtin_prefetch(list.m_pFrames[index + 1]);
}

// Step 0: the item's own lines that name its set and its remembered indices. Step 1: the set.
// Step 2: the key-frame pointers at the remembered indices. Step 3: the key frames.
[[gnu::always_inline]] inline void Step(const Bone2D& bone, uint32_t step) {
  if (step == 0) {
    __builtin_prefetch(&bone.m_pCurrAnim);
    __builtin_prefetch(&bone.m_iCurrFrameIndex[Bone2D::kParent]);
    return;
  }
  const Anim2DBone* set = bone.m_pCurrAnim;
  if (!set) return;
  const uint32_t* index = bone.m_iCurrFrameIndex;
  if (step == 1) {
    __builtin_prefetch(&set->m_rotations);
    __builtin_prefetch(&set->m_parents);
  } else if (step == 2) {
    Pointers(set->m_rotations, index[Bone2D::kRotation]);
    Pointers(set->m_positions, index[Bone2D::kPosition]);
    Pointers(set->m_scales, index[Bone2D::kScale]);
    Pointers(set->m_parents, index[Bone2D::kParent]);
  } else {
    KeyFrames(set->m_rotations, index[Bone2D::kRotation]);
    KeyFrames(set->m_positions, index[Bone2D::kPosition]);
    KeyFrames(set->m_scales, index[Bone2D::kScale]);
    KeyFrames(set->m_parents, index[Bone2D::kParent]);
  }
}

[[gnu::always_inline]] inline void Step(const Slot2D& slot, uint32_t step) {
  if (step == 0) {
    __builtin_prefetch(&slot.m_pCurrAnim);
    __builtin_prefetch(&slot.m_iCurrFrameIndex[Slot2D::kListCount - 1]);
    return;
  }
  const Anim2DSlot* set = slot.m_pCurrAnim;
  if (!set) return;
  const uint32_t* index = slot.m_iCurrFrameIndex;
  if (step == 1) {
    __builtin_prefetch(&set->m_colors);
    __builtin_prefetch(&set->m_drawOrders);
    __builtin_prefetch(&set->m_offsets);
    // The sprite shown last, which the slot most likely shows again: all of it, as placing it
    // reads fields throughout.
    if (const char* sprite = reinterpret_cast<const char*>(slot.m_pSprite))
      for (size_t at = 0; at < sizeof(cSprite); at += 64) __builtin_prefetch(sprite + at);
  } else if (step == 2) {
    Pointers(set->m_colors, index[Slot2D::kColor]);
    Pointers(set->m_attachments, index[Slot2D::kAttachment]);
    Pointers(set->m_bones, index[Slot2D::kBone]);
    Pointers(set->m_drawOrders, index[Slot2D::kDrawOrder]);
    Pointers(set->m_rotations, index[Slot2D::kRotation]);
    Pointers(set->m_positions, index[Slot2D::kPosition]);
    Pointers(set->m_scales, index[Slot2D::kScale]);
    Pointers(set->m_offsets, index[Slot2D::kOffset]);
  } else {
    KeyFrames(set->m_colors, index[Slot2D::kColor]);
    KeyFrames(set->m_attachments, index[Slot2D::kAttachment]);
    KeyFrames(set->m_bones, index[Slot2D::kBone]);
    KeyFrames(set->m_drawOrders, index[Slot2D::kDrawOrder]);
    KeyFrames(set->m_rotations, index[Slot2D::kRotation]);
    KeyFrames(set->m_positions, index[Slot2D::kPosition]);
    KeyFrames(set->m_scales, index[Slot2D::kScale]);
    KeyFrames(set->m_offsets, index[Slot2D::kOffset]);
  }
}

}  // namespace updateprefetch2d

// Updates items 0 .. count - 1 (item(i) gives a Bone2D* or Slot2D*) at the time, in order. Step s
// of the prefetching serves the item s * kDistance places behind the loop's position, the update
// the one kSteps * kDistance behind it.
template <class Item>
void UpdatePrefetched(uint32_t count, Item item, float time) {
  constexpr uint32_t kDistance = 2, kSteps = 4;
  for (uint32_t at = 0; at < count + kSteps * kDistance; ++at) {
    for (uint32_t step = 0; step < kSteps; ++step) {
      const uint32_t i = at - step * kDistance;
      if (at >= step * kDistance && i < count) updateprefetch2d::Step(*item(i), step);
    }
    if (at >= kSteps * kDistance) item(at - kSteps * kDistance)->Update(time);
  }
}

}  // namespace zyr
