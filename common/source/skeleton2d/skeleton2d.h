// 2D skeletons: bones that carry sprites in slots, and named key-frame animations over both. A
// loader fills a skeleton once; the skeleton owns its bones, slots, animations, the sprites it
// made for its attachments and their images, and for skeletons from Spriter files the pools of
// sprites its files share out.
#pragma once

#include <cstdint>

#include "core/carray.h"
#include "core/zyrstring.h"
#include "renderstate.h"
#include "vertexlayout.h"
#include "skeleton2d/keyframes2d.h"

namespace zyr {

class cImage;
class cSprite;
class Skeleton2D;
struct Anim2DBone;
struct Anim2DSlot;
struct RendererBinding;
struct RendererPipeline;
struct RendererVertices;

class Bone2D {
 public:
  static constexpr uint32_t kAnimated = 0x1;
  static constexpr uint32_t kInheritRotation = 0x2;
  static constexpr uint32_t kInheritScale = 0x4;
  static constexpr uint32_t kFollowsSkeleton = 0x8;  // a root that takes the skeleton's x, y and angle
  static constexpr uint32_t kScaleAlongSprite = 0x10;
  static constexpr uint32_t kWorldDone = 0x20;  // world transform computed in this pass

  // Search starts per list of a bone set.
  enum List : uint32_t { kRotation = 0, kPosition = 1, kScale = 2, kParent = 3 };

  Bone2D() = default;
  Bone2D(const Bone2D&) = delete;
  Bone2D& operator=(const Bone2D&) = delete;

  // The local pose at time T of the current animation: setup pose plus the sampled offsets
  // (bone2d.cpp).
  void Update(float time);
  // The local pose blended from the previous animation at previousTime to the current one at
  // currentTime, by blend from 0 to 1.
  void UpdateTween(float previousTime, float currentTime, float blend);
  // The world transform, parents first, once per pass (flag kWorldDone); flips mirror roots about
  // their setup position and every matrix. A bone that is its own ancestor is computed as if the
  // link that closes the loop were not there.
  void UpdateWorld(int flipH, int flipV);

  void ResetToSetup() {
    m_fX = m_fSetupX;
    m_fY = m_fSetupY;
    m_fAngle = m_fSetupAngle;
    m_fScaleX = m_fSetupScaleX;
    m_fScaleY = m_fSetupScaleY;
  }

  Skeleton2D* m_pSkeleton = nullptr;
  ZYRString m_sName;
  float m_fLength = 0;
  float m_fSetupX = 0, m_fSetupY = 0, m_fSetupAngle = 0, m_fSetupScaleX = 1, m_fSetupScaleY = 1;
  float m_fX = 0, m_fY = 0, m_fAngle = 0, m_fScaleX = 1, m_fScaleY = 1;
  float m_fWorldX = 0, m_fWorldY = 0, m_fWorldAngle = 0, m_fWorldScaleX = 1, m_fWorldScaleY = 1;
  uint32_t m_iFlags = kAnimated | kInheritRotation | kInheritScale;
  Bone2D* m_pParent = nullptr;
  // Maps (px, py) in the bone's frame to world x + a px + b py, world y + c px + d py.
  float m_fA = 1, m_fB = 0, m_fC = 0, m_fD = 1;
  Anim2DBone* m_pPrevAnim = nullptr;
  Anim2DBone* m_pCurrAnim = nullptr;
  uint32_t m_iPrevFrameIndex[4] = {};
  uint32_t m_iCurrFrameIndex[4] = {};

 private:
  // The world transform from the parent's (none: a root's).
  void ComputeWorld(const Bone2D* parent, int flipH, int flipV);
};

class Slot2D {
 public:
  static constexpr uint32_t kAnimated = 0x1;

  // Search starts per list of a slot set, in its list order.
  enum List : uint32_t { kColor, kAttachment, kBone, kDrawOrder, kRotation, kPosition, kScale, kOffset, kListCount };

  explicit Slot2D(Skeleton2D* skeleton) : m_pSkeleton(skeleton) {}
  Slot2D(const Slot2D&) = delete;
  Slot2D& operator=(const Slot2D&) = delete;

  // The slot's values at time T of the current animation, and its sprite placed (slot2d.cpp).
  void Update(float time);
  // The same, blended from the previous animation at previousTime by blend.
  void UpdateTween(float previousTime, float currentTime, float blend);

  Skeleton2D* m_pSkeleton;
  ZYRString m_sName;
  Bone2D* m_pBone = nullptr;
  uint32_t m_iFlags = kAnimated;
  cSprite* m_pSprite = nullptr;
  uint32_t m_iColor = 0xFFFFFFFF;  // 0xRRGGBBAA
  float m_fX = 0, m_fY = 0, m_fAngle = 0, m_fScaleX = 1, m_fScaleY = 1;
  float m_fOffsetX = 0, m_fOffsetY = 0;  // pivot, as fractions of the sprite's width and height
  cSprite* m_pSetupSprite = nullptr;
  uint32_t m_iSetupColor = 0xFFFFFFFF;
  Bone2D* m_pSetupBone = nullptr;
  int32_t m_iDrawIndex = 0;
  Anim2DSlot* m_pPrevAnim = nullptr;
  Anim2DSlot* m_pCurrAnim = nullptr;
  uint32_t m_iPrevFrameIndex[kListCount] = {};
  uint32_t m_iCurrFrameIndex[kListCount] = {};
};

// One bone's key frames in one animation.
struct Anim2DBone {
  ZYRString m_sName;
  int32_t m_iBoneIndex = -1;  // -1: the bone was not found, and the set moves nothing
  int32_t m_iTimelineID = -1;
  Anim2DKeyFrameList<Anim2DKeyFrameRotation> m_rotations;
  Anim2DKeyFrameList<Anim2DKeyFramePosition> m_positions;
  Anim2DKeyFrameList<Anim2DKeyFrameScale> m_scales;
  Anim2DKeyFrameList<Anim2DKeyFrameBone> m_parents;
};

// One slot's key frames in one animation, in the slot's list order.
struct Anim2DSlot {
  ZYRString m_sName;
  int32_t m_iSlotIndex = -1;
  int32_t m_iTimelineID = -1;
  Anim2DKeyFrameList<Anim2DKeyFrameColor> m_colors;
  Anim2DKeyFrameList<Anim2DKeyFrameSprite> m_attachments;
  Anim2DKeyFrameList<Anim2DKeyFrameBone> m_bones;
  Anim2DKeyFrameList<Anim2DKeyFrameZOrder> m_drawOrders;
  Anim2DKeyFrameList<Anim2DKeyFrameRotation> m_rotations;
  Anim2DKeyFrameList<Anim2DKeyFramePosition> m_positions;
  Anim2DKeyFrameList<Anim2DKeyFrameScale> m_scales;
  Anim2DKeyFrameList<Anim2DKeyFrameOffset> m_offsets;
};

struct Animation2D {
  Animation2D() = default;
  Animation2D(const Animation2D&) = delete;
  Animation2D& operator=(const Animation2D&) = delete;
  ~Animation2D() {
    delete[] m_pBones;
    delete[] m_pSlots;
  }

  // The set of that name, or of that Spriter timeline; the first in array order, or none.
  Anim2DBone* FindBone(const char* name) const;
  Anim2DSlot* FindSlot(const char* name) const;
  Anim2DBone* FindBoneByTimeline(int32_t timelineID) const;
  Anim2DSlot* FindSlotByTimeline(int32_t timelineID) const;

  ZYRString m_sName;
  float m_fDuration = 0;
  uint32_t m_iNumBones = 0;
  Anim2DBone* m_pBones = nullptr;
  uint32_t m_iNumSlots = 0;
  Anim2DSlot* m_pSlots = nullptr;
};

// A Spriter file: its sprite and the clones made when several objects show it at once, each
// entry owned by the object index that uses it (-1 when free).
class Skeleton2DFile {
 public:
  struct Entry {
    cSprite* sprite;
    int32_t owner;
  };

  Skeleton2DFile() : m_pEntries(new Entry[2]), m_iCapacity(2) {}
  ~Skeleton2DFile() { delete[] m_pEntries; }
  Skeleton2DFile(const Skeleton2DFile&) = delete;
  Skeleton2DFile& operator=(const Skeleton2DFile&) = delete;

  // The first entry owned by owner or free, marked as the owner's; with none, a clone of the
  // first sprite appended for the owner (created = 1; the caller lists it in the skeleton).
  cSprite* GetSprite(int32_t owner, int& created);
  void AddSprite(cSprite* sprite, int32_t owner);
  void Release() {
    for (uint32_t i = 0; i < m_iCount; ++i) m_pEntries[i].owner = -1;
  }

  Entry* m_pEntries;
  uint32_t m_iCount = 0;
  uint32_t m_iCapacity;
  float m_fPivotX = 0, m_fPivotY = 0;
};

struct Skeleton2DFolder {
  Skeleton2DFolder() : m_files(2) {}
  ~Skeleton2DFolder() {
    for (uint32_t i = 0; i < m_files.GetCount(); ++i) delete m_files.GetItem(i);
  }
  cArray<Skeleton2DFile> m_files;
};

// A sprite the program fixed to one of the skeleton's bones, in the skeleton's list sorted by
// z-order (equal z-orders in the order fixed).
struct Skeleton2DFixedSprite {
  cSprite* sprite;
  int32_t zOrder;
  Skeleton2DFixedSprite* prev;
  Skeleton2DFixedSprite* next;
};

class Skeleton2D {
 public:
  static constexpr uint32_t kPlaying = 0x1;
  static constexpr uint32_t kLoopForever = 0x2;
  static constexpr uint32_t kFlipH = 0x4;
  static constexpr uint32_t kFlipV = 0x8;
  static constexpr uint32_t kVisible = 0x10;

  enum Format : int32_t { kSpine = 0, kSpriter = 1 };

  Skeleton2D();
  ~Skeleton2D();
  Skeleton2D(const Skeleton2D&) = delete;
  Skeleton2D& operator=(const Skeleton2D&) = delete;

  // Loaders of a fresh skeleton. Failures are reported and end the load, leaving what was built
  // (skeleton2d_spine.cpp, skeleton2d_spriter.cpp). The atlas may be none: sprites without images.
  void LoadFromSpine(const char* file, float scale, cImage* atlas, int loadAnimations);
  void LoadFromSpriter(const char* file, float scale);

  // Look-ups compare names exactly and take the first match in list order.
  Bone2D* GetBone(uint32_t index) const { return index < m_iNumBones ? &m_pBones[index] : nullptr; }
  Bone2D* FindBone(const char* name) const;
  int32_t GetBoneIndex(const char* name) const;
  Slot2D* FindSlot(const char* name) const;
  int32_t GetSlotIndex(const char* name) const;
  cSprite* FindSprite(const char* name) const;
  int32_t GetAnimationIndex(const char* name) const;
  // The animation's duration; 0 for no name, and 0 with a report for an unknown one.
  float GetAnimationDuration(const char* name) const;

  // Frees every Spriter pool entry for the next frame's objects.
  void ReleaseFileSprites();

  // Playback (skeleton2d_playback.cpp).
  void Update(float seconds);
  // Starts the named animation at startTime (limited to its duration); loop 0 or less plays it
  // once, 1 loops for ever, more plays that many passes; tweenTime blends from the pose shown.
  void PlayAnimation(const char* name, float startTime, int loop, float tweenTime);
  // Shows the named animation at the time (not limited), keeping the play and loop settings.
  void SetAnimationFrame(const char* name, float time, float tweenTime);
  void StopAnimation();
  void SetPosition(float x, float y);
  void SetAngle(float degrees);
  // An infinite speed, or none, is ignored: no time could be reached with it.
  void SetSpeed(float speed);
  void SetDepth(int depth) { m_iDepth = depth; }
  void SetFlipH(int on) { SetFlag(kFlipH, on != 0); }
  void SetFlipV(int on) { SetFlag(kFlipV, on != 0); }
  void SetVisible(int on) { SetFlag(kVisible, on != 0); }
  // Drawing (skeleton2d_draw.cpp): the slots' sprites in draw-index order with the fixed sprites
  // between them by z-order; nothing while the skeleton is invisible.
  void Draw();
  void AddFixedSprite(cSprite* sprite, int32_t zOrder);
  void RemoveFixedSprite(cSprite* sprite);
  // Mode not 0 draws the attachment sprites in screen coordinates, 0 in the world view.
  void FixToScreen(int mode);
  // Debugging: every bone as a dark grey triangle from its origin to its tip with a lighter one
  // inside it.
  void DrawBones();
  // Debugging: every bone's name at the middle of the bone, through one text that all skeletons
  // share, made on first use and deleted by DeleteBoneNameText.
  void DrawBoneNames();
  // The engine's clean-up: the shared text holds the renderer's images, so it goes before them.
  static void DeleteBoneNameText();
  const Skeleton2DFixedSprite* GetFirstFixedSprite() const { return m_pFixedSprites; }

  int GetIsAnimating() const { return (m_iFlags & kPlaying) ? 1 : 0; }
  int GetIsTweening() const { return m_fTweenTimeLeft > 0 ? 1 : 0; }
  float GetCurrentTime() const { return m_fCurrentTime; }

  int32_t m_iSourceFormat = kSpine;
  uint32_t m_iNumAnimations = 0;
  Animation2D* m_pAnimations = nullptr;
  uint32_t m_iNumBones = 0;
  Bone2D* m_pBones = nullptr;
  cArray<Slot2D> m_slots;
  cArray<Skeleton2DFolder> m_folders;
  cArray<cSprite> m_sprites;
  // The images of those sprites, each once: a Spriter file's image shows in every sprite of its
  // pool, and in those of other files of the same path.
  cArray<cImage> m_images;
  uint32_t m_iID = 0;
  uint32_t m_iFlags = kVisible;
  float m_fCurrentTime = 0;
  float m_fPreviousTime = 0;
  float m_fTweenTimeLeft = 0;
  float m_fTweenDuration = 0;
  float m_fSpeed = 1;
  int32_t m_iCurrentAnimation = -1;
  uint32_t m_iLoopsDone = 0;
  int32_t m_iLoopCount = 0;
  float m_fX = 0, m_fY = 0;
  float m_fAngle = 0;
  int32_t m_iDepth = 10;

 private:
  Skeleton2DFixedSprite* m_pFixedSprites = nullptr;
  // The bone drawing's renderer objects (made on first use) and its state: the default sprite
  // shader's colour vertices as triangles, culling and depth writes off.
  RendererVertices* m_pBoneVertices = nullptr;
  RendererPipeline* m_pBonePipeline = nullptr;
  RendererBinding* m_pBoneBinding = nullptr;
  ZYRRenderState m_boneRenderState;
  ZYRVertexLayout m_boneLayout;
  float* m_pBoneVertexData = nullptr;
  uint32_t m_iBoneVertexCapacity = 0;  // bones the data has room for
  // The slot shown at each draw index, rebuilt by every Draw; kept to spare the allocation.
  Slot2D** m_pDrawOrder = nullptr;
  uint32_t m_iDrawOrderCapacity = 0;

  void SetFlag(uint32_t flag, bool on) { m_iFlags = on ? m_iFlags | flag : m_iFlags & ~flag; }
  // PlayAnimation and SetAnimationFrame steps shared: the animation's sets become the current
  // ones of its bones and slots, the current ones the previous. -1 (reported) when it is unknown.
  int32_t StartSets(const char* name, const char* failure);
  void AdvanceTime(float seconds);
};

}  // namespace zyr
