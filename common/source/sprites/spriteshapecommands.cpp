// Sprite shape commands: shapes set, added, cleared and read back, and the collision filter.
// Shape IDs count from 1 (the main shape), 0 meaning all shapes; the sprite takes shapeID - 1.
#include "core/apperrors.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {

// Translates the command's type number to the sprite's before passing it on: type 1 becomes 2,
// type 2 becomes 1, while 0 and 3 stay as they are. With shapeID 1 the sprite receives index 0,
// and with shapeID 0 it receives -1.
void SetSpriteShape(uint32_t spriteID, int type, int shapeID) {
  cSprite* sprite = GetSpritePtr(spriteID);
  if (!sprite) return;
  // This range check keeps the table lookup below within its four entries, so a new type needs
  // both a wider check and a new entry. It follows the sprite test, so a bad type on a missing
  // sprite returns without this message.
  if (type < 0 || type > 3) {
    ReportMessage("Error", __FILE__, __LINE__, "Unrecognised physics shape for sprite %u", spriteID);
    return;
  }
  // The sprite numbers box 1 and circle 2, the command the other way round.
  static constexpr int kSpriteType[4] = {0, 2, 1, 3};
  sprite->SetShape(kSpriteType[type], shapeID - 1);
}

void SetSpriteShapeBox(uint32_t spriteID, float x1, float y1, float x2, float y2, float angle, int shapeID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetShapeBox(x1, y1, x2, y2, angle, shapeID - 1);
}

void SetSpriteShapeCircle(uint32_t spriteID, float x, float y, float radius, int shapeID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetShapeCircle(x, y, radius, shapeID - 1);
}

// Carries one point per call, so a polygon takes a series of calls with the same numPoints and a
// changing index. The index reaches the sprite as given; only shapeID is lowered by one.
void SetSpriteShapePolygon(uint32_t spriteID, int numPoints, int index, float x, float y, int shapeID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetShapePolygon(numPoints, index, x, y, shapeID - 1);
}

void SetSpriteShapeChain(uint32_t spriteID, int numPoints, int index, int loop, float x, float y, int shapeID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetShapeChain(numPoints, index, loop, x, y, shapeID - 1);
}

// The Add commands take no shapeID, since they create a further shape instead of addressing an
// existing one.
void AddSpriteShapeBox(uint32_t spriteID, float x1, float y1, float x2, float y2, float angle) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->AddShapeBox(x1, y1, x2, y2, angle);
}

void AddSpriteShapeCircle(uint32_t spriteID, float x, float y, float radius) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->AddShapeCircle(x, y, radius);
}

void AddSpriteShapePolygon(uint32_t spriteID, int numPoints, int index, float x, float y) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->AddShapePolygon(numPoints, index, x, y);
}

void AddSpriteShapeChain(uint32_t spriteID, int numPoints, int index, int loop, float x, float y) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->AddShapeChain(numPoints, index, loop, x, y);
}

// Asks only for the additional shapes to be cleared; the main shape is not part of the request.
void ClearSpriteShapes(uint32_t spriteID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->ClearAdditionalShapes();
}

// The sprite counts its additional shapes apart from the main one, hence the + 1: a main shape
// with two additions gives 3, and shape IDs 1 to 3. Without a main shape the answer is 0.
int GetSpriteNumShapes(uint32_t spriteID) {
  cSprite* sprite = GetSpritePtr(spriteID);
  if (!sprite || !sprite->GetMainShape()) return 0;
  return sprite->GetNumAdditionalShapes() + 1;
}

int GetSpriteShapeNumVertices(uint32_t spriteID, int shapeID) {
  cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetShapeNumVertices(shapeID - 1) : 0;
}

// Vertices count from 1 here, like shapes, so shape 1, vertex 1 reads shape 0, vertex 0 of the
// sprite. Neither number is range-checked at this level.
float GetSpriteShapeVertexX(uint32_t spriteID, int shapeID, int vertex) {
  cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetShapeVertexX(shapeID - 1, vertex - 1) : 0;
}

float GetSpriteShapeVertexY(uint32_t spriteID, int shapeID, int vertex) {
  cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetShapeVertexY(shapeID - 1, vertex - 1) : 0;
}

void SetSpriteGroup(uint32_t spriteID, int group, int shapeID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetGroup(group, shapeID - 1);
}

// Changes the one bit named by its number, whereas SetSpriteCategoryBits hands over a whole mask.
// The collide commands below are paired in the same way.
void SetSpriteCategoryBit(uint32_t spriteID, uint32_t bit, int value, int shapeID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetCategoryBit(bit, value, shapeID - 1);
}

void SetSpriteCategoryBits(uint32_t spriteID, uint32_t bits, int shapeID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetCategoryBits(bits, shapeID - 1);
}

void SetSpriteCollideBit(uint32_t spriteID, uint32_t bit, int value, int shapeID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetCollideBit(bit, value, shapeID - 1);
}

void SetSpriteCollideBits(uint32_t spriteID, uint32_t bits, int shapeID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetCollideBits(bits, shapeID - 1);
}

// Has no shapeID, although SetSpriteGroup can set the group shape by shape; the sprite gives a
// single value.
int GetSpriteGroup(uint32_t spriteID) {
  cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetGroup() : 0;
}

}  // namespace zyr
