// Sprite image, colour, transparency, shader, clipping and texture-coordinate commands.
#include <cmath>

#include "core/apperrors.h"
#include "sprites/csprite.h"
#include "images/imagearguments.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyr {
namespace {

// A stored channel (0 to 1) as 0-255, halves to even.
int Channel255(float value) { return int(std::lrint(value * 255.0f)); }

}  // namespace

// Image ID 0 is valid and passes a null image to the sprite, while a nonzero ID that finds no
// image leaves the sprite as it was.
void SetSpriteImage(uint32_t spriteID, uint32_t imageID, int updateShape) {
  cImage* image = nullptr;
  // The lookup sits behind the test for a nonzero ID, so ID 0 skips it and goes on with image
  // still null.
  if (imageID && !(image = FindImageArgument(imageID))) return;
  // Without an image there is nothing to fit a shape to, so updateShape is ignored when the ID is
  // 0.
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetImage(image, image && updateShape > 0);
}

void SetSpriteAdditionalImage(uint32_t spriteID, uint32_t imageID, int stage) {
  // Stage 0 is refused too; the main image is set through SetSpriteImage. The stage is checked
  // first, so a bad stage is reported before the image is looked up.
  if (stage < 1 || stage > int(cSprite::kMaxImageStage))
    return Error("SetSpriteAdditionalImage using invalid stage index, must be in the range 1 to 7");
  cImage* image = nullptr;
  if (imageID && !(image = FindImageArgument(imageID))) return;
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetAdditionalImage(image, stage);
}

void SetSpriteColor(uint32_t spriteID, int red, int green, int blue, int alpha) {
  if (cSprite* sprite = GetSpritePtr(spriteID))
    sprite->SetColor(uint32_t(red), uint32_t(green), uint32_t(blue), uint32_t(alpha));
}

void SetSpriteColorRed(uint32_t spriteID, int red) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetRed(uint32_t(red));
}

void SetSpriteColorGreen(uint32_t spriteID, int green) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetGreen(uint32_t(green));
}

void SetSpriteColorBlue(uint32_t spriteID, int blue) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetBlue(uint32_t(blue));
}

void SetSpriteColorAlpha(uint32_t spriteID, int alpha) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetAlpha(uint32_t(alpha));
}

int GetSpriteColorRed(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  // A stored 0.5 gives 127.5 and is returned as 128, the even neighbour. A missing sprite returns
  // 0, the same as a channel that is really 0.
  return sprite ? Channel255(sprite->GetRed()) : 0;
}

int GetSpriteColorGreen(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? Channel255(sprite->GetGreen()) : 0;
}

int GetSpriteColorBlue(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? Channel255(sprite->GetBlue()) : 0;
}

int GetSpriteColorAlpha(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? Channel255(sprite->GetAlpha()) : 0;
}

void SetSpriteTransparency(uint32_t spriteID, int mode) {
  // The mode is passed on unchecked.
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetTransparency(mode);
}

int GetSpriteTransparency(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetTransparencyMode() : 0;
}

void SetSpriteBlendModes(uint32_t spriteID, int source, int destination) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetBlendModes(source, destination);
}

void SetSpriteShader(uint32_t spriteID, uint32_t shaderID) {
  // Uses the registry directly instead of GetSpritePtr, so that the one report names the shader
  // call that failed.
  cSprite* sprite = spriteRegistry.GetItem(spriteID);
  if (!sprite) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to set shader for sprite %u - sprite does not exist", spriteID);
    return;
  }
  // A shader ID that is not registered is not reported here; the sprite is handed whatever the
  // lookup returned, null included.
  sprite->SetShader(shaderRegistry.GetItem(shaderID));
}

void SetSpriteScissor(uint32_t spriteID, float x1, float y1, float x2, float y2) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetScissor(x1, y1, x2, y2);
}

void SetSpriteUV(uint32_t spriteID, float uTL, float vTL, float uBL, float vBL, float uTR, float vTR, float uBR,
                 float vBR) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetUV(uTL, vTL, uBL, vBL, uTR, vTR, uBR, vBR);
}

void ResetSpriteUV(uint32_t spriteID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->ResetUV();
}

void SetSpriteUVBorder(uint32_t spriteID, float border) {
  // Negative borders become 0, and so does NaN, since its comparison with 0 is false.
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetUVBorder(border > 0 ? border : 0);
}

void SetSpriteUVOffset(uint32_t spriteID, float u, float v) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetUVOffset(u, v);
}

void SetSpriteUVScale(uint32_t spriteID, float scaleU, float scaleV) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetUVScale(scaleU, scaleV);
}

}  // namespace zyr
