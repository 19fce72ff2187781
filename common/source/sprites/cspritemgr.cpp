// The 2D draw list: entries by kind and age, the per-frame sprite update, and the depth-sorted,
// batched drawing of a depth range.
#include "sprites/cspritemgr.h"

#include <algorithm>

#include "core/prefetch.h"
#include "frame/display.h"
#include "images/cimage.h"
#include "sprites/csprite.h"
#include "renderer.h"
#include "sprites/spritevertex.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

cSpriteMgrEx spriteMgr;
int32_t global3DDepth = 5000;

namespace {

cSprite* borderFill = nullptr;

// The entry blocks: slots are taken in order, freed ones are reused first (linked through their
// first word), and every block goes when the last entry does.
constexpr size_t kEntriesPerBlock = 1024;
struct EntryBlock {
  EntryBlock* next;
  alignas(cSpriteMgrEntry) unsigned char slots[kEntriesPerBlock][sizeof(cSpriteMgrEntry)];
};
EntryBlock* entryBlocks = nullptr;
size_t entrySlotsUsed = kEntriesPerBlock;  // in the newest block
void* freeEntries = nullptr;
size_t liveEntries = 0;

int OtherDepth(const cSpriteMgrEntry& entry) {
  switch (entry.type) {
    case cSpriteMgrEntry::kParticles: return GetDrawDepth(static_cast<cParticleEmitter*>(entry.item));
    case cSpriteMgrEntry::kText: return GetDrawDepth(static_cast<cText*>(entry.item));
    case cSpriteMgrEntry::kEditBox: return GetDrawDepth(static_cast<cEditBox*>(entry.item));
    case cSpriteMgrEntry::kSkeleton: return GetDrawDepth(static_cast<Skeleton2D*>(entry.item));
  }
  return 0;
}

// Sprites, the most of any list, are told apart first and read inline.
inline int DepthOf(const cSpriteMgrEntry& entry) {
  if (entry.type == cSpriteMgrEntry::kSprite) return static_cast<cSprite*>(entry.item)->GetDepth();
  return OtherDepth(entry);
}

void DrawOther(uint32_t type, void* item) {
  switch (type) {
    case cSpriteMgrEntry::kParticles: return DrawEntry(static_cast<cParticleEmitter*>(item));
    case cSpriteMgrEntry::kText: return DrawEntry(static_cast<cText*>(item));
    case cSpriteMgrEntry::kEditBox: return DrawEntry(static_cast<cEditBox*>(item));
    case cSpriteMgrEntry::kSkeleton: return DrawEntry(static_cast<Skeleton2D*>(item));
  }
}

// The walks run ahead of their work fetching the first cache lines of an item: a sprite keeps
// there what the walks read (one line for the depth and on-screen test, two for its quad).
void PrefetchLines(const void* item, int lines) { PrefetchBytes(item, size_t(lines) * kCacheLineBytes); }

// The entry that many steps along the link (next or prev).
cSpriteMgrEntry* EntryAhead(cSpriteMgrEntry* entry, int steps, cSpriteMgrEntry* cSpriteMgrEntry::*link) {
  for (int i = 0; entry && i < steps; ++i) entry = entry->*link;
  return entry;
}

// An entry of the pass: in the depth range and, for a sprite, visible and on screen.
inline bool Drawn(const cSpriteMgrEntry& entry, int depth, int depthLimit, int mode, const ScreenView& view) {
  if ((mode == 1 && depth > depthLimit) || (mode == 2 && depth <= depthLimit)) return false;
  if (entry.type != cSpriteMgrEntry::kSprite) return true;
  const cSprite* sprite = static_cast<const cSprite*>(entry.item);
  return sprite->GetVisible() && sprite->GetInScreen(view);
}

// The render-state bits that decide whether two sprites can share a draw: depth bits count only
// with depth testing on, blend bits only with blending on.
uint32_t StateKey(uint32_t flags) {
  if (!(flags & kRenderDepthTest)) flags &= 0xFFFE01FFu;
  if (!(flags & kRenderBlend)) flags &= 0xFFFFFE00u;
  return flags;
}

}  // namespace

void* cSpriteMgrEntry::operator new(size_t) {
  ++liveEntries;
  if (void* slot = freeEntries) {
    freeEntries = *static_cast<void**>(slot);
    return slot;
  }
  if (entrySlotsUsed == kEntriesPerBlock) {
    entryBlocks = new EntryBlock{entryBlocks, {}};
    entrySlotsUsed = 0;
  }
  return entryBlocks->slots[entrySlotsUsed++];
}

void cSpriteMgrEntry::operator delete(void* entry) {
  if (!entry) return;
  *static_cast<void**>(entry) = freeEntries;
  freeEntries = entry;
  if (--liveEntries) return;
  while (EntryBlock* block = entryBlocks) {
    entryBlocks = block->next;
    delete block;
  }
  entrySlotsUsed = kEntriesPerBlock;
  freeEntries = nullptr;
}

cSpriteMgrEx::~cSpriteMgrEx() { ClearAll(); }

void cSpriteMgrEx::AddEntry(cSpriteMgrEntry* entry) {
  if (entry->type == cSpriteMgrEntry::kNone) {
    delete entry;
    return;
  }
  ++m_iListChanges;
  if (entry->type != cSpriteMgrEntry::kSprite) {
    entry->next = m_pHead;
    if (m_pHead) m_pHead->prev = entry;
    else m_pTail = entry;
    m_pHead = entry;
    return;
  }
  ++m_iSpriteEntries;
  // Sprites by descending serial: in front of the first older sprite, else at the tail.
  const uint32_t serial = static_cast<cSprite*>(entry->item)->GetSerial();
  cSpriteMgrEntry* older = m_pHead;
  while (older && (older->type != cSpriteMgrEntry::kSprite || static_cast<cSprite*>(older->item)->GetSerial() >= serial))
    older = older->next;
  entry->next = older;
  entry->prev = older ? older->prev : m_pTail;
  if (entry->prev) entry->prev->next = entry;
  else m_pHead = entry;
  if (older) older->prev = entry;
  else m_pTail = entry;
}

void cSpriteMgrEx::AddSprite(cSprite* sprite) {
  if (!sprite) return;
  sprite->SetManaged(true);
  AddEntry(new cSpriteMgrEntry{cSpriteMgrEntry::kSprite, sprite});
}

void cSpriteMgrEx::AddOther(uint32_t type, void* item) {
  if (item) AddEntry(new cSpriteMgrEntry{type, item});
}

void cSpriteMgrEx::Unlink(cSpriteMgrEntry* entry) {
  ++m_iListChanges;
  if (entry->type == cSpriteMgrEntry::kSprite) --m_iSpriteEntries;
  if (entry->prev) entry->prev->next = entry->next;
  else m_pHead = entry->next;
  if (entry->next) entry->next->prev = entry->prev;
  else m_pTail = entry->prev;
  delete entry;
}

void cSpriteMgrEx::RemoveSprite(cSprite* sprite) {
  if (!sprite) return;
  sprite->SetManaged(false);
  Remove(cSpriteMgrEntry::kSprite, sprite);
}

void cSpriteMgrEx::Remove(uint32_t type, void* item) {
  if (!item) return;
  if (m_pTail && m_pTail->type == type && m_pTail->item == item) return Unlink(m_pTail);
  for (cSpriteMgrEntry* entry = m_pHead; entry;) {
    cSpriteMgrEntry* next = entry->next;
    if (entry->type == type && entry->item == item) Unlink(entry);
    entry = next;
  }
}

void cSpriteMgrEx::FreeArrays() {
  delete[] m_pSort;
  delete[] m_pQuads;
  delete[] m_pIndices;
  m_pSort = nullptr;
  m_pQuads = nullptr;
  m_pIndices = nullptr;
  m_iQuadCapacity = m_iSortCapacity = 0;
  m_iQuadUnderUse = m_iSortUnderUse = 0;
  if (Renderer* renderer = GetRenderer()) {
    if (m_pVertices) renderer->DeleteVertices(m_pVertices);
    if (m_pPipeline) renderer->DeletePipeline(m_pPipeline);
    if (m_pBinding) renderer->DeleteShaderConstants(m_pBinding);
  }
  m_pVertices = nullptr;
  m_pPipeline = nullptr;
  m_pBinding = nullptr;
  DeleteLoneSpriteVertices();
}

void cSpriteMgrEx::ClearAll() {
  while (m_pHead) Unlink(m_pHead);
  FreeArrays();
  delete borderFill;
  borderFill = nullptr;
}

void FillInsideBorders(const float* colour) {
  if (!borderFill) {
    borderFill = new cSprite;
    borderFill->FixToScreen(true);
    borderFill->SetTransparency(0);
  }
  borderFill->SetShader(nullptr);  // the default shader of the renderer now running
  borderFill->SetSize(float(GetVirtualWidth()), float(GetVirtualHeight()));
  borderFill->SetPosition(0, 0);
  borderFill->SetColorF(colour[0], colour[1], colour[2], 1);
  borderFill->Draw();
}

void cSpriteMgrEx::ClearSprites() {
  for (cSpriteMgrEntry* entry = m_pHead; entry;) {
    cSpriteMgrEntry* next = entry->next;
    if (entry->type == cSpriteMgrEntry::kSprite) Unlink(entry);
    entry = next;
  }
  FreeArrays();
}

void cSpriteMgrEx::UpdateAll(float seconds) {
  m_iSpriteCount = m_iSpriteEntries;
  if (!cSprite::GetMayUpdateCount()) return;
  cSpriteMgrEntry* ahead = EntryAhead(m_pHead, kPrefetchItem, &cSpriteMgrEntry::next);
  for (cSpriteMgrEntry* entry = m_pHead; entry; entry = entry->next) {
    if (ahead) {
      PrefetchLines(ahead->item, 1);
      ahead = ahead->next;
    }
    if (entry->type == cSpriteMgrEntry::kSprite) static_cast<cSprite*>(entry->item)->Update(seconds);
  }
}

// The walk that fills the sort array grows it as it goes; afterwards the capacity follows the
// rule: half as much again as the pass needed when the walk outgrew it, or after more than 100
// passes that used less than half of it. The first kept records stay.
void cSpriteMgrEx::FitSort(int count, int capacityBefore, int kept) {
  if (count * 2 < capacityBefore) ++m_iSortUnderUse;
  if (count <= capacityBefore && m_iSortUnderUse <= 100) return;
  m_iSortUnderUse = 0;
  ResizeSort(count + count / 2, kept);
}

void cSpriteMgrEx::ResizeSort(int capacity, int kept) {
  SortItem* items = new SortItem[size_t(capacity)];
  std::copy(m_pSort, m_pSort + kept, items);
  delete[] m_pSort;
  m_pSort = items;
  m_iSortCapacity = capacity;
}

void cSpriteMgrEx::ReserveQuads(int count) {
  if (count * 2 < m_iQuadCapacity) ++m_iQuadUnderUse;
  if (!((count > m_iQuadCapacity && m_iQuadCapacity < kMaxQuadCapacity) || m_iQuadUnderUse > 101)) return;
  m_iQuadUnderUse = 0;
  m_iQuadCapacity = std::max(1, std::min(count + count / 2, kMaxQuadCapacity));
  delete[] m_pQuads;
  delete[] m_pIndices;
  m_pQuads = new float[size_t(m_iQuadCapacity) * cSprite::kBatchFloats];
  m_pIndices = new uint16_t[size_t(m_iQuadCapacity) * 6];
  for (int i = 0; i < m_iQuadCapacity; ++i) {
    const uint16_t first = uint16_t(i * 4);
    uint16_t* index = m_pIndices + i * 6;
    index[0] = first;
    index[1] = uint16_t(first + 1);
    index[2] = uint16_t(first + 2);
    index[3] = uint16_t(first + 2);
    index[4] = uint16_t(first + 1);
    index[5] = uint16_t(first + 3);
  }
  Renderer* renderer = GetRenderer();
  if (!m_pVertices) renderer->CreateVertices(kSpriteVertexBytes, &m_pVertices);
  renderer->SetIndices(m_pVertices, m_pIndices, uint32_t(m_iQuadCapacity) * 6);
}

// A renderer that hands out its vertex buffer gets the quads written straight into it, which
// spares a copy of every batch; otherwise they go to the quad array.
void cSpriteMgrEx::StartBatchQuads() {
  void* mapped = GetRenderer()->MapVertices(m_pVertices, uint32_t(m_iQuadCapacity) * 4);
  m_pBatchQuads = mapped ? static_cast<float*>(mapped) : m_pQuads;
}

void cSpriteMgrEx::Flush(int quads) {
  Renderer* renderer = GetRenderer();
  m_iQuadsBatched += quads;
  ++m_iBatchesDrawn;
  renderer->BindPipeline(nullptr, m_pBatchShader, &m_batchState, &m_batchLayout, &m_pPipeline);
  renderer->BindShaderConstants(nullptr, m_pBatchShader, nullptr, nullptr, &m_batchImages, &m_pBinding);
  if (m_pBatchQuads == m_pQuads) renderer->SetVertices(m_pVertices, m_pQuads, uint32_t(quads) * 4);
  else renderer->UnmapVertices(m_pVertices, uint32_t(quads) * 4);
  renderer->DrawVertices(nullptr, m_pVertices, quads * 6);
}

void cSpriteMgrEx::DrawInOrder(uint32_t type, void* item, int& quads, const ScreenView& view) {
  if (type != cSpriteMgrEntry::kSprite) {
    if (quads) Flush(quads), quads = 0;
    DrawOther(type, item);
    return;
  }
  cSprite* sprite = static_cast<cSprite*>(item);
  if (!sprite->IsBatchable()) {
    if (quads) Flush(quads), quads = 0;
    sprite->Draw();
    return;
  }
  cImage* image = sprite->GetImage() ? sprite->GetImage()->GetRoot() : nullptr;
  const uint32_t stateKey = StateKey(sprite->GetRenderState().flags);
  if (!quads || sprite->GetShader() != m_pBatchShader || image != m_pBatchImage || quads > kMaxBatchQuads ||
      stateKey != m_iBatchStateKey) {
    if (quads) Flush(quads), quads = 0;
    m_batchImages.SetItem(0, image);
    m_pBatchImage = image;
    m_pBatchShader = sprite->GetShader();
    m_iBatchStateKey = stateKey;
    BuildSpriteVertexLayout(&m_batchLayout, m_pBatchShader);
    m_batchLayout.primitive = kPrimitiveTriangleList;
    m_batchState = sprite->GetRenderState();
    StartBatchQuads();
  }
  sprite->BatchQuad(m_pBatchQuads + size_t(quads) * cSprite::kBatchFloats, view);
  ++quads;
}

bool cSpriteMgrEx::LastFullWalkHolds() const {
  return m_iDeepestListChanges == m_iListChanges && m_iDeepestDepthChanges == cSprite::GetDepthChanges();
}

bool cSpriteMgrEx::InListOrder() const {
  if (!m_bDeepestInOrder || !LastFullWalkHolds()) return false;
  // The quad array already holds any batch of the pass and is not due to shrink, so no sprite
  // count is needed before the walk.
  if ((m_iQuadCapacity < m_iSpriteEntries && m_iQuadCapacity < kMaxQuadCapacity) || m_iQuadUnderUse > 100) return false;
  // The other entries count no depth changes; they lead the list and are few, so look at them.
  int previous = INT_MIN;
  for (const cSpriteMgrEntry* entry = m_pHead; entry; entry = entry->next) {
    const int depth = DepthOf(*entry);
    if (depth < previous) return false;
    if (entry->type == cSpriteMgrEntry::kSprite) return true;
    previous = depth;
  }
  return true;
}

// The list from the tail runs from the deepest entry to the nearest and, among equal depths, from
// the oldest: the order a sort would give, so one walk tests and draws.
void cSpriteMgrEx::DrawListInOrder(int depthLimit, int mode, const ScreenView& view) {
  int count = 0, sprites = 0, quads = 0;
  cSpriteMgrEntry* ahead = EntryAhead(m_pTail, kPrefetchItem, &cSpriteMgrEntry::prev);
  for (cSpriteMgrEntry* entry = m_pTail; entry; entry = entry->prev) {
    if (ahead) {
      PrefetchLines(ahead->item, 2);
      ahead = ahead->prev;
    }
    const int depth = DepthOf(*entry);
    if (mode == 2 && depth <= depthLimit) break;  // the rest are in front of the 3D scene
    if (!Drawn(*entry, depth, depthLimit, mode, view)) continue;
    ++count;
    if (entry->type == cSpriteMgrEntry::kSprite) ++sprites;
    DrawInOrder(entry->type, entry->item, quads, view);
  }
  if (quads) Flush(quads);
  if (!count) return;
  FitSort(count, m_iSortCapacity, 0);
  ReserveQuads(sprites);
  m_iEntriesDrawn += count;
}

void cSpriteMgrEx::DrawAll(int depthLimit, int mode) {
  if (!GetRenderer()) return;
  if (mode != 1) m_iQuadsBatched = m_iBatchesDrawn = m_iEntriesDrawn = 0;

  // One walk over the list tests each entry once and fills the sort array, noting whether the list
  // already runs in draw order for the next pass. Sprites follow every other entry, so a pass
  // behind a depth that no sprite reaches stops at the first sprite.
  const bool skipSprites = mode == 2 && LastFullWalkHolds() && m_iDeepestSprite <= depthLimit;
  const ScreenView view = ScreenViewOf(GetDisplayState());
  if (!skipSprites && InListOrder()) return DrawListInOrder(depthLimit, mode, view);
  const int capacityBefore = m_iSortCapacity;
  int count = 0, sprites = 0, deepest = INT_MIN, previous = INT_MIN;
  bool inOrder = true;
  cSpriteMgrEntry* ahead = EntryAhead(m_pHead, kPrefetchItem, &cSpriteMgrEntry::next);
  for (cSpriteMgrEntry* entry = m_pHead; entry; entry = entry->next) {
    const bool sprite = entry->type == cSpriteMgrEntry::kSprite;
    if (sprite && skipSprites) break;
    if (ahead) {
      PrefetchLines(ahead->item, 1);
      ahead = ahead->next;
    }
    const int depth = DepthOf(*entry);
    if (sprite) deepest = std::max(deepest, depth);
    if (depth < previous) inOrder = false;
    previous = depth;
    if (!Drawn(*entry, depth, depthLimit, mode, view)) continue;
    if (count == m_iSortCapacity) ResizeSort(std::max(16, count * 2), count);
    m_pSort[count++] = {uint32_t(depth) ^ 0x80000000u, entry->type, entry->item};
    if (sprite) ++sprites;
  }
  if (!skipSprites) {
    m_iDeepestSprite = deepest;
    m_bDeepestInOrder = inOrder;
    m_iDeepestListChanges = m_iListChanges;
    m_iDeepestDepthChanges = cSprite::GetDepthChanges();
  }
  if (!count) return;
  FitSort(count, capacityBefore, count);
  ReserveQuads(sprites);
  m_iEntriesDrawn += count;
  SortByKey(m_pSort, uint32_t(count));

  int quads = 0;
  for (int i = count - 1; i >= 0; --i) {
    // The items lie scattered in memory: fetch them ahead of the walk.
    if (i >= kPrefetchItem) PrefetchLines(m_pSort[i - kPrefetchItem].item, 2);
    DrawInOrder(m_pSort[i].type, m_pSort[i].item, quads, view);
  }
  if (quads) Flush(quads);
}

}  // namespace zyr
