// cSprite: construction, cloning and destruction, the images it shows and tracks, its shader,
// the per-frame update and the user values.
#include "sprites/csprite.h"

#include <algorithm>
#include <type_traits>

#include "text/cfont.h"
#include "images/cimage.h"
#include "tweens/tweeninstance.h"
#include "core/registries.h"
#include "skeleton2d/skeleton2d.h"
#include "renderer.h"
#include "shaderconstants.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

// Ends of the linked list through every living sprite. Both Init and the copy constructor append
// to it and the destructor unlinks, so a new constructor must do one or the other.
cSprite* cSprite::s_pFirst = nullptr;
cSprite* cSprite::s_pLast = nullptr;
uint32_t cSprite::s_iSerialCounter = 0;
uint32_t cSprite::s_iDepthChanges = 0;
// The number of sprites with kSpriteMayUpdate set. Code that changes the flag must change the
// count too, as the copy constructor and the destructor do, or the two drift apart.
uint32_t cSprite::s_iMayUpdate = 0;
bool cSprite::s_bCloneWarned = false;

uint32_t SpriteSerial(const cSprite* sprite) { return sprite->GetSerial(); }
void ImageDeletedForSprite(cSprite* sprite, cImage* image) { sprite->ImageDeleted(image); }

void cSprite::Init() {
  m_iSerial = ++s_iSerialCounter;
  m_pPrev = s_pLast;
  if (s_pLast) s_pLast->m_pNext = this;
  else s_pFirst = this;
  s_pLast = this;
  m_renderState.flags &= ~(kRenderDepthTest | kRenderBlend | kRenderCullMask);
  m_pShader = ZYRShader::g_pDefaultColor;
}

cSprite::cSprite() {
  Init();
  SetSize(-1, -1, true);
  SetPosition(0, 0);
}

cSprite::cSprite(cImage* image) {
  Init();
  SetImage(image, false);
  SetSize(-1, -1, true);
  SetPosition(0, 0);
}

cSprite::cSprite(const char* file) {
  Init();
  // The own image is stored before it is shown, because ShowImage compares the two to decide
  // whether the sprite's image counts as shared.
  m_pOwnImage = new cImage(file);
  ShowImage(m_pOwnImage);
  SetSize(-1, -1, true);
  SetPosition(0, 0);
}

// Copies plain values first and then, in the body, gives the clone its own version of whatever the
// destructor frees. The pipeline, the binding and the vertices are not taken over, since two
// sprites would then release the same ones. The skeleton link and the user values are not carried
// over either.
cSprite::cSprite(const cSprite& other)
    : m_iFlags(other.m_iFlags | kSpriteColourChanged),
      m_iDepth(other.m_iDepth),
      m_fX(other.m_fX),
      m_fY(other.m_fY),
      m_fVisualRadius(other.m_fVisualRadius),
      m_fOffsetX(other.m_fOffsetX),
      m_fOffsetY(other.m_fOffsetY),
      m_fWidth(other.m_fWidth),
      m_fHeight(other.m_fHeight),
      m_fZ(other.m_fZ),
      m_fAngle(other.m_fAngle),
      m_pImage(other.m_pImage),
      m_pShader(other.m_pShader),
      m_fRed(other.m_fRed),
      m_fGreen(other.m_fGreen),
      m_fBlue(other.m_fBlue),
      m_fAlpha(other.m_fAlpha),
      m_renderState(other.m_renderState),
      m_iCurrentFrame(other.m_iCurrentFrame),
      m_fUVBorder(other.m_fUVBorder),
      m_fUVOffsetU(other.m_fUVOffsetU),
      m_fUVOffsetV(other.m_fUVOffsetV),
      m_fUVScaleU(other.m_fUVScaleU),
      m_fUVScaleV(other.m_fUVScaleV),
      m_bCustomUV(other.m_bCustomUV),
      m_iID(other.m_iID),
      m_fOrigWidth(other.m_fOrigWidth),
      m_fOrigHeight(other.m_fOrigHeight),
      m_iImageID(other.m_iImageID),
      m_pFontImage(other.m_pFontImage),
      m_fScissorX1(other.m_fScissorX1),
      m_fScissorY1(other.m_fScissorY1),
      m_fScissorX2(other.m_fScissorX2),
      m_fScissorY2(other.m_fScissorY2),
      m_bManaged(other.m_bManaged),
      m_iFrameWidth(other.m_iFrameWidth),
      m_iFrameHeight(other.m_iFrameHeight),
      m_iFirstFrame(other.m_iFirstFrame),
      m_iLastFrame(other.m_iLastFrame),
      m_fFrameTime(other.m_fFrameTime),
      m_fFramePeriod(other.m_fFramePeriod),
      m_iCustomBlend(other.m_iCustomBlend),
      m_iTransparency(other.m_iTransparency),
      m_sName(other.m_sName) {
  // The flag came along with the copied flags, so the clone has to be counted here. The destructor
  // will subtract it again.
  if (m_iFlags & kSpriteMayUpdate) ++s_iMayUpdate;
  m_iSerial = ++s_iSerialCounter;
  m_pPrev = s_pLast;
  if (s_pLast) s_pLast->m_pNext = this;
  else s_pFirst = this;
  s_pLast = this;
  m_layout.Copy(other.m_layout);
  std::copy(other.m_fCornerUV, other.m_fCornerUV + 8, m_fCornerUV);
  for (int32_t stage = 0; stage <= other.m_images.GetHighestUsed(); ++stage)
    m_images.SetItem(uint32_t(stage), other.m_images.GetItem(uint32_t(stage)));
  // The constants are cloned and not shared, because each sprite deletes its own pair in
  // SetSpriteConstants.
  if (other.m_pSpritePos) SetSpriteConstants(other.m_pSpritePos->Clone(), other.m_pSpriteSize->Clone());
  if (other.m_iFrameCount) {
    GrowFrames(other.m_iFrameCount);
    std::copy(other.m_pFrames, other.m_pFrames + other.m_iFrameCount, m_pFrames);
    m_iFrameCount = other.m_iFrameCount;
  }

  if (other.m_pOwnImage) {
    if (!s_bCloneWarned) {
      s_bCloneWarned = true;
      Warning("Warning, cloning a sprite created with LoadSprite will load the image multiple times, use LoadImage "
              "and CreateSprite instead for better performance");
    }
    const ZYRString& file = other.m_pOwnImage->GetName();
    // The clone loads the file again to own a separate image, as the original deletes its own. An
    // image without a file name cannot be loaded again and leaves the clone with none.
    m_pOwnImage = file.GetNumBytes() ? new cImage(file) : nullptr;
    // The copied pointers still name the original's own image. They are turned to the clone's here
    // and in the frame loop below, otherwise they would dangle once the original is gone.
    if (m_pImage == other.m_pOwnImage) {
      m_pImage = m_pOwnImage;
      m_images.SetItem(0, m_pImage);
    }
    for (int i = 0; i < m_iFrameCount; ++i)
      if (m_pFrames[i].image == other.m_pOwnImage) m_pFrames[i].image = m_pOwnImage;
  }
  // The tracking flag was copied, but the images do not know the clone yet. It registers with each
  // of them, skipping frames that show the current image, which was dealt with just before.
  if (m_iFlags & kSpriteTrackImages) {
    if (m_iFlags & kSpriteSharedImage) TrackImage(m_pImage);
    for (int32_t stage = 1; stage <= m_images.GetHighestUsed(); ++stage) TrackImage(m_images.GetItem(uint32_t(stage)));
    for (int i = 0; i < m_iFrameCount; ++i)
      if (m_pFrames[i].image != m_pImage) TrackImage(m_pFrames[i].image);
  }
  if (m_pFontImage) m_pFontImage->AddUse();
  CloneShapesFrom(other);
}

// Takes the sprite out of everything that points to it and frees what it owns. The steps for
// images depend on their order: the own image goes first, which empties the frames naming it, and
// the frames are untracked before their array is freed.
cSprite::~cSprite() {
  if (m_iFlags & kSpriteMayUpdate) --s_iMayUpdate;
  // The renderer may already be gone when the sprite is deleted, and its objects are then left
  // alone.
  if (Renderer* renderer = GetRenderer()) {
    if (m_pPipeline) renderer->DeletePipeline(m_pPipeline);
    if (m_pBinding) renderer->DeleteShaderConstants(m_pBinding);
  }
  delete[] m_pVertices;
  SetSpriteConstants(nullptr, nullptr);
  // The skeleton holds a pointer to each sprite fixed to it, so it has to forget this one now.
  if (m_pSkeleton) m_pSkeleton->RemoveFixedSprite(this);
  TweenInstance::DeleteTarget(this);
  if (m_pPrev) m_pPrev->m_pNext = m_pNext;
  else s_pFirst = m_pNext;
  if (m_pNext) m_pNext->m_pPrev = m_pPrev;
  else s_pLast = m_pPrev;

  if (m_iFlags & kSpriteSharedImage) UntrackImage(m_pImage);
  DeleteOwnImage();
  for (int32_t stage = 1; stage <= m_images.GetHighestUsed(); ++stage) UntrackImage(m_images.GetItem(uint32_t(stage)));
  for (int i = 0; i < m_iFrameCount; ++i)
    if (m_pFrames[i].image != m_pImage) UntrackImage(m_pFrames[i].image);
  if (m_pFontImage) m_pFontImage->Release();
  delete[] m_pFrames;
  ReleasePhysics();
  DeleteShapes();
  delete[] m_pUserInts;
  delete[] m_pUserFloats;
  delete[] m_pUserStrings;
}

// Does nothing for a null image or a sprite that does not track, so callers need not test either.
// As the flag is read here, it must be set before images are added and cleared after they are
// removed.
void cSprite::TrackImage(cImage* image) {
  if (image && (m_iFlags & kSpriteTrackImages)) image->AddSprite(this);
}

void cSprite::UntrackImage(cImage* image) {
  if (image && (m_iFlags & kSpriteTrackImages)) image->RemoveSprite(this);
}

// Looks at the shown image, the additional stages and the frames. Null matches a sprite that shows
// no image, so the callers here test for null first.
bool cSprite::UsesImage(const cImage* image) const {
  if (image == m_pImage) return true;
  for (int32_t stage = 1; stage <= m_images.GetHighestUsed(); ++stage)
    if (m_images.GetItem(uint32_t(stage)) == image) return true;
  for (int i = 0; i < m_iFrameCount; ++i)
    if (m_pFrames[i].image == image) return true;
  return false;
}

// To be called after the old reference was replaced. Called earlier, it would still find the image
// in use and leave the sprite registered with it.
void cSprite::ReleaseImageIfUnused(cImage* image) {
  if (image && !UsesImage(image)) UntrackImage(image);
}

// The image loaded from a file belongs to the sprite, which may have cut frames from it: it lives
// while it is shown or a frame names it, and frames still naming it when it goes show no image.
void cSprite::DeleteOwnImage() {
  cImage* image = m_pOwnImage;
  if (!image) return;
  // The member is cleared before the delete, so that a call back into the sprite during it finds
  // no own image to delete a second time.
  m_pOwnImage = nullptr;
  for (int i = 0; i < m_iFrameCount; ++i)
    if (m_pFrames[i].image == image) m_pFrames[i].image = nullptr;
  // An image already on its way out may be what led here, and deleting it again would free it
  // twice.
  if (!image->IsBeingDeleted()) delete image;
}

void cSprite::DeleteOwnImageIfUnused() {
  if (m_pOwnImage && !UsesImage(m_pOwnImage)) DeleteOwnImage();
}

// An image cut from a parent gets a border of at least 0.5: 0.2 is raised to 0.5 and 2 stays. An
// image without a parent, or no image, gets 0.
void cSprite::ApplyUVBorderRule() {
  if (!m_pImage || !m_pImage->GetParent()) m_fUVBorder = 0;
  else if (m_fUVBorder < 0.5f) m_fUVBorder = 0.5f;
  UVChanged();
}

// Shows the image as stage 0 without touching the frames or any user set.
void cSprite::ShowImage(cImage* image) {
  m_pImage = image;
  m_iImageID = image ? image->GetID() : 0;
  // No image counts as shared too. Only the sprite's own image clears the flag, which keeps it out
  // of the tracking that shared images need.
  SetFlag(kSpriteSharedImage, !image || image != m_pOwnImage);
  m_images.SetItem(0, image);
  // Has to follow the change of m_pImage and of stage 0, as the own image is kept while either it
  // or a frame still names it.
  DeleteOwnImageIfUnused();
  UpdateAutoTransparency();
  ApplyUVBorderRule();
  // A default shader is chosen anew because it depends on whether there is an image. A shader set
  // by the user stays.
  if (!(m_iFlags & kSpriteShaderSet)) SetShader(nullptr);
}

void cSprite::SetImage(cImage* image, bool updateShape) {
  // The frames go first, otherwise one of them could still name the previous image and keep it
  // tracked after the change.
  ClearAnimationFrames();
  cImage* previous = (m_iFlags & kSpriteSharedImage) ? m_pImage : nullptr;
  TrackImage(image);
  ShowImage(image);
  // The new image was tracked above, so setting the same image again must not release it.
  if (previous != image) ReleaseImageIfUnused(previous);
  if (updateShape) ShapesFollowImage();
}

// Leaves the tracking alone: an animation's images are tracked through the frames that name them,
// not through the one shown at the moment.
void cSprite::SetImageForFrame(cImage* image, bool updateShape) {
  ShowImage(image);
  if (updateShape) ShapesFollowImage();
}

void cSprite::SetImageFromFile(const char* file, bool updateShape) {
  // Read before ShowImage changes the flag. An own image gives null here, since DeleteOwnImage
  // below ends it and there would be nothing left to untrack.
  cImage* previous = (m_iFlags & kSpriteSharedImage) ? m_pImage : nullptr;
  DeleteOwnImage();
  m_pOwnImage = new cImage(file);
  ShowImage(m_pOwnImage);
  ReleaseImageIfUnused(previous);
  if (updateShape) ShapesFollowImage();
}

void cSprite::SetAdditionalImage(cImage* image, int stage) {
  // Stage 0 is the main image and belongs to ShowImage, so only 1 to kMaxImageStage are accepted.
  // Others are ignored without a report.
  if (stage < 1 || stage > int(kMaxImageStage)) return;
  TrackImage(image);
  cImage* previous = m_images.GetItem(uint32_t(stage));
  m_images.SetItem(uint32_t(stage), image);
  ImageStagesChanged();
  ReleaseImageIfUnused(previous);
}

void cSprite::SetImageTracking(int on) {
  const bool tracking = (m_iFlags & kSpriteTrackImages) != 0;
  if (on > 0 && !tracking) {
    // The flag is set before the images are added, as TrackImage ignores a sprite without it. For
    // the same reason it is cleared only after the images are untracked, at the end.
    m_iFlags |= kSpriteTrackImages;
    for (int i = 0; i < m_iFrameCount; ++i) TrackImage(m_pFrames[i].image);
    if (m_iFlags & kSpriteSharedImage) TrackImage(m_pImage);
  } else if (on <= 0 && tracking) {
    for (int i = 0; i < m_iFrameCount; ++i) UntrackImage(m_pFrames[i].image);
    UntrackImage(m_pImage);
  }
  SetFlag(kSpriteTrackImages, on > 0);
}

void cSprite::ImageDeleted(cImage* image) {
  // The image is already being deleted, so the pointer is only dropped. Cleared first, it also
  // keeps ShowImage below from trying to delete the image itself.
  if (image == m_pOwnImage) m_pOwnImage = nullptr;
  if (image == m_pImage) SetImageForFrame(nullptr);
  for (int i = 0; i < m_iFrameCount; ++i)
    if (m_pFrames[i].image == image) m_pFrames[i].image = nullptr;
  for (int32_t stage = 1; stage <= m_images.GetHighestUsed(); ++stage)
    if (m_images.GetItem(uint32_t(stage)) == image) m_images.SetItem(uint32_t(stage), nullptr);
  ImageStagesChanged();
}

void cSprite::RemoveImageFromAll(cImage* image) {
  for (cSprite* sprite = s_pFirst; sprite; sprite = sprite->m_pNext) {
    if (sprite->m_pImage != image) continue;
    sprite->ShowImage(nullptr);
  }
}

// Looks the image up again by the ID that ShowImage recorded. If another image now has the ID it
// is shown, and if none has, the sprite shows nothing. ID 0 keeps the current image.
void cSprite::RefreshImageFromID() {
  if (!m_iImageID) return;
  cImage* image = imageRegistry.GetItem(m_iImageID);
  if (image != m_pImage) SetImageForFrame(image);
}

// Null returns the sprite to the default shader for its state, textured or plain colour, and
// clears kSpriteShaderSet so that ShowImage may choose again when the image changes. A given
// shader sets the flag and stays through such changes.
void cSprite::SetShader(ZYRShader* shader) {
  if (shader && shader == m_pShader) return;
  if (shader) {
    m_iFlags |= kSpriteShaderSet;
  } else {
    m_iFlags &= ~kSpriteShaderSet;
    shader = m_pImage ? ZYRShader::g_pDefaultTexColor : ZYRShader::g_pDefaultColor;
  }
  m_iFlags |= kSpriteRebuildLayout;
  m_pShader = shader;
  // The position and size constants exist only while the shader asks for them. Going from one such
  // shader to another keeps the present pair.
  if (!shader || !(shader->m_iFlags & ZYRShader::kSpriteUniforms)) return SetSpriteConstants(nullptr, nullptr);
  if (m_pSpritePos) return;
  ZYRShaderConstantValue* position = new ZYRShaderConstantValue;
  position->SetKeyUniform(kUniformSpritePos);
  ZYRShaderConstantValue* size = new ZYRShaderConstantValue;
  size->SetKeyUniform(kUniformSpriteSize);
  SetSpriteConstants(position, size);
}

// Replaces the two sprite constants (both or neither) and the list a lone draw binds.
void cSprite::SetSpriteConstants(ZYRShaderConstantValue* position, ZYRShaderConstantValue* size) {
  delete m_pSpritePos;
  delete m_pSpriteSize;
  delete m_pSpriteConstants;
  m_pSpritePos = position;
  m_pSpriteSize = size;
  m_pSpriteConstants = nullptr;
  if (!position) return;
  m_pSpriteConstants = new cArray<ZYRShaderConstantValue>(2);
  m_pSpriteConstants->Add(position);
  m_pSpriteConstants->Add(size);
}

// A batch shares one set of state among its sprites. Additional images, a scissor or constants of
// the sprite's own need a draw of their own.
bool cSprite::IsBatchable() const {
  return !HasAdditionalImages() && !(m_iFlags & kSpriteScissor) &&
         !(m_pShader && (m_pShader->m_iFlags & ZYRShader::kSpriteUniforms));
}

// Grows an array of user values so that index fits: to one and a half times its count, at least
// 4 and at least index + 1, at most 128. Null with the error when index is beyond the limit.
template <class T>
T* cSprite::GrowUserArray(T*& values, uint32_t& count, uint32_t index) {
  if (index < count) return values;
  // With a count of 10, index 10 gives 15 and index 40 gives 41. With a count of 100, index 120
  // asks for 150 and is cut to 128.
  uint32_t grown = std::max({count + count / 2, 4u, index + 1});
  grown = std::min(grown, kMaxUserValues);
  // The parentheses zero the new numbers, so slots between the old count and the index read as 0.
  T* larger = new T[grown]();
  for (uint32_t i = 0; i < count; ++i) {
    if constexpr (std::is_same_v<T, ZYRString>) larger[i].SetStr(values[i]);
    else larger[i] = values[i];
  }
  delete[] values;
  values = larger;
  count = grown;
  return values;
}

void cSprite::SetUserInt(uint32_t index, int value) {
  // Tested before growing, because the array stops at the limit and a larger index would be
  // written past its end.
  if (index >= kMaxUserValues) return Error("Cannot store more than 128 integers in a sprite");
  GrowUserArray(m_pUserInts, m_iUserIntCount, index)[index] = value;
}

void cSprite::SetUserFloat(uint32_t index, float value) {
  if (index >= kMaxUserValues) return Error("Cannot store more than 128 floats in a sprite");
  GrowUserArray(m_pUserFloats, m_iUserFloatCount, index)[index] = value;
}

void cSprite::SetUserString(uint32_t index, const char* value) {
  if (index >= kMaxUserValues) return Error("Cannot store more than 128 strings in a sprite");
  GrowUserArray(m_pUserStrings, m_iUserStringCount, index)[index].SetStr(value);
}

// Reading never grows the array: an index not stored yet gives 0, or an empty string for the
// strings, without an error.
int cSprite::GetUserInt(uint32_t index) const { return index < m_iUserIntCount ? m_pUserInts[index] : 0; }
float cSprite::GetUserFloat(uint32_t index) const { return index < m_iUserFloatCount ? m_pUserFloats[index] : 0; }
const char* cSprite::GetUserString(uint32_t index) const {
  return index < m_iUserStringCount ? m_pUserStrings[index].GetStr() : "";
}

}  // namespace zyr
