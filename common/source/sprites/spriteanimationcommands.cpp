// Sprite frame animation commands. Frames are numbered from 1 here and from 0 in cSprite.
#include "sprites/csprite.h"
#include "images/imagearguments.h"
#include "zyr.h"

namespace zyr {

// Each command looks its sprite up by ID and hands the work to cSprite, which keeps the animation
// state. An unknown ID is reported by the lookup; setters then do nothing and getters return 0.
void SetSpriteAnimation(uint32_t spriteID, int frameWidth, int frameHeight, int frameCount) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetAnimation(frameWidth, frameHeight, frameCount);
}

void AddSpriteAnimationFrame(uint32_t spriteID, uint32_t imageID) {
  cSprite* sprite = GetSpritePtr(spriteID);
  if (!sprite) return;
  // An image ID that yields no image adds no frame, so the numbers of later frames stay
  // consecutive.
  if (cImage* image = FindImageArgument(imageID)) sprite->AddAnimationFrame(image);
}

void ClearSpriteAnimationFrames(uint32_t spriteID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->ClearAnimationFrames();
}

void PlaySprite(uint32_t spriteID, float fps, int loop, int fromFrame, int toFrame) {
  // Zero and negative loop values both mean no looping. The frame numbers are passed on as given.
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->Play(fps, loop > 0, fromFrame, toFrame);
}

void StopSprite(uint32_t spriteID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->Stop();
}

void ResumeSprite(uint32_t spriteID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->Resume();
}

void SetSpriteFrame(uint32_t spriteID, int frame) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetFrame(frame);
}

void SetSpriteSpeed(uint32_t spriteID, float fps) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->SetSpeed(fps);
}

int GetSpritePlaying(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite && sprite->GetPlaying() ? 1 : 0;
}

int GetSpriteCurrentFrame(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  // Adding 1 keeps 0 free for a missing sprite: stored frame 0 is returned as 1.
  return sprite ? sprite->GetCurrentFrame() + 1 : 0;
}

int GetSpriteFrameCount(uint32_t spriteID) {
  const cSprite* sprite = GetSpritePtr(spriteID);
  return sprite ? sprite->GetFrameCount() : 0;
}

}  // namespace zyr
