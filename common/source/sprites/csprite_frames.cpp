// cSprite: animation frames cut from a sheet or added image by image, and their playing on the
// frame clock: ranges forwards and backwards, looping, and the sprite's size following frames of
// another pixel size.
#include <algorithm>
#include <cstdint>

#include "core/apperrors.h"
#include "images/cimage.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {

void cSprite::GrowFrames(int capacity) {
  if (capacity <= m_iFrameCapacity) return;
  cSpriteFrame* frames = new cSpriteFrame[size_t(capacity)];
  std::copy(m_pFrames, m_pFrames + m_iFrameCount, frames);
  delete[] m_pFrames;
  m_pFrames = frames;
  m_iFrameCapacity = capacity;
}

void cSprite::ReserveFrames(int count) { GrowFrames(count); }

void cSprite::FreeFrames() {
  delete[] m_pFrames;
  m_pFrames = nullptr;
  m_iFrameCount = m_iFrameCapacity = 0;
  m_iCurrentFrame = 0;
  m_iFlags &= ~kSpritePlaying;
}

void cSprite::ClearAnimationFrames() {
  cSpriteFrame* frames = m_pFrames;
  const int count = m_iFrameCount;
  m_pFrames = nullptr;
  m_iFrameCount = 0;
  for (int i = 0; i < count; ++i) ReleaseImageIfUnused(frames[i].image);
  delete[] frames;
  FreeFrames();
  DeleteOwnImageIfUnused();
}

// How many frames CutFrames takes from the image at most: room is made for those, never for more.
static int SheetFrameCount(const cImage* image, int frameWidth, int frameHeight, int count) {
  const float textureWidth = float(image->GetTotalWidth());
  const float textureHeight = float(image->GetTotalHeight());
  const int64_t width = int64_t(image->GetU2() * textureWidth) - int64_t(image->GetU1() * textureWidth);
  const int64_t height = int64_t(image->GetV2() * textureHeight) - int64_t(image->GetV1() * textureHeight);
  const int64_t columns = std::max<int64_t>(1, width / frameWidth), rows = std::max<int64_t>(1, height / frameHeight);
  return int(std::min<int64_t>(count, columns * rows));
}

// Cuts up to count frames from the image's rectangle, left to right, top to bottom, appending
// them (the array has room); the number cut.
int cSprite::CutFrames(cImage* image, int frameWidth, int frameHeight, int count) {
  const float textureWidth = float(image->GetTotalWidth());
  const float textureHeight = float(image->GetTotalHeight());
  const int left = int(image->GetU1() * textureWidth), top = int(image->GetV1() * textureHeight);
  const int right = int(image->GetU2() * textureWidth), bottom = int(image->GetV2() * textureHeight);
  int x = left, y = top, cut = 0;
  while (cut < count) {
    cSpriteFrame& frame = m_pFrames[m_iFrameCount++];
    frame.u1 = float(x) / textureWidth;
    frame.v1 = float(y) / textureHeight;
    frame.u2 = float(x + frameWidth) / textureWidth;
    frame.v2 = float(y + frameHeight) / textureHeight;
    frame.width = frameWidth;
    frame.height = frameHeight;
    frame.image = image;
    ++cut;
    if (x + 2 * frameWidth > right) {
      x = left;
      if (y + 2 * frameHeight > bottom) break;
      y += frameHeight;
    } else {
      x += frameWidth;
    }
  }
  return cut;
}

// The size follows a frame of another pixel size: automatic sides take its size, explicit sides
// keep theirs, and a scale other than 1 stays.
void cSprite::ResizeForFrame(bool updateShape) {
  const float sx = GetScaleX(), sy = GetScaleY();
  SetSize((m_iFlags & kSpriteWidthFromImage) ? -1 : m_fOrigWidth, (m_iFlags & kSpriteHeightFromImage) ? -1 : m_fOrigHeight,
          updateShape);
  if (sx != 1 || sy != 1) SetScaleByOffset(sx, sy);
}

void cSprite::SetAnimation(int frameWidth, int frameHeight, int count) {
  ClearAnimationFrames();
  if (count <= 0 || !m_pImage || frameWidth <= 0 || frameHeight <= 0) return;
  if (int(m_pImage->GetWidth()) < frameWidth || int(m_pImage->GetHeight()) < frameHeight) {
    ReportMessage("Error", __FILE__, __LINE__, "Image is not big enough to have that many animation frames %s",
                  m_pImage->GetName().GetStr());
    return;
  }
  GrowFrames(SheetFrameCount(m_pImage, frameWidth, frameHeight, count));
  if (CutFrames(m_pImage, frameWidth, frameHeight, count) < count)
    ReportMessage("Error", __FILE__, __LINE__, "Image is not big enough to have that many animation frames %s",
                  m_pImage->GetName().GetStr());
  m_iFrameWidth = frameWidth;
  m_iFrameHeight = frameHeight;
  const float cornerX = m_fX - m_fOffsetX, cornerY = m_fY - m_fOffsetY;
  ResizeForFrame(true);
  if (m_iFlags & kSpriteByCorner) SetPosition(cornerX, cornerY);
}

void cSprite::AppendFrames(cImage* image, int frameWidth, int frameHeight, int count) {
  if (count <= 0 || !image || frameWidth <= 0 || frameHeight <= 0) return;
  if (!UsesImage(image)) TrackImage(image);
  GrowFrames(m_iFrameCount + SheetFrameCount(image, frameWidth, frameHeight, count));
  CutFrames(image, frameWidth, frameHeight, count);
  UpdateAutoTransparency();
}

void cSprite::AddAnimationFrame(cImage* image) {
  if (!image) return;
  GrowFrames(m_iFrameCount + 1);
  cSpriteFrame& frame = m_pFrames[m_iFrameCount++];
  frame = {image->GetU1(), image->GetV1(), image->GetU2(), image->GetV2(), int(image->GetWidth()),
           int(image->GetHeight()), image};
  TrackImage(image);
  if (!m_pImage) SetImageForFrame(image);
  if (m_iFrameCount == 1 && (frame.width != m_iFrameWidth || frame.height != m_iFrameHeight)) {
    m_iFrameWidth = frame.width;
    m_iFrameHeight = frame.height;
    ResizeForFrame(true);
  }
  UpdateAutoTransparency();
}

void cSprite::ShowFrame(int index) {
  m_iCurrentFrame = index;
  const cSpriteFrame& frame = m_pFrames[index];
  if (frame.image == m_pImage) return;
  SetImageForFrame(frame.image);
  if (frame.width == m_iFrameWidth && frame.height == m_iFrameHeight) return;
  m_iFrameWidth = frame.width;
  m_iFrameHeight = frame.height;
  ResizeForFrame(false);
}

void cSprite::Play(float fps, bool loop, int from, int to) {
  if (!m_iFrameCount) return;
  m_fFramePeriod = 1.0f / (fps <= 0 ? 0.001f : fps);
  SetFlag(kSpriteLoop, loop);
  m_iFirstFrame = from <= 0 ? 0 : from > m_iFrameCount ? m_iFrameCount - 1 : from - 1;
  m_iLastFrame = to <= 0 || to > m_iFrameCount ? m_iFrameCount - 1 : to - 1;
  m_iFlags |= kSpritePlaying;
  MayUpdate();
  m_fFrameTime = 0;
  ShowFrame(m_iFirstFrame);
}

void cSprite::Resume() {
  if (m_fFramePeriod <= 0) {
    Error("ResumeSprite called without first calling PlaySprite");
    m_fFramePeriod = 1.0f / 60.0f;
  }
  m_iFlags |= kSpritePlaying;
  MayUpdate();
}

void cSprite::SetSpeed(float fps) {
  m_fFramePeriod = 1.0f / (fps <= 0 ? 0.001f : fps);
  m_fFrameTime = std::min(m_fFrameTime, m_fFramePeriod);
}

void cSprite::UpdateAnimation(float seconds) {
  if (!m_iFrameCount || !(m_iFlags & kSpritePlaying)) return;
  // A range left from frames since replaced is brought within the frames present.
  const int first = std::min(m_iFirstFrame, m_iFrameCount - 1);
  const int last = std::min(m_iLastFrame, m_iFrameCount - 1);
  const int step = last < first ? -1 : 1;
  int frame = std::min(m_iCurrentFrame, m_iFrameCount - 1);
  m_fFrameTime += seconds;
  for (int steps = 0; m_fFrameTime > m_fFramePeriod; ++steps) {
    // A frame rate far above the update rate (or a period too small to lessen the time) would step
    // on and on: one update takes at most as many steps as there are frames and drops the rest.
    if (steps == m_iFrameCount) {
      m_fFrameTime = 0;
      break;
    }
    m_fFrameTime -= m_fFramePeriod;
    frame += step;
    if ((step > 0 && frame > last) || (step < 0 && frame < last)) {
      if (!(m_iFlags & kSpriteLoop)) {
        frame = last;
        m_iFlags &= ~kSpritePlaying;
        break;
      }
      frame = first;
    }
  }
  if (frame != m_iCurrentFrame) ShowFrame(frame);
}

void cSprite::SetFrame(int frame) {
  if (!m_iFrameCount) {
    ReportMessage("Error", __FILE__, __LINE__, "Tried to set an animation frame on a sprite (%d) that has no animation",
                  int(m_iID));
    return;
  }
  if (frame < 1 || frame > m_iFrameCount) {
    ReportMessage("Error", __FILE__, __LINE__, "Invalid frame number %d for sprite (%d), should be in the range 1 to %d.",
                  frame, int(m_iID), m_iFrameCount);
    frame = frame < 1 ? 1 : m_iFrameCount;
  }
  ShowFrame(frame - 1);
}

}  // namespace zyr
