// The 2D skeleton commands: skeletons by ID in their registry and in the draw list. A pose or time
// that is no finite number would spoil every bone it reaches: it is refused with a warning.
#include <cmath>

#include "core/apperrors.h"
#include "core/registries.h"
#include "images/cimage.h"
#include "physics2d/finitevalues.h"
#include "skeleton2d/skeleton2d.h"
#include "skeleton2d/skeleton2dregistry.h"
#include "sprites/csprite.h"
#include "sprites/cspritemgr.h"
#include "zyr.h"

namespace zyr {

namespace {

// A later frame time of SetSkeleton2DAnimationFrame is refused as a value that is not finite is.
constexpr float kLatestFrameTime = 1e6f;

// The skeleton of the ID; an unknown ID reports the message with the ID and gives none.
Skeleton2D* FindSkeleton(uint32_t id, const char* message) {
  // A null result has already been reported, so callers only test the pointer and leave. The cast
  // to int matches the %d that the messages of this function use for the ID.
  Skeleton2D* skeleton = skeleton2DRegistry.GetItem(id);
  if (!skeleton) ReportMessage("Error", __FILE__, __LINE__, message, int(id));
  return skeleton;
}

// The skeleton of the ID when the values are all finite; none after the report of an unknown ID or
// the warning naming the action.
Skeleton2D* FindSkeleton(uint32_t id, const char* message, const char* action, std::initializer_list<float> values) {
  // The ID is looked up before the values are tested, and the && skips the test for an unknown
  // skeleton. A call with both a bad ID and a bad value therefore reports the ID alone.
  Skeleton2D* skeleton = FindSkeleton(id, message);
  return skeleton && FiniteValues(values, action, id) ? skeleton : nullptr;
}

// A free ID for a new skeleton, or 0 after the report.
uint32_t IssueID() {
  // The ID given out has no item in the registry yet. The load commands rely on that, as they pass
  // it on to CheckLoad, which refuses an ID already in use.
  const uint32_t id = skeleton2DRegistry.GetFreeID(cIdRegistry<Skeleton2D>::kMaxID);
  if (!id) Error("Failed to create 2D skeleton - No free IDs found");
  return id;
}

// Hands a finished skeleton to its two holders, the draw list and the registry, which keep the
// same pointer. The caller must have made sure that the ID is not 0 and not taken, as nothing is
// tested here. Deleting a skeleton means taking it out of both again.
void RegisterSkeleton(Skeleton2D* skeleton, uint32_t id) {
  skeleton->m_iID = id;
  spriteMgr.AddSkeleton2D(skeleton);
  skeleton2DRegistry.AddItem(skeleton, id);
}

// A bone's field, or 0 for an index past the bones; an unknown skeleton reports.
template <class Read>
float BoneValue(uint32_t id, uint32_t bone, Read read) {
  // The reader runs only when the bone was found, so it may use its reference freely. A result of
  // 0 can be the field's real value as well as a missing bone or skeleton.
  Skeleton2D* skeleton = FindSkeleton(id, "Failed to get bone for skeleton %d - ID does not exist");
  const Bone2D* b = skeleton ? skeleton->GetBone(bone) : nullptr;
  return b ? read(*b) : 0;
}

// A bone to change, or none (an index past the bones changes nothing and reports nothing).
Bone2D* BoneToSet(uint32_t id, uint32_t bone, const char* message) {
  // Only the unknown skeleton uses the message. The pointer returned belongs to the skeleton and
  // must not be kept beyond the call, since deleting the skeleton may end it.
  Skeleton2D* skeleton = FindSkeleton(id, message);
  return skeleton ? skeleton->GetBone(bone) : nullptr;
}

// The same when the values are all finite; otherwise none after the warning naming the action.
Bone2D* BoneToSet(uint32_t id, uint32_t bone, const char* message, const char* action,
                  std::initializer_list<float> values) {
  // The bone is found first, so values meant for a missing bone are dropped without a test or a
  // warning, just as the shorter overload drops an index past the bones.
  Bone2D* b = BoneToSet(id, bone, message);
  return b && FiniteValues(values, action, id) ? b : nullptr;
}

}  // namespace

// GetNext takes no position, so the walk's place is kept by the registry itself. Code reached from
// a skeleton's Update must not start another walk over this registry, or this one would lose its
// place.
void UpdateSkeletons2D(float seconds) {
  for (Skeleton2D* skeleton = skeleton2DRegistry.GetFirst(); skeleton; skeleton = skeleton2DRegistry.GetNext())
    skeleton->Update(seconds);
}

// Empties the draw list and the registry of skeletons. The registry keeps its entries during the
// walk and is cleared once at the end, so that removing items does not disturb GetNext.
void DeleteAllSkeletons2D() {
  for (Skeleton2D* skeleton = skeleton2DRegistry.GetFirst(); skeleton; skeleton = skeleton2DRegistry.GetNext()) {
    // The draw list lets go before the delete, otherwise it would keep a pointer to freed memory.
    spriteMgr.RemoveSkeleton2D(skeleton);
    delete skeleton;
  }
  // Until this call the registry still names the deleted skeletons, so no lookup by ID may come
  // between the loop and here.
  skeleton2DRegistry.ClearAll();
}

// Gives 0 when no ID was free. The skeleton is allocated only after an ID was found, so the
// failure leaves nothing to free.
uint32_t CreateSkeleton2D() {
  const uint32_t id = IssueID();
  if (id) RegisterSkeleton(new Skeleton2D, id);
  return id;
}

void CreateSkeleton2D(uint32_t id) {
  // 0 is refused because it stands for no skeleton elsewhere: IssueID returns it on failure and
  // FixSpriteToSkeleton2D takes it as the request to detach.
  if (!id) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to create 2D skeleton %d, ID must be greater than 0", 0);
    return;
  }
  // A taken ID is refused rather than replaced, so the skeleton already there stays registered and
  // drawn, and sprites fixed to it keep their bones.
  if (skeleton2DRegistry.GetItem(id)) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to create 2D skeleton %u - ID already exists", id);
    return;
  }
  RegisterSkeleton(new Skeleton2D, id);
}

namespace {

// The checks of both load commands, in order: ID 0, ID in use, atlas image; the atlas when all
// pass (none for 0), or false when one reported.
bool CheckLoad(uint32_t id, uint32_t atlasImage, cImage*& atlas) {
  if (!id) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to load 2D skeleton %d, ID must be greater than 0", 0);
    return false;
  }
  if (skeleton2DRegistry.GetItem(id)) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to load 2D skeleton %u - ID already exists", id);
    return false;
  }
  // Atlas ID 0 means that no atlas is wanted, so a null pointer is an error only for a nonzero ID.
  // The output is written only once the two ID checks have passed, which is why callers set it to
  // null first.
  atlas = atlasImage ? imageRegistry.GetItem(atlasImage) : nullptr;
  if (atlasImage && !atlas) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to load 2D skeleton %d - Atlas image %d does not exist",
                  int(id), int(atlasImage));
    return false;
  }
  return true;
}

}  // namespace

uint32_t LoadSkeleton2DFromJSONFile(const char* file, float scale, uint32_t atlasImage, int loadAnimations) {
  // The overload that takes an ID does the work and runs its checks again. The check for a used ID
  // passes, since the ID was free a moment ago.
  const uint32_t id = IssueID();
  if (id) LoadSkeleton2DFromJSONFile(id, file, scale, atlasImage, loadAnimations);
  return id;
}

void LoadSkeleton2DFromJSONFile(uint32_t id, const char* file, float scale, uint32_t atlasImage, int loadAnimations) {
  cImage* atlas = nullptr;
  if (!CheckLoad(id, atlasImage, atlas)) return;
  // The skeleton is filled while nothing else knows it and is registered afterwards, so the draw
  // list and the registry never hold one that is half loaded. The result of the load is not
  // examined here: the skeleton is registered either way.
  Skeleton2D* skeleton = new Skeleton2D;
  skeleton->LoadFromSpine(file, scale, atlas, loadAnimations);
  RegisterSkeleton(skeleton, id);
}

uint32_t LoadSkeleton2DFromSpriterFile(const char* file, float scale, uint32_t atlasImage) {
  const uint32_t id = IssueID();
  if (id) LoadSkeleton2DFromSpriterFile(id, file, scale, atlasImage);
  return id;
}

void LoadSkeleton2DFromSpriterFile(uint32_t id, const char* file, float scale, uint32_t atlasImage) {
  cImage* atlas = nullptr;
  if (!CheckLoad(id, atlasImage, atlas)) return;
  Skeleton2D* skeleton = new Skeleton2D;
  skeleton->LoadFromSpriter(file, scale);
  RegisterSkeleton(skeleton, id);
}

// Deleting an unknown ID is silent, unlike the setters and getters, so a script may delete the
// same ID twice. RemoveItem returns the pointer it takes out, which is then the last one needed
// for the draw list and the delete.
void DeleteSkeleton2D(uint32_t id) {
  Skeleton2D* skeleton = skeleton2DRegistry.RemoveItem(id);
  if (!skeleton) return;
  spriteMgr.RemoveSkeleton2D(skeleton);
  delete skeleton;
}

void FixSkeleton2DToScreen(uint32_t id, int mode) {
  if (Skeleton2D* skeleton = FindSkeleton(id, "Failed to fix skeleton %d to screen - ID does not exist"))
    skeleton->FixToScreen(mode);
}

// Moves a sprite between two owners of its drawing: the sprite manager's draw list, or a skeleton
// that draws it at a bone. Every check comes before the first change, so a call that reports an
// error leaves the sprite where it was.
void FixSpriteToSkeleton2D(uint32_t spriteID, uint32_t skeletonID, uint32_t bone, int zOrder) {
  cSprite* sprite = spriteRegistry.GetItem(spriteID);
  if (!sprite) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to attach sprite to skeleton - Sprite ID %d does not exist",
                  int(spriteID));
    return;
  }
  // Skeleton ID 0 detaches the sprite: it goes back to the draw list and loses its skeleton and
  // bone. The bone and zOrder arguments are ignored in this case.
  if (!skeletonID) {
    if (!sprite->GetManaged()) spriteMgr.AddSprite(sprite);  // never twice in the draw list
    sprite->FixToSkeleton2D(nullptr, nullptr, 0);
    return;
  }
  Skeleton2D* skeleton =
      FindSkeleton(skeletonID, "Failed to attach sprite to skeleton %d - Skeleton ID does not exist");
  if (!skeleton) return;
  Bone2D* b = skeleton->GetBone(bone);
  if (!b) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to attach sprite to skeleton %d - Bone %d does not exist",
                  int(skeletonID), int(bone));
    return;
  }
  // The sprite leaves the draw list before it is fixed, otherwise it would be drawn both on its
  // own and with the skeleton.
  spriteMgr.RemoveSprite(sprite);
  sprite->FixToSkeleton2D(skeleton, b, zOrder);
}

void PlaySkeleton2DAnimation(uint32_t id, const char* name, float startTime, int loop, float tweenTime) {
  if (Skeleton2D* skeleton = FindSkeleton(id, "Failed to play animation for skeleton %d - ID does not exist"))
    skeleton->PlayAnimation(name, startTime, loop, tweenTime);
}

void SetSkeleton2DAnimationFrame(uint32_t id, const char* name, float time, float tweenTime) {
  // Turning a late time into infinity lets the one finite check refuse both cases. With the limit
  // at 1000000, a time of 2000000 becomes infinite and is refused, while 12.5 stays as it is. NaN
  // fails the comparison, passes through unchanged and is refused by the check too.
  const float frameTime = time > kLatestFrameTime ? INFINITY : time;
  if (Skeleton2D* skeleton = FindSkeleton(id, "Failed to set animation frame for skeleton %d - ID does not exist",
                                          "set animation frame for skeleton ", {frameTime}))
    skeleton->SetAnimationFrame(name, time, tweenTime);
}

void SetSkeleton2DAnimationSpeed(uint32_t id, float speed) {
  if (Skeleton2D* skeleton = FindSkeleton(id, "Failed to set animation speed for skeleton %d - ID does not exist",
                                          "set animation speed for skeleton ", {speed}))
    skeleton->SetSpeed(speed);
}

void StopSkeleton2DAnimation(uint32_t id) {
  if (Skeleton2D* skeleton = FindSkeleton(id, "Failed to stop animation for skeleton %d - ID does not exist"))
    skeleton->StopAnimation();
}

void SetSkeleton2DPosition(uint32_t id, float x, float y) {
  if (Skeleton2D* skeleton = FindSkeleton(id, "Failed to set position for skeleton %d - ID does not exist",
                                          "set position for skeleton ", {x, y}))
    skeleton->SetPosition(x, y);
}

void SetSkeleton2DRotation(uint32_t id, float angle) {
  if (Skeleton2D* skeleton = FindSkeleton(id, "Failed to set rotation for skeleton %d - ID does not exist",
                                          "set rotation for skeleton ", {angle}))
    skeleton->SetAngle(angle);
}

// The depth is limited while still unsigned, then converted. 25000 becomes 10000, and 4294967295
// does too, where converting first would have made it -1 and let it slip under the limit.
void SetSkeleton2DDepth(uint32_t id, uint32_t depth) {
  if (Skeleton2D* skeleton = FindSkeleton(id, "Failed to set depth for skeleton %d - ID does not exist"))
    skeleton->SetDepth(depth > 10000 ? 10000 : int(depth));
}

void SetSkeleton2DFlip(uint32_t id, int flipH, int flipV) {
  if (Skeleton2D* skeleton = FindSkeleton(id, "Failed to set flip mode for skeleton %d - ID does not exist")) {
    skeleton->SetFlipH(flipH);
    skeleton->SetFlipV(flipV);
  }
}

void SetSkeleton2DVisible(uint32_t id, int visible) {
  if (Skeleton2D* skeleton = FindSkeleton(id, "Failed to set skeleton %d visibility - ID does not exist"))
    skeleton->SetVisible(visible);
}

void SetSkeleton2DBoneAngle(uint32_t id, uint32_t bone, float angle) {
  if (Bone2D* b = BoneToSet(id, bone, "Failed to set bone angle for skeleton %d - ID does not exist",
                            "set bone angle for skeleton ", {angle}))
    b->m_fSetupAngle = angle;
}

// Switches the bone's kAnimated bit, on for any nonzero mode and off for 0. The other flags of the
// bone are kept, so the bits must be combined and not assigned.
void SetSkeleton2DBoneMode(uint32_t id, uint32_t bone, int mode) {
  if (Bone2D* b = BoneToSet(id, bone, "Failed to get bone for skeleton %d - ID does not exist"))
    b->m_iFlags = mode ? b->m_iFlags | Bone2D::kAnimated : b->m_iFlags & ~Bone2D::kAnimated;
}

void SetSkeleton2DBonePosition(uint32_t id, uint32_t bone, float x, float y) {
  if (Bone2D* b = BoneToSet(id, bone, "Failed to set bone position for skeleton %d - ID does not exist",
                            "set bone position for skeleton ", {x, y})) {
    // Both coordinates were checked together, so a call with one bad value changes neither. These
    // are the setup values that GetSkeleton2DBoneX and GetSkeleton2DBoneY read back, not the world
    // position.
    b->m_fSetupX = x;
    b->m_fSetupY = y;
  }
}

void SetSkeleton2DBoneScale(uint32_t id, uint32_t bone, float scaleX, float scaleY) {
  if (Bone2D* b = BoneToSet(id, bone, "Failed to set bone scale for skeleton %d - ID does not exist",
                            "set bone scale for skeleton ", {scaleX, scaleY})) {
    b->m_fSetupScaleX = scaleX;
    b->m_fSetupScaleY = scaleY;
  }
}

// The one query that reports nothing for an unknown ID, so scripts can test an ID before they use
// it.
int GetSkeleton2DExists(uint32_t id) { return skeleton2DRegistry.GetItem(id) ? 1 : 0; }

float GetSkeleton2DX(uint32_t id) {
  const Skeleton2D* skeleton = FindSkeleton(id, "Failed to get X position for skeleton %d - ID does not exist");
  return skeleton ? skeleton->m_fX : 0;
}

float GetSkeleton2DY(uint32_t id) {
  const Skeleton2D* skeleton = FindSkeleton(id, "Failed to get Y position for skeleton %d - ID does not exist");
  return skeleton ? skeleton->m_fY : 0;
}

float GetSkeleton2DAngle(uint32_t id) {
  const Skeleton2D* skeleton = FindSkeleton(id, "Failed to get angle for skeleton %d - ID does not exist");
  return skeleton ? skeleton->m_fAngle : 0;
}

int GetSkeleton2DDepth(uint32_t id) {
  const Skeleton2D* skeleton = FindSkeleton(id, "Failed to get depth for skeleton %d - ID does not exist");
  return skeleton ? skeleton->m_iDepth : 0;
}

float GetSkeleton2DCurrentTime(uint32_t id) {
  const Skeleton2D* skeleton = FindSkeleton(id, "Failed to get current time for skeleton %d - ID does not exist");
  return skeleton ? skeleton->GetCurrentTime() : 0;
}

int GetSkeleton2DIsAnimating(uint32_t id) {
  const Skeleton2D* skeleton = FindSkeleton(id, "Failed to get is animating for skeleton %d - ID does not exist");
  return skeleton ? skeleton->GetIsAnimating() : 0;
}

int GetSkeleton2DIsTweening(uint32_t id) {
  const Skeleton2D* skeleton = FindSkeleton(id, "Failed to get is tweening for skeleton %d - ID does not exist");
  return skeleton ? skeleton->GetIsTweening() : 0;
}

float GetSkeleton2DAnimationTime(uint32_t id, const char* name) {
  const Skeleton2D* skeleton = FindSkeleton(id, "Failed to get animation time for skeleton %d - ID does not exist");
  return skeleton ? skeleton->GetAnimationDuration(name) : 0;
}

int GetSkeleton2DBone(uint32_t id, const char* name) {
  const Skeleton2D* skeleton = FindSkeleton(id, "Failed to get bone for skeleton %d - ID does not exist");
  // An unknown skeleton gives -1 and not 0, so the result cannot be taken for the index of a bone.
  return skeleton ? skeleton->GetBoneIndex(name) : -1;
}

float GetSkeleton2DBoneX(uint32_t id, uint32_t bone) {
  return BoneValue(id, bone, [](const Bone2D& b) { return b.m_fSetupX; });
}

float GetSkeleton2DBoneY(uint32_t id, uint32_t bone) {
  return BoneValue(id, bone, [](const Bone2D& b) { return b.m_fSetupY; });
}

float GetSkeleton2DBoneAngle(uint32_t id, uint32_t bone) {
  return BoneValue(id, bone, [](const Bone2D& b) { return b.m_fSetupAngle; });
}

// Reads the world value that the skeleton's update works out, whereas GetSkeleton2DBoneX gives the
// setup value. A new setup position does not show here until the bone has been updated.
float GetSkeleton2DBoneCurrentX(uint32_t id, uint32_t bone) {
  return BoneValue(id, bone, [](const Bone2D& b) { return b.m_fWorldX; });
}

float GetSkeleton2DBoneCurrentY(uint32_t id, uint32_t bone) {
  return BoneValue(id, bone, [](const Bone2D& b) { return b.m_fWorldY; });
}

float GetSkeleton2DBoneCurrentAngle(uint32_t id, uint32_t bone) {
  return BoneValue(id, bone, [](const Bone2D& b) { return b.m_fWorldAngle; });
}

int GetSkeleton2DBoneParent(uint32_t id, uint32_t bone) {
  const Skeleton2D* skeleton = FindSkeleton(id, "Failed to get bone for skeleton %d - ID does not exist");
  const Bone2D* b = skeleton ? skeleton->GetBone(bone) : nullptr;
  // -1 covers three cases: an unknown skeleton, an index past the bones, and a bone without a
  // parent. Only the first is reported.
  if (!b || !b->m_pParent) return -1;
  // Bones hold a pointer to their parent and no index, so the index is searched by the parent's
  // name. It is the one GetSkeleton2DBone would give for that name.
  return skeleton->GetBoneIndex(b->m_pParent->m_sName.GetStr());
}

}  // namespace zyr
