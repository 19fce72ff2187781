// cSpriteMgrEx: the single 2D draw list. Sprites, texts, 2D particle emitters, edit boxes and 2D
// skeletons have entries in it; once a frame it updates the sprites, and twice a frame (behind and
// in front of the 3D scene) it sorts the entries of a depth range back to front and draws them,
// putting consecutive sprites with the same shader, root image and render state into one indexed
// draw. A list found in draw order is drawn by one walk without the sort until an entry comes or
// goes or a depth changes. The list owns its entries, never the items. Main thread only.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

#include "core/csparsearray.h"
#include "renderstate.h"
#include "vertexlayout.h"

namespace zyr {

class cEditBox;
class cImage;
class cParticleEmitter;
class cSprite;
class cText;
class Skeleton2D;
class ZYRShader;
struct RendererBinding;
struct RendererPipeline;
struct RendererVertices;
struct ScreenView;

// What the draw list needs of the other drawables; each of those classes brings its own
// definitions (csprite_drawables.cpp holds them until then).
int GetDrawDepth(cParticleEmitter* emitter);
int GetDrawDepth(cText* text);
int GetDrawDepth(cEditBox* editBox);
int GetDrawDepth(Skeleton2D* skeleton);
void DrawEntry(cParticleEmitter* emitter);
void DrawEntry(cText* text);
void DrawEntry(cEditBox* editBox);
void DrawEntry(Skeleton2D* skeleton);

struct cSpriteMgrEntry {
  enum Type : uint32_t { kNone = 0, kSprite = 1, kParticles = 2, kText = 3, kEditBox = 4, kSkeleton = 5 };
  uint32_t type = kNone;
  void* item = nullptr;
  cSpriteMgrEntry* prev = nullptr;
  cSpriteMgrEntry* next = nullptr;

  // Entries are made side by side in blocks, so that a walk over the list reads memory in order.
  static void* operator new(size_t size);
  static void operator delete(void* entry);
};

class cSpriteMgrEx {
 public:
  // A batch starts anew before a quad that would pass this many.
  static constexpr int kMaxBatchQuads = 12000;
  static constexpr int kMaxQuadCapacity = 15000;
  // How many entries ahead the walks fetch their items.
  static constexpr int kPrefetchItem = 8;

  cSpriteMgrEx() = default;
  ~cSpriteMgrEx();
  cSpriteMgrEx(const cSpriteMgrEx&) = delete;
  cSpriteMgrEx& operator=(const cSpriteMgrEx&) = delete;

  void AddSprite(cSprite* sprite);
  void AddParticles(cParticleEmitter* emitter) { AddOther(cSpriteMgrEntry::kParticles, emitter); }
  void AddText(cText* text) { AddOther(cSpriteMgrEntry::kText, text); }
  void AddEditBox(cEditBox* editBox) { AddOther(cSpriteMgrEntry::kEditBox, editBox); }
  void AddSkeleton2D(Skeleton2D* skeleton) { AddOther(cSpriteMgrEntry::kSkeleton, skeleton); }
  // Links the entry; an entry of type 0 is refused and freed.
  void AddEntry(cSpriteMgrEntry* entry);

  void RemoveSprite(cSprite* sprite);
  void RemoveParticles(cParticleEmitter* emitter) { Remove(cSpriteMgrEntry::kParticles, emitter); }
  void RemoveText(cText* text) { Remove(cSpriteMgrEntry::kText, text); }
  void RemoveEditBox(cEditBox* editBox) { Remove(cSpriteMgrEntry::kEditBox, editBox); }
  void RemoveSkeleton2D(Skeleton2D* skeleton) { Remove(cSpriteMgrEntry::kSkeleton, skeleton); }

  void ClearAll();
  void ClearSprites();

  void UpdateAll(float seconds);
  // Mode 0 draws every entry, 1 those with depth <= depthLimit, 2 those with depth > depthLimit.
  void DrawAll(int depthLimit, int mode);
  // The main shape outlines of visible sprites without a body, through the physics debug drawer
  // (cspritemgr_debug.cpp).
  void DrawDebugShapes() const;

  int GetSpriteCount() const { return m_iSpriteCount; }
  int GetQuadCount() const { return m_iQuadsBatched; }
  int GetBatchCount() const { return m_iBatchesDrawn; }
  int GetEntryCount() const { return m_iEntriesDrawn; }
  int GetQuadCapacity() const { return m_iQuadCapacity; }
  int GetSortCapacity() const { return m_iSortCapacity; }
  const cSpriteMgrEntry* GetFirstEntry() const { return m_pHead; }

 private:
  // The 16-byte record of SortByKey. It carries the entry's type and item, so the drawing walk
  // reads no entry.
  struct SortItem {
    uint32_t key;
    uint32_t type;
    void* item;
  };

  void AddOther(uint32_t type, void* item);
  void Remove(uint32_t type, void* item);
  void Unlink(cSpriteMgrEntry* entry);
  void FreeArrays();
  void FitSort(int count, int capacityBefore, int kept);
  void ResizeSort(int capacity, int kept);
  void ReserveQuads(int count);
  // Where the batch now starting writes its quads.
  void StartBatchQuads();
  void Flush(int quads);
  // Adds the entry to the pass: a sprite joins the batch being assembled or starts the next one,
  // anything else is drawn alone between batches.
  void DrawInOrder(uint32_t type, void* item, int& quads, const ScreenView& view);
  // No entry came or went and no sprite changed depth since the last walk that saw every sprite.
  bool LastFullWalkHolds() const;
  // The list still runs in draw order, as the last walk that saw every entry found it.
  bool InListOrder() const;
  void DrawListInOrder(int depthLimit, int mode, const ScreenView& view);

  RendererVertices* m_pVertices = nullptr;
  RendererPipeline* m_pPipeline = nullptr;
  RendererBinding* m_pBinding = nullptr;
  float* m_pQuads = nullptr;
  float* m_pBatchQuads = nullptr;  // the renderer's mapped vertex buffer, or m_pQuads
  uint16_t* m_pIndices = nullptr;
  int m_iQuadCapacity = 0;
  int m_iSortCapacity = 0;
  int m_iQuadUnderUse = 0;
  int m_iSortUnderUse = 0;
  cSpriteMgrEntry* m_pHead = nullptr;
  cSpriteMgrEntry* m_pTail = nullptr;
  SortItem* m_pSort = nullptr;
  int m_iSpriteCount = 0;  // as the last update saw it
  int m_iSpriteEntries = 0;
  int m_iQuadsBatched = 0;
  int m_iBatchesDrawn = 0;
  int m_iEntriesDrawn = 0;
  // The deepest sprite of the last walk that saw every sprite, and whether the depths never fell
  // from head to tail; valid while no entry came or went and no sprite changed depth since.
  uint32_t m_iListChanges = 0;
  int m_iDeepestSprite = INT_MIN;  // an empty list has none
  bool m_bDeepestInOrder = false;
  uint32_t m_iDeepestListChanges = 0;
  uint32_t m_iDeepestDepthChanges = 0;
  // The batch being assembled.
  ZYRShader* m_pBatchShader = nullptr;
  cImage* m_pBatchImage = nullptr;
  uint32_t m_iBatchStateKey = 0;
  ZYRRenderState m_batchState;
  ZYRVertexLayout m_batchLayout;
  cSparseArray<cImage> m_batchImages{1};
};

// Fills the virtual area, inside the borders, with the colour (red, green, blue 0 to 1) through a
// sprite of its own that the draw list's ClearAll deletes.
void FillInsideBorders(const float* colour);

// The engine's draw list.
extern cSpriteMgrEx spriteMgr;
// Entries deeper than this are drawn behind the 3D scene, the others in front of it.
extern int32_t global3DDepth;

}  // namespace zyr
