/*
 * Looks up the parts of a skeleton and its animations by name or timeline, shares out the pooled
 * sprites of Spriter files, and sets up and tears down the skeleton. The look-ups are linear scans
 * that lend pointers or indices and hand over no ownership. A pool entry stays with its owner
 * until ReleaseFileSprites frees it, after which GetSprite can hand the same sprite to another
 * object. Pools only refer to their sprites: the skeleton's sprite list is what deletes them.
 */
#include "skeleton2d/skeleton2d.h"

#include "images/cimage.h"
#include "renderer.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {

namespace {

bool Named(const ZYRString& name, const char* wanted) { return name.CompareTo(wanted) == 0; }

}  // namespace

Anim2DBone* Animation2D::FindBone(const char* name) const {
  for (uint32_t i = 0; i < m_iNumBones; ++i)
    if (Named(m_pBones[i].m_sName, name)) return &m_pBones[i];
  return nullptr;
}

Anim2DSlot* Animation2D::FindSlot(const char* name) const {
  for (uint32_t i = 0; i < m_iNumSlots; ++i)
    if (Named(m_pSlots[i].m_sName, name)) return &m_pSlots[i];
  return nullptr;
}

// Sets start with timeline -1, so asking for -1 finds the first set that was given no timeline.
Anim2DBone* Animation2D::FindBoneByTimeline(int32_t timelineID) const {
  for (uint32_t i = 0; i < m_iNumBones; ++i)
    if (m_pBones[i].m_iTimelineID == timelineID) return &m_pBones[i];
  return nullptr;
}

Anim2DSlot* Animation2D::FindSlotByTimeline(int32_t timelineID) const {
  for (uint32_t i = 0; i < m_iNumSlots; ++i)
    if (m_pSlots[i].m_iTimelineID == timelineID) return &m_pSlots[i];
  return nullptr;
}

cSprite* Skeleton2DFile::GetSprite(int32_t owner, int& created) {
  for (uint32_t i = 0; i < m_iCount; ++i) {
    // The scan stops at whichever comes first, a free entry or one already the owner's. With
    // entries held by 3 and 5, a request from 7 matches neither and gets a clone as the third
    // entry.
    if (m_pEntries[i].owner == owner || m_pEntries[i].owner == -1) {
      m_pEntries[i].owner = owner;
      created = 0;
      return m_pEntries[i].sprite;
    }
  }
  created = 0;
  if (m_iCount == 0) return nullptr;  // nothing to clone
  // The pool does not delete the clone, so the caller must add it to the skeleton's sprite list
  // when created is 1, or nothing here would free it.
  cSprite* clone = new cSprite(*m_pEntries[0].sprite);
  AddSprite(clone, owner);
  created = 1;
  return clone;
}

void Skeleton2DFile::AddSprite(cSprite* sprite, int32_t owner) {
  if (m_iCount == m_iCapacity) {
    // Grows by half each time the array is full: 2, 3, 4, 6, 9 entries.
    const uint32_t capacity = m_iCapacity < 2 ? 2 : m_iCapacity + m_iCapacity / 2;
    Entry* entries = new Entry[capacity];
    for (uint32_t i = 0; i < m_iCount; ++i) entries[i] = m_pEntries[i];
    delete[] m_pEntries;
    m_pEntries = entries;
    m_iCapacity = capacity;
  }
  m_pEntries[m_iCount++] = {sprite, owner};
}

Skeleton2D::Skeleton2D() : m_slots(2), m_folders(2), m_sprites(2), m_images(2) {
  // Culling off; and no depth writes, or the lighter triangle of each bone, drawn after the dark
  // one at the same depth, would fail the depth test and never show.
  m_boneRenderState.flags &= ~(kRenderCullMask | kRenderDepthWrite);
  m_boneLayout.stride = 28;
  m_boneLayout.primitive = kPrimitiveTriangleList;
}

Skeleton2D::~Skeleton2D() {
  // The bone drawing's objects are made on first use, so each can still be null here.
  if (Renderer* renderer = GetRenderer()) {
    if (m_pBoneVertices) renderer->DeleteVertices(m_pBoneVertices);
    if (m_pBonePipeline) renderer->DeletePipeline(m_pBonePipeline);
    if (m_pBoneBinding) renderer->DeleteShaderConstants(m_pBoneBinding);
  }
  delete[] m_pBoneVertexData;
  delete[] m_pBones;
  // The pools' sprites are in the sprite list too; sprites go before the images they show.
  for (uint32_t i = 0; i < m_sprites.GetCount(); ++i) delete m_sprites.GetItem(i);
  for (uint32_t i = 0; i < m_images.GetCount(); ++i) delete m_images.GetItem(i);
  // Deleting a folder deletes its files and their entry arrays, but not the sprites those entries
  // point to, which are already gone by now.
  for (uint32_t f = 0; f < m_folders.GetCount(); ++f) delete m_folders.GetItem(f);
  // Each animation deletes its bone and slot sets, and their lists delete the key frames.
  delete[] m_pAnimations;
  for (uint32_t i = 0; i < m_slots.GetCount(); ++i) delete m_slots.GetItem(i);
  // Fixed sprites are the program's: they live on, unfixed, and stay out of the draw list.
  while (Skeleton2DFixedSprite* node = m_pFixedSprites) {
    // The head moves on before the node is deleted, because its next pointer cannot be read
    // afterwards.
    m_pFixedSprites = node->next;
    node->sprite->SetBone(nullptr);
    node->sprite->SetSkeleton2D(nullptr);
    delete node;
  }
  delete[] m_pDrawOrder;
}

Bone2D* Skeleton2D::FindBone(const char* name) const {
  const int32_t index = GetBoneIndex(name);
  return index < 0 ? nullptr : &m_pBones[index];
}

int32_t Skeleton2D::GetBoneIndex(const char* name) const {
  for (uint32_t i = 0; i < m_iNumBones; ++i)
    if (Named(m_pBones[i].m_sName, name)) return int32_t(i);
  return -1;
}

Slot2D* Skeleton2D::FindSlot(const char* name) const {
  const int32_t index = GetSlotIndex(name);
  // The sign must be tested before the cast, as -1 would turn into 4294967295.
  return index < 0 ? nullptr : m_slots.GetItem(uint32_t(index));
}

int32_t Skeleton2D::GetSlotIndex(const char* name) const {
  for (uint32_t i = 0; i < m_slots.GetCount(); ++i)
    if (Named(m_slots.GetItem(i)->m_sName, name)) return int32_t(i);
  return -1;
}

cSprite* Skeleton2D::FindSprite(const char* name) const {
  for (uint32_t i = 0; i < m_sprites.GetCount(); ++i)
    if (Named(m_sprites.GetItem(i)->GetName(), name)) return m_sprites.GetItem(i);
  return nullptr;
}

int32_t Skeleton2D::GetAnimationIndex(const char* name) const {
  for (uint32_t i = 0; i < m_iNumAnimations; ++i)
    if (Named(m_pAnimations[i].m_sName, name)) return int32_t(i);
  return -1;
}

float Skeleton2D::GetAnimationDuration(const char* name) const {
  // A missing or empty name gives 0 quietly, while a name that matches no animation is also
  // reported.
  if (!name || !*name) return 0;
  const int32_t index = GetAnimationIndex(name);
  if (index < 0) {
    ZYRString message;
    message.Format("Skeleton does not contain animation \"%s\"", name);
    Error(message.GetStr());
    return 0;
  }
  return m_pAnimations[index].m_fDuration;
}

void Skeleton2D::ReleaseFileSprites() {
  for (uint32_t f = 0; f < m_folders.GetCount(); ++f) {
    const Skeleton2DFolder* folder = m_folders.GetItem(f);
    // Only the owner marks are cleared. The clones stay in the pool, so later requests reuse them
    // before GetSprite has to make more.
    for (uint32_t i = 0; i < folder->m_files.GetCount(); ++i) folder->m_files.GetItem(i)->Release();
  }
}

}  // namespace zyr
