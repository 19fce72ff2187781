// cSprite: size, scale, position, offset, angle, flips, depth, the visual radius and the
// conversions between sprite, world and pixel coordinates.
#include <algorithm>
#include <cmath>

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
  // An animated sprite follows its current frame, even when an image is set as well.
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
  // Below 0 a side is automatic; minus infinity is no size.
  if (!BodyTakes("set size for sprite ", FitWorld({width, height}, INFINITY))) return;
  const bool hasImage = m_pImage || m_iFrameCount;
  const float imageHeight = ImageHeight();
  const float aspect = hasImage && imageHeight > 0 ? ImageWidth() / imageHeight : 1;
  uint32_t fromImage = 0;
  // Only the width is filled in here; the height is still negative, so the next branch derives it.
  // A 200 by 100 image gives width 200, then height 100 times the unit aspect.
  if (width < 0 && height < 0) {
    width = hasImage ? ImageWidth() : 10;
    fromImage = kSpriteWidthFromImage | kSpriteHeightFromImage;
  }
  if (height < 0) {
    // The given side is raised to the minimum before the other is derived from it, so the ratio is
    // taken from the width really used.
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
  const double fx = double(width) / m_fWidth, fy = double(height) / m_fHeight;
  // An offset set by SetOffset keeps its relative place in the rectangle; otherwise it is the
  // centre of the new size.
  const VirtualPoint offset = offsetSet ? VirtualPoint{m_fOffsetX * fx, m_fOffsetY * fy} : VirtualPoint{width / 2.0, height / 2.0};
  // Shapes made from the rectangle are made again at its size; others stay as they are.
  const bool rebuild = updateShape && m_iShapeType >= 1 && m_iShapeType <= 3;
  if (!BodyTakesGeometry("set size for sprite ", {width, height}, offset, CornerKept(offset), rebuild ? std::max(fx, fy) : 1))
    return;
  // The corner has to be read before the offset changes. With the offset point at 50 and offset 10
  // the corner is 40; if the offset grows to 20, the point moves to 60 and the corner stays.
  const float cornerX = m_fX - m_fOffsetX, cornerY = m_fY - m_fOffsetY;
  m_iFlags = (m_iFlags & ~(kSpriteWidthFromImage | kSpriteHeightFromImage)) | fromImage;
  const float oldWidth = m_fWidth, oldHeight = m_fHeight;
  // The new size also becomes the base that later scales multiply, so a scale set earlier does not
  // carry over.
  m_fWidth = m_fOrigWidth = width;
  m_fHeight = m_fOrigHeight = height;
  if (offsetSet) {
    m_fOffsetX *= m_fWidth / oldWidth;
    m_fOffsetY *= m_fHeight / oldHeight;
  } else {
    m_fOffsetX = m_fWidth / 2;
    m_fOffsetY = m_fHeight / 2;
  }
  // A sprite placed by its offset point is not moved: its rectangle grows or shrinks around that
  // point.
  if (byCorner) MoveOffsetPoint(cornerX + m_fOffsetX, cornerY + m_fOffsetY);
  UpdateRadius();
  ShapesFollowSize(updateShape);
}

// Where the offset point goes with a new offset: a sprite placed by its corner keeps the corner.
VirtualPoint cSprite::CornerKept(const VirtualPoint& offset) const {
  if (!(m_iFlags & kSpriteByCorner)) return {m_fX, m_fY};
  return {double(m_fX) - m_fOffsetX + offset.x, double(m_fY) - m_fOffsetY + offset.y};
}

// The shapes scale with the rectangle, by the larger ratio at most.
void cSprite::Rescale(const char* action, float sx, float sy, bool keepCorner) {
  // Below the least scale a scale is the least; minus infinity is no scale.
  if (!BodyTakes(action, FitWorld({sx, sy}, INFINITY))) return;
  // Scales are absolute, measured against the original size, while the factor is relative to the
  // present one. With an original width of 100, a present width of 200 and sx 3, the factor is 1.5
  // and the new width 300.
  const double fx = double(std::max(sx, kMinSize)) * m_fOrigWidth / m_fWidth;
  const double fy = double(std::max(sy, kMinSize)) * m_fOrigHeight / m_fHeight;
  const VirtualPoint offset{m_fOffsetX * fx, m_fOffsetY * fy};
  const VirtualPoint position = keepCorner ? CornerKept(offset) : VirtualPoint{m_fX, m_fY};
  if (!BodyTakesGeometry(action, {m_fWidth * fx, m_fHeight * fy}, offset, position, std::max(fx, fy))) return;
  const float cornerX = m_fX - m_fOffsetX, cornerY = m_fY - m_fOffsetY;
  const float oldWidth = m_fWidth, oldHeight = m_fHeight;
  m_fWidth = std::max(sx, kMinSize) * m_fOrigWidth;
  m_fHeight = std::max(sy, kMinSize) * m_fOrigHeight;
  m_fOffsetX *= m_fWidth / oldWidth;
  m_fOffsetY *= m_fHeight / oldHeight;
  UpdateRadius();
  // The shapes already carry the earlier scale, so they get the ratio of new to old size, not sx
  // and sy.
  ScaleShapes(m_fWidth / oldWidth, m_fHeight / oldHeight);
  if (keepCorner) {
    m_iFlags |= kSpriteByCorner;
    MoveOffsetPoint(cornerX + m_fOffsetX, cornerY + m_fOffsetY);
  }
}

// Scales about the offset point, which stays where it is, and leaves the placement mode as it was.
void cSprite::SetScaleByOffset(float sx, float sy) { Rescale("set scale for sprite ", sx, sy, false); }

void cSprite::SetScale(float sx, float sy) { Rescale("set scale for sprite ", sx, sy, true); }

// Takes the corner, but the position is stored as the offset point: x 10 with offset 5 stores 15.
// The check comes first, so a refused position leaves the placement mode alone too.
void cSprite::SetPosition(float x, float y) {
  if (!BodyTakesPosition(double(x) + m_fOffsetX, double(y) + m_fOffsetY)) return;
  m_iFlags |= kSpriteByCorner;
  MoveOffsetPoint(x + m_fOffsetX, y + m_fOffsetY);
}

// Y stays, yet the corner mode covers both axes, so later size changes hold the corner vertically
// as well.
void cSprite::SetX(float x) {
  if (!BodyTakesPosition(double(x) + m_fOffsetX, m_fY)) return;
  m_iFlags |= kSpriteByCorner;
  MoveOffsetPoint(x + m_fOffsetX, m_fY);
}

void cSprite::SetY(float y) {
  if (!BodyTakesPosition(m_fX, double(y) + m_fOffsetY)) return;
  m_iFlags |= kSpriteByCorner;
  MoveOffsetPoint(m_fX, y + m_fOffsetY);
}

void cSprite::SetPositionByOffset(float x, float y) {
  if (!BodyTakesPosition(x, y)) return;
  // From here on, size and offset changes hold the offset point instead of the corner.
  m_iFlags &= ~kSpriteByCorner;
  MoveOffsetPoint(x, y);
}

// Stores the point without testing it, so callers must have passed it through a Body check first.
void cSprite::MoveOffsetPoint(float x, float y) {
  m_fX = x;
  m_fY = y;
  BodyFollowPosition();
}

void cSprite::SetOffset(float x, float y) {
  if (!BodyTakesGeometry("set offset for sprite ", {m_fWidth, m_fHeight}, {x, y}, CornerKept({x, y}), 1)) return;
  const float cornerX = m_fX - m_fOffsetX, cornerY = m_fY - m_fOffsetY;
  m_fOffsetX = x;
  m_fOffsetY = y;
  // Once this flag is set, SetSize scales the offset instead of centring it again.
  m_iFlags |= kSpriteOffsetSet;
  UpdateRadius();
  UpdatePhysicsRadius();
  if (m_iFlags & kSpriteByCorner) MoveOffsetPoint(cornerX + x, cornerY + y);
}

void cSprite::SetAngle(float degrees) { SetAngleRad(degrees * 0.017453292f); }

void cSprite::SetAngleRad(float radians) {
  if (m_phyBody && !BodyTakes("set angle for sprite ", FitWorld({radians}, INFINITY))) return;
  // fmod keeps the sign of its input, so a negative remainder gets one turn added: -90 degrees,
  // about -1.571, becomes about 4.712.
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
  // Mirroring keeps the same spot of the picture on the offset point: width 100 and offset 30 give
  // 70. The distance to the farther side is 70 before and after, so the visual radius needs no
  // update.
  if (changeH) m_fOffsetX = m_fWidth - m_fOffsetX;
  if (changeV) m_fOffsetY = m_fHeight - m_fOffsetY;
  FlipShapes(changeH, changeV);
}

void cSprite::SetDepth(int depth) {
  const float z = float(depth) / 10000.0f;
  // An unchanged depth must not raise the counter, as the draw list compares depth-change counts
  // to tell whether its last full walk still holds.
  if (z == m_fZ) return;
  m_fZ = z;
  m_iDepth = depth;
  ++s_iDepthChanges;
}

void cSprite::SetZ(float z) {
  m_fZ = z;
  // The small addition is a hundredth of a depth step, which absorbs float error before rounding:
  // z 0.5 becomes 5000.01 and then 5000.
  m_iDepth = Round((z + 0.000001f) * 10000.0f);
  ++s_iDepthChanges;
}

// Must run after each change of size or offset. Each axis takes the distance from the offset point
// to the farther side: for 100 by 60 with offset (30, 30) these are 70 and 30, a radius of about
// 76.2.
void cSprite::UpdateRadius() {
  const float e = (m_fOffsetY < m_fHeight / 2 ? m_fHeight : 0) - m_fOffsetY;
  const float f = (m_fOffsetX < m_fWidth / 2 ? m_fWidth : 0) - m_fOffsetX;
  m_fVisualRadius = std::sqrt(e * e + f * f);
  const float aspect = UnitAspect();
  if (aspect != 1) m_fVisualRadius = std::max(m_fVisualRadius, std::sqrt(e * aspect * e * aspect + f / aspect * f / aspect));
}

// The point is relative to the offset point, not the corner. It is turned by the angle, then
// shifted: at 90 degrees with the sprite at (100, 50), point (10, 0) lands on (100, 60).
float cSprite::GetWorldXFromPoint(float x, float y) const {
  return x * std::cos(m_fAngle) - y * std::sin(m_fAngle) + m_fX;
}

float cSprite::GetWorldYFromPoint(float x, float y) const {
  return x * std::sin(m_fAngle) + y * std::cos(m_fAngle) + m_fY;
}

// Undoes the turn and shift of GetWorldXFromPoint and GetWorldYFromPoint: (100, 60) in that
// example gives back (10, 0).
float cSprite::GetXFromWorld(float x, float y) const {
  return std::cos(m_fAngle) * (x - m_fX) + std::sin(m_fAngle) * (y - m_fY);
}

float cSprite::GetYFromWorld(float x, float y) const {
  return std::cos(m_fAngle) * (y - m_fY) - std::sin(m_fAngle) * (x - m_fX);
}

// Scales by the whole image's width, not the current frame's, and ignores offset and flips: with a
// 200 pixel image on a sprite 50 wide, x 10 is pixel 40.
int cSprite::GetPixelFromX(float x) const {
  return m_pImage ? Round(float(m_pImage->GetWidth()) * x / m_fWidth) : 0;
}

int cSprite::GetPixelFromY(float y) const {
  return m_pImage ? Round(float(m_pImage->GetHeight()) * y / m_fHeight) : 0;
}

// The reverse of GetPixelFromX, up to its rounding; the width test avoids a division by zero.
float cSprite::GetXFromPixel(int pixel) const {
  return m_pImage && m_pImage->GetWidth() ? float(pixel) * m_fWidth / float(m_pImage->GetWidth()) : 0;
}

float cSprite::GetYFromPixel(int pixel) const {
  return m_pImage && m_pImage->GetHeight() ? float(pixel) * m_fHeight / float(m_pImage->GetHeight()) : 0;
}

}  // namespace zyr
