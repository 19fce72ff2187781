// cSprite: size, scale, position, offset, angle, flips, depth, the visual radius and the
// conversions between sprite, world and pixel coordinates.
#include <algorithm>
#include <cmath>

#include "box2d/b2_math.h"
#include "images/cimage.h"
#include "physics2d/finitevalues.h"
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

// The new rectangle, its offset point and, for a sprite placed by its corner, its position pass
// the body's door before anything changes.
void cSprite::SetSize(float width, float height, bool updateShape) {
  const bool hasImage = m_pImage || m_iFrameCount;
  const float imageHeight = ImageHeight();
  const float aspect = hasImage && imageHeight > 0 ? ImageWidth() / imageHeight : 1;
  uint32_t fromImage = 0;
  if (width < 0 && height < 0) {
    width = hasImage ? ImageWidth() : 10;
    fromImage = kSpriteWidthFromImage | kSpriteHeightFromImage;
  }
  if (height < 0) {
    width = std::max(width, kMinSize);
    height = UnitAspect() * (width / aspect);
    fromImage |= kSpriteHeightFromImage;
  } else if (width < 0) {
    height = std::max(height, kMinSize);
    width = aspect * height / UnitAspect();
    fromImage |= kSpriteWidthFromImage;
  }
  width = std::max(width, kMinSize);
  height = std::max(height, kMinSize);
  const bool offsetSet = m_iFlags & kSpriteOffsetSet, byCorner = m_iFlags & kSpriteByCorner;
  const float offsetX = offsetSet ? m_fOffsetX * (width / m_fWidth) : width / 2;
  const float offsetY = offsetSet ? m_fOffsetY * (height / m_fHeight) : height / 2;
  const float cornerX = m_fX - m_fOffsetX, cornerY = m_fY - m_fOffsetY;
  const float x = byCorner ? cornerX + offsetX : m_fX, y = byCorner ? cornerY + offsetY : m_fY;
  // Shapes rebuilt from the rectangle weigh at most the square of its growth more.
  const bool rebuild = updateShape && m_iShapeType >= 1 && m_iShapeType <= 3;
  const double growth = std::max(double(width) / m_fWidth, double(height) / m_fHeight);
  if (!BodyTakes("set size for sprite ", {{width, height}, {offsetX, offsetY}, {x, y}}, 0,
                 rebuild && growth > 1 ? FixtureMass() * growth * growth : 0))
    return;
  m_iFlags = (m_iFlags & ~(kSpriteWidthFromImage | kSpriteHeightFromImage)) | fromImage;
  m_fWidth = m_fOrigWidth = width;
  m_fHeight = m_fOrigHeight = height;
  m_fOffsetX = offsetX;
  m_fOffsetY = offsetY;
  if (byCorner) MoveOffsetPoint(x, y);
  UpdateRadius();
  ShapesFollowSize(updateShape);
}

// The shapes scale with the rectangle: their reach grows by the larger ratio, their mass by at
// most its square.
void cSprite::Rescale(const char* action, float sx, float sy, bool keepCorner) {
  const float width = std::max(sx, kMinSize) * m_fOrigWidth, height = std::max(sy, kMinSize) * m_fOrigHeight;
  const float fx = width / m_fWidth, fy = height / m_fHeight;
  const float offsetX = m_fOffsetX * fx, offsetY = m_fOffsetY * fy;
  const float x = keepCorner ? m_fX - m_fOffsetX + offsetX : m_fX, y = keepCorner ? m_fY - m_fOffsetY + offsetY : m_fY;
  const double growth = std::max({double(fx), double(fy), 1.0});
  if (!BodyTakes(action, {{width, height}, {offsetX, offsetY}, {x, y}}, m_fPhysicsRadius * growth,
                 growth > 1 ? FixtureMass() * growth * growth : 0))
    return;
  m_fWidth = width;
  m_fHeight = height;
  m_fOffsetX = offsetX;
  m_fOffsetY = offsetY;
  UpdateRadius();
  ScaleShapes(fx, fy);
  if (keepCorner) {
    m_iFlags |= kSpriteByCorner;
    MoveOffsetPoint(x, y);
  }
}

void cSprite::SetScaleByOffset(float sx, float sy) { Rescale("set scale for sprite ", sx, sy, false); }

void cSprite::SetScale(float sx, float sy) { Rescale("set scale for sprite ", sx, sy, true); }

void cSprite::SetPosition(float x, float y) {
  if (!BodyTakesPosition(x + m_fOffsetX, y + m_fOffsetY)) return;
  m_iFlags |= kSpriteByCorner;
  MoveOffsetPoint(x + m_fOffsetX, y + m_fOffsetY);
}

void cSprite::SetX(float x) {
  if (!BodyTakesPosition(x + m_fOffsetX, m_fY)) return;
  m_iFlags |= kSpriteByCorner;
  MoveOffsetPoint(x + m_fOffsetX, m_fY);
}

void cSprite::SetY(float y) {
  if (!BodyTakesPosition(m_fX, y + m_fOffsetY)) return;
  m_iFlags |= kSpriteByCorner;
  MoveOffsetPoint(m_fX, y + m_fOffsetY);
}

void cSprite::SetPositionByOffset(float x, float y) {
  if (!BodyTakesPosition(x, y)) return;
  m_iFlags &= ~kSpriteByCorner;
  MoveOffsetPoint(x, y);
}

void cSprite::MoveOffsetPoint(float x, float y) {
  m_fX = x;
  m_fY = y;
  BodyFollowPosition();
}

void cSprite::SetOffset(float x, float y) {
  const bool byCorner = m_iFlags & kSpriteByCorner;
  const float newX = byCorner ? m_fX - m_fOffsetX + x : m_fX, newY = byCorner ? m_fY - m_fOffsetY + y : m_fY;
  if (!BodyTakes("set offset for sprite ", {{x, y}, {newX, newY}})) return;
  m_fOffsetX = x;
  m_fOffsetY = y;
  m_iFlags |= kSpriteOffsetSet;
  UpdateRadius();
  UpdatePhysicsRadius();
  if (byCorner) MoveOffsetPoint(newX, newY);
}

void cSprite::SetAngle(float degrees) { SetAngleRad(degrees * 0.017453292f); }

void cSprite::SetAngleRad(float radians) {
  if (m_phyBody && !FiniteValues({radians}, "set angle for sprite ", m_iID)) return;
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
