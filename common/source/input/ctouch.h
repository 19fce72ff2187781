// The touch table: one slot per finger that is down or was lifted since the last input update,
// with where it started, where it is and what gesture it has become. Main thread only.
#pragma once

#include <cstdint>

namespace zyr {

class cTouch {
 public:
  static constexpr int kSlots = 10;
  // Gestures: unknown, a short tap, a hold (over a second without moving), a drag.
  enum Type : int32_t { kUnknown = 0, kShort = 1, kHold = 2, kDrag = 3 };

  uint8_t active = 0;
  int32_t id = 0;
  float startTime = 0;
  float timeHeld = 0;
  float startX = 0, startY = 0;
  float currentX = 0, currentY = 0;
  float lastX = 0, lastY = 0;  // before the latest move or release
  int32_t type = kUnknown;
  uint8_t released = 1;
  int32_t value = 0;     // the caller's
  uint8_t captured = 0;  // an on-screen control took it

  // The active slot with the ID, or null; an ID of 0 is kept as 0x0FFFFFFF.
  static cTouch* GetEvent(int32_t id);
  // A slot for a new touch: the one still holding the ID, else the free slot with the highest
  // number; null when all are taken.
  static cTouch* NewEvent(int32_t id);
  // Iteration over the active, uncaptured slots; unless includeUnknown, only those with a gesture.
  static cTouch* GetFirstEvent(bool includeUnknown);
  static cTouch* GetNextEvent();
  static int Count(bool includeUnknown);
  // A slot is active and not captured (lifted ones included).
  static bool AnyDown();
  // Ages the table once a frame: hold times and gestures, and lifted slots become free.
  static void UpdateAll();
  static void ClearAll();
  // The square of the drag distance in virtual units.
  static void SetMoveThreshold(int32_t distanceSquared);

  void Pressed(float x, float y);
  void Moved(float x, float y);
  void Released(float x, float y);

 private:
  static bool Listed(const cTouch& slot, bool includeUnknown);
};

}  // namespace zyr
