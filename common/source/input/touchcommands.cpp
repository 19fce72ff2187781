// Touch events from the window procedure and the raw touch commands.
#include <cstdint>

#include "input/ctouch.h"
#include "input/input.h"
#include "zyr.h"

namespace zyr {
namespace {

// The uncaptured touches move the pointer.
void MovePointer(const cTouch& touch, float x, float y) {
  if (touch.captured) return;
  pointer.x = x;
  pointer.y = y;
}

// The table keeps signed IDs; the cast here and the one in IdOf undo each other, so large IDs
// survive the round trip.
cTouch* FindTouch(uint32_t touchID) { return cTouch::GetEvent(int32_t(touchID)); }

// A field of the event with the ID, 0 for an ID the table does not hold.
template <class T>
T Read(uint32_t touchID, T cTouch::*field) {
  const cTouch* touch = FindTouch(touchID);
  return touch ? touch->*field : T{};
}

uint32_t IdOf(const cTouch* touch) { return touch ? uint32_t(touch->id) : 0; }

}  // namespace

void TouchPressed(uint32_t id, int x, int y) {
  const float screenX = DeviceToScreenX(x), screenY = DeviceToScreenY(y);
  // A press taken by the text input creates no touch event and is not offered to the controls. The
  // hook is called only while the input is active.
  if (TextInputActive() && GetInputHooks().textInputPress(screenX, screenY)) return;
  cTouch* touch = cTouch::NewEvent(int32_t(id));
  if (!touch) return;
  // Controls are tested in world coordinates, while the pointer and the touch keep screen
  // coordinates. captured must be set before MovePointer, which leaves the pointer alone for a
  // captured touch.
  if (OfferPressToControls(ScreenToWorldX(screenX), ScreenToWorldY(screenY), nullptr, touch)) touch->captured = 1;
  MovePointer(*touch, screenX, screenY);
  touch->Pressed(screenX, screenY);
}

void TouchMoved(uint32_t id, int x, int y) {
  cTouch* touch = FindTouch(id);
  // A released touch can still be in the table; later moves must not change its final position.
  if (!touch || touch->released) return;
  const float screenX = DeviceToScreenX(x), screenY = DeviceToScreenY(y);
  MovePointer(*touch, screenX, screenY);
  touch->Moved(screenX, screenY);
}

void TouchReleased(uint32_t id, int x, int y) {
  cTouch* touch = FindTouch(id);
  if (!touch) return;
  const float screenX = DeviceToScreenX(x), screenY = DeviceToScreenY(y);
  MovePointer(*touch, screenX, screenY);
  touch->Released(screenX, screenY);
}

// Starts a walk that GetRawNextTouchEvent continues; 0 means there is no further touch.
uint32_t GetRawFirstTouchEvent(int includeUnknown) { return IdOf(cTouch::GetFirstEvent(includeUnknown > 0)); }
uint32_t GetRawNextTouchEvent() { return IdOf(cTouch::GetNextEvent()); }
int GetRawTouchCount(int includeUnknown) { return cTouch::Count(includeUnknown > 0); }

float GetRawTouchCurrentX(uint32_t touchID) { return Read(touchID, &cTouch::currentX); }
float GetRawTouchCurrentY(uint32_t touchID) { return Read(touchID, &cTouch::currentY); }
float GetRawTouchLastX(uint32_t touchID) { return Read(touchID, &cTouch::lastX); }
float GetRawTouchLastY(uint32_t touchID) { return Read(touchID, &cTouch::lastY); }
float GetRawTouchStartX(uint32_t touchID) { return Read(touchID, &cTouch::startX); }
float GetRawTouchStartY(uint32_t touchID) { return Read(touchID, &cTouch::startY); }
float GetRawTouchTime(uint32_t touchID) { return Read(touchID, &cTouch::timeHeld); }
int GetRawTouchValue(uint32_t touchID) { return Read(touchID, &cTouch::value); }

int GetRawTouchType(uint32_t touchID) {
  const cTouch* touch = FindTouch(touchID);
  // A type outside the range kShort to kDrag is reported as 0, as is an unknown ID.
  return touch && touch->type >= cTouch::kShort && touch->type <= cTouch::kDrag ? touch->type : 0;
}

int GetRawTouchReleased(uint32_t touchID) {
  const cTouch* touch = FindTouch(touchID);
  // An unknown ID counts as released, so a script waiting for the release ends even when the event
  // is already gone.
  return !touch || touch->released;
}

void SetRawTouchValue(uint32_t touchID, int value) {
  if (cTouch* touch = FindTouch(touchID)) touch->value = value;
}

void SetRawTouchMoveSensitivity(int distance) {
  // The threshold is a squared distance, computed in 64 bits because it can overflow 32: 50000
  // squared is 2500000000 and is cut to INT32_MAX. The sign is lost, so -5 acts like 5.
  const int64_t squared = int64_t(distance) * distance;
  cTouch::SetMoveThreshold(squared > INT32_MAX ? INT32_MAX : int32_t(squared));
}

int GetMultiTouchExists() { return PlatformMultiTouchExists(); }

}  // namespace zyr
