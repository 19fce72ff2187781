// Sprite hit-test commands: a point, a box or a circle against one sprite, two sprites against
// each other, and the topmost sprite under a point.
#include "core/apperrors.h"
#include "core/registries.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {
namespace {

// These commands print an unknown ID signed.
cSprite* GetSpriteSigned(uint32_t spriteID) {
  cSprite* sprite = spriteRegistry.GetItem(spriteID);
  if (!sprite) ReportMessage("Error", __FILE__, __LINE__, "Sprite %d does not exist", int(spriteID));
  return sprite;
}

// The sprite with the smallest z whose shapes hold the point among those the filter passes;
// between equal z the one met later in the registry's walk. Hidden and inactive sprites count.
template <class Filter>
uint32_t GetTopmostHit(float x, float y, Filter passes) {
  float best = 100000.0f;
  uint32_t result = 0;
  for (cSprite* sprite = spriteRegistry.GetFirst(); sprite; sprite = spriteRegistry.GetNext()) {
    if (!passes(*sprite) || sprite->GetZ() > best) continue;
    if (sprite->GetHitTest(x, y)) {
      result = sprite->GetID();
      best = sprite->GetZ();
    }
  }
  return result;
}

}  // namespace

int GetSpriteHitTest(uint32_t spriteID, float x, float y) {
  cSprite* sprite = GetSpritePtr(spriteID);
  return sprite && sprite->GetHitTest(x, y) ? 1 : 0;
}

int GetSpriteInBox(uint32_t spriteID, float x1, float y1, float x2, float y2) {
  cSprite* sprite = GetSpriteSigned(spriteID);
  return sprite && sprite->GetInBox(x1, y1, x2, y2) ? 1 : 0;
}

int GetSpriteInCircle(uint32_t spriteID, float x, float y, float radius) {
  cSprite* sprite = GetSpriteSigned(spriteID);
  return sprite && sprite->GetInCircle(x, y, radius) ? 1 : 0;
}

int GetSpriteCollision(uint32_t spriteID1, uint32_t spriteID2) {
  cSprite* sprite1 = GetSpriteSigned(spriteID1);
  if (!sprite1) return 0;
  cSprite* sprite2 = GetSpriteSigned(spriteID2);
  if (!sprite2) return 0;
  return sprite1->GetCollision(sprite2) ? 1 : 0;
}

uint32_t GetSpriteHit(float x, float y) {
  return GetTopmostHit(x, y, [](const cSprite&) { return true; });
}

uint32_t GetSpriteHitGroup(int group, float x, float y) {
  return GetTopmostHit(x, y, [group](const cSprite& sprite) { return sprite.GetGroup() == group; });
}

uint32_t GetSpriteHitCategory(uint32_t categoryBits, float x, float y) {
  return GetTopmostHit(x, y, [categoryBits](const cSprite& sprite) { return (sprite.GetCategoryBits() & categoryBits) != 0; });
}

}  // namespace zyr
