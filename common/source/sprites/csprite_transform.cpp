// cSprite: size, scale, position, offset, angle, flips, depth, the visual radius and the
// conversions between sprite, world and pixel coordinates.
#include <cmath>

#include "images/cimage.h"
#include "sprites/csprite.h"
#include "frame/display.h"
#include "zyr.h"

namespace zyr {
namespace {

constexpr float kTwoPi = 6.2831855f;

// The width-to-height ratio of one virtual unit on the display.
float UnitAspect() { return GetDisplayState().physicsAspect; }

}  // namespace

// The pixel size the automatic sizes follow: the current frame's, else the image's.
float cSprite::ImageWidth() const {
  if (m_iFrameCount) return float(m_pFrames[m_iCurrentFrame].width);
  return m_pImage ? float(m_pImage->GetWidth()) : 0;
}

float cSprite::ImageHeight() const {
  if (m_iFrameCount) return float(m_pFrames[m_iCurrentFrame].height);
  return m_pImage ? float(m_pImage->GetHeight()) : 0;
}

void cSprite::SetSize(float width, float height, bool updateShape) {
  m_iFlags &= ~(kSpriteWidthFromImage | kSpriteHeightFromImage);
  const bool hasImage = m_pImage || m_iFrameCount;
  const float imageHeight = ImageHeight();
  const float aspect = hasImage && imageHeight > 0 ? ImageWidth() / imageHeight : 1;
  if (width < 0 && height < 0) {
    width = hasImage ? ImageWidth() : 10;
    m_iFlags |= kSpriteWidthFromImage | kSpriteHeightFromImage;
  }
  if (height < 0) {
    width = std::max(width, kMinSize);
    height = UnitAspect() * (width / aspect);
    m_iFlags |= kSpriteHeightFromImage;
  } else if (width < 0) {
    height = std::max(height, kMinSize);
    width = aspect * height / UnitAspect();
    m_iFlags |= kSpriteWidthFromImage;
  }
  const float cornerX = m_fX - m_fOffsetX, cornerY = m_fY - m_fOffsetY;
  const float oldWidth = m_fWidth, oldHeight = m_fHeight;
  m_fWidth = m_fOrigWidth = std::max(width, kMinSize);
  m_fHeight = m_fOrigHeight = std::max(height, kMinSize);
  if (m_iFlags & kSpriteOffsetSet) {
    m_fOffsetX *= m_fWidth / oldWidth;
    m_fOffsetY *= m_fHeight / oldHeight;
  } else {
    m_fOffsetX = m_fWidth / 2;
    m_fOffsetY = m_fHeight / 2;
  }
  if (m_iFlags & kSpriteByCorner) SetPosition(cornerX, cornerY);
  UpdateRadius();
  ShapesFollowSize(updateShape);
}

void cSprite::SetScaleByOffset(float sx, float sy) {
  const float oldWidth = m_fWidth, oldHeight = m_fHeight;
  m_fWidth = std::max(sx, kMinSize) * m_fOrigWidth;
  m_fHeight = std::max(sy, kMinSize) * m_fOrigHeight;
  m_fOffsetX *= m_fWidth / oldWidth;
  m_fOffsetY *= m_fHeight / oldHeight;
  UpdateRadius();
  ScaleShapes(m_fWidth / oldWidth, m_fHeight / oldHeight);
}

void cSprite::SetScale(float sx, float sy) {
  const float cornerX = m_fX - m_fOffsetX, cornerY = m_fY - m_fOffsetY;
  SetScaleByOffset(sx, sy);
  SetPosition(cornerX, cornerY);
}

void cSprite::SetPosition(float x, float y) {
  m_iFlags |= kSpriteByCorner;
  m_fX = x + m_fOffsetX;
  m_fY = y + m_fOffsetY;
  BodyFollowPosition();
}

void cSprite::SetX(float x) {
  m_iFlags |= kSpriteByCorner;
  m_fX = x + m_fOffsetX;
  BodyFollowPosition();
}

void cSprite::SetY(float y) {
  m_iFlags |= kSpriteByCorner;
  m_fY = y + m_fOffsetY;
  BodyFollowPosition();
}

void cSprite::SetPositionByOffset(float x, float y) {
  m_iFlags &= ~kSpriteByCorner;
  m_fX = x;
  m_fY = y;
  BodyFollowPosition();
}

void cSprite::SetOffset(float x, float y) {
  const float cornerX = m_fX - m_fOffsetX, cornerY = m_fY - m_fOffsetY;
  m_fOffsetX = x;
  m_fOffsetY = y;
  m_iFlags |= kSpriteOffsetSet;
  UpdateRadius();
  UpdatePhysicsRadius();
  if (m_iFlags & kSpriteByCorner) SetPosition(cornerX, cornerY);
}

void cSprite::SetAngle(float degrees) { SetAngleRad(degrees * 0.017453292f); }

void cSprite::SetAngleRad(float radians) {
  m_fAngle = std::fmod(radians, kTwoPi);
  if (m_fAngle < 0) m_fAngle += kTwoPi;
  BodyFollowAngle();
}

void cSprite::SetFlip(int horizontal, int vertical) {
  const bool h = horizontal != 0, v = vertical != 0;
  const bool changeH = h != ((m_iFlags & kSpriteFlipH) != 0);
  const bool changeV = v != ((m_iFlags & kSpriteFlipV) != 0);
  if (!changeH && !changeV) return;
  SetFlag(kSpriteFlipH, h);
  SetFlag(kSpriteFlipV, v);
  if (changeH) m_fOffsetX = m_fWidth - m_fOffsetX;
  if (changeV) m_fOffsetY = m_fHeight - m_fOffsetY;
  FlipShapes(changeH, changeV);
}

void cSprite::SetDepth(int depth) {
  const float z = float(depth) / 10000.0f;
  if (z == m_fZ) return;
  m_fZ = z;
  m_iDepth = depth;
  ++s_iDepthChanges;
}

void cSprite::SetZ(float z) {
  m_fZ = z;
  m_iDepth = Round((z + 0.000001f) * 10000.0f);
  ++s_iDepthChanges;
}

void cSprite::UpdateRadius() {
  const float e = (m_fOffsetY < m_fHeight / 2 ? m_fHeight : 0) - m_fOffsetY;
  const float f = (m_fOffsetX < m_fWidth / 2 ? m_fWidth : 0) - m_fOffsetX;
  m_fVisualRadius = std::sqrt(e * e + f * f);
  const float aspect = UnitAspect();
  if (aspect != 1) m_fVisualRadius = std::max(m_fVisualRadius, std::sqrt(e * aspect * e * aspect + f / aspect * f / aspect));
}

float cSprite::GetWorldXFromPoint(float x, float y) const {
  return x * std::cos(m_fAngle) - y * std::sin(m_fAngle) + m_fX;
}

float cSprite::GetWorldYFromPoint(float x, float y) const {
  return x * std::sin(m_fAngle) + y * std::cos(m_fAngle) + m_fY;
}

float cSprite::GetXFromWorld(float x, float y) const {
  return std::cos(m_fAngle) * (x - m_fX) + std::sin(m_fAngle) * (y - m_fY);
}

float cSprite::GetYFromWorld(float x, float y) const {
  return std::cos(m_fAngle) * (y - m_fY) - std::sin(m_fAngle) * (x - m_fX);
}

int cSprite::GetPixelFromX(float x) const {
  return m_pImage ? Round(float(m_pImage->GetWidth()) * x / m_fWidth) : 0;
}

int cSprite::GetPixelFromY(float y) const {
  return m_pImage ? Round(float(m_pImage->GetHeight()) * y / m_fHeight) : 0;
}

float cSprite::GetXFromPixel(int pixel) const {
  return m_pImage && m_pImage->GetWidth() ? float(pixel) * m_fWidth / float(m_pImage->GetWidth()) : 0;
}

float cSprite::GetYFromPixel(int pixel) const {
  return m_pImage && m_pImage->GetHeight() ? float(pixel) * m_fHeight / float(m_pImage->GetHeight()) : 0;
}

}  // namespace zyr
