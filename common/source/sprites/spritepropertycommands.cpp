// Sprite placement, size, angle, depth and flag commands, their getters, and the conversions
// between world, sprite and image-pixel coordinates.
#include "images/cimage.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {

// An ID that GetSpritePtr cannot resolve makes the command do nothing, and the void return gives
// the caller no sign of it. The other setters here follow the same rule, so a new one needs the
// same null test before it touches the sprite.
void SetSpritePosition(uint32_t spriteID, float x, float y) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetPosition(x, y);
}

void SetSpritePositionByOffset(uint32_t spriteID, float x, float y) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetPositionByOffset(x, y);
}

void SetSpriteX(uint32_t spriteID, float x) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetX(x);
}

void SetSpriteY(uint32_t spriteID, float y) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetY(y);
}

// The degrees are passed on unconverted to the sprite's own SetAngle. Reading back takes another
// route: GetSpriteAngle asks for radians and converts here.
void SetSpriteAngle(uint32_t spriteID, float degrees) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetAngle(degrees);
}

void SetSpriteAngleRad(uint32_t spriteID, float radians) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetAngleRad(radians);
}

// The third argument is fixed to true, so callers of this command cannot choose it.
void SetSpriteSize(uint32_t spriteID, float width, float height) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetSize(width, height, true);
}

void SetSpriteScale(uint32_t spriteID, float scaleX, float scaleY) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetScale(scaleX, scaleY);
}

void SetSpriteScaleByOffset(uint32_t spriteID, float scaleX, float scaleY) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetScaleByOffset(scaleX, scaleY);
}

void SetSpriteOffset(uint32_t spriteID, float x, float y) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetOffset(x, y);
}

// Both ints go through as given, whereas the visible, active and snap commands below first reduce
// theirs to a bool.
void SetSpriteFlip(uint32_t spriteID, int horizontal, int vertical) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetFlip(horizontal, vertical);
}

void SetSpriteDepth(uint32_t spriteID, int depth) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetDepth(depth);
}

// Counts only values above 0 as true: 1 and 5 show the sprite, 0 and -1 hide it. Passing the int
// straight to a bool would turn -1 into true. SetSpriteActive and SetSpriteSnap use the same test,
// so keep the three alike.
void SetSpriteVisible(uint32_t spriteID, int visible) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetVisible(visible > 0);
}

void SetSpriteActive(uint32_t spriteID, int active) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetActive(active > 0);
}

void SetSpriteSnap(uint32_t spriteID, int snap) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetSnap(snap > 0);
}

// A missing sprite gives 0, which is also a valid coordinate, so the result alone does not tell
// the two cases apart. The other getters answer a missing sprite with 0 as well.
float GetSpriteX(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetX() : 0;
}

float GetSpriteY(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetY() : 0;
}

float GetSpriteXByOffset(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetXByOffset() : 0;
}

float GetSpriteYByOffset(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetYByOffset() : 0;
}

float GetSpriteOffsetX(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetOffsetX() : 0;
}

float GetSpriteOffsetY(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetOffsetY() : 0;
}

float GetSpriteWidth(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetWidth() : 0;
}

float GetSpriteHeight(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetHeight() : 0;
}

float GetSpriteScaleX(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetScaleX() : 0;
}

float GetSpriteScaleY(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetScaleY() : 0;
}

// The factor is 180 / pi, so 1.5708 radians come back as about 90 degrees. The conversion rounds,
// so an angle set in degrees may differ slightly when read back; compare with a tolerance.
float GetSpriteAngle(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetAngleRad() * 57.295776f : 0;
}

float GetSpriteAngleRad(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetAngleRad() : 0;
}

int GetSpriteDepth(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetDepth() : 0;
}

// The && binds tighter than the ?:, so a missing sprite skips GetVisible and ends as 0, the same
// answer as for a hidden sprite.
int GetSpriteVisible(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite && sprite->GetVisible() ? 1 : 0;
}

int GetSpriteActive(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite && sprite->GetActive() ? 1 : 0;
}

// The mask leaves the flag's own bit value, whatever its position, and the ?: turns that into
// exactly 1.
int GetSpriteFlippedH(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite && (sprite->GetFlags() & kSpriteFlipH) ? 1 : 0;
}

int GetSpriteFlippedV(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite && (sprite->GetFlags() & kSpriteFlipV) ? 1 : 0;
}

int GetSpriteInScreen(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite && sprite->GetInScreen() ? 1 : 0;
}

// Returns 0 both for a missing sprite and for one without an image. The image pointer is tested
// before its ID is read because a sprite may have none.
uint32_t GetSpriteImageID(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite && sprite->GetImage() ? sprite->GetImage()->GetID() : 0;
}

// One world axis needs both sprite coordinates, because on a rotated sprite a step along either of
// its axes can change world x. At 90 degrees, for instance, world x varies with the sprite's y and
// not with its x. A whole point takes this call and GetWorldYFromSprite with the same x and y.
float GetWorldXFromSprite(uint32_t spriteID, float x, float y) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetWorldXFromPoint(x, y) : 0;
}

float GetWorldYFromSprite(uint32_t spriteID, float x, float y) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetWorldYFromPoint(x, y) : 0;
}

// The opposite direction to GetWorldXFromSprite. Here x and y are both world coordinates, and
// again both matter as soon as the sprite is turned.
float GetSpriteXFromWorld(uint32_t spriteID, float x, float y) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetXFromWorld(x, y) : 0;
}

float GetSpriteYFromWorld(uint32_t spriteID, float x, float y) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetYFromWorld(x, y) : 0;
}

// Takes a single coordinate, unlike the world conversions: x is in the sprite's own space, so
// neither y nor the angle is passed. The result is not clamped here, and a missing sprite gives 0,
// which can also be read as a pixel index.
int GetSpritePixelFromX(uint32_t spriteID, float x) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetPixelFromX(x) : 0;
}

int GetSpritePixelFromY(uint32_t spriteID, float y) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetPixelFromY(y) : 0;
}

float GetSpriteXFromPixel(uint32_t spriteID, int pixel) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetXFromPixel(pixel) : 0;
}

float GetSpriteYFromPixel(uint32_t spriteID, int pixel) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetYFromPixel(pixel) : 0;
}

}  // namespace zyr
