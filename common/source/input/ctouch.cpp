// The touch table and its operations.
#include "input/ctouch.h"

#include "zyr.h"

namespace zyr {
namespace {

// Stands in for id 0 in the table. GetEvent and NewEvent both translate, so callers go on using 0.
constexpr int32_t kZeroId = 0x0FFFFFFF;

cTouch slots[cTouch::kSlots];
// A squared distance: 36 is a movement of 6, and only more than that makes a drag.
int32_t moveThreshold = 36;
// Starting at the end makes GetNextEvent return null until GetFirstEvent is called. There is one
// position for all callers, so iterations cannot be nested.
int nextSlot = cTouch::kSlots;  // of the iteration
bool iterationIncludesUnknown = false;

int32_t StoredId(int32_t id) { return id == 0 ? kZeroId : id; }

}  // namespace

cTouch* cTouch::GetEvent(int32_t id) {
  id = StoredId(id);
  for (cTouch& slot : slots)
    if (slot.active && slot.id == id) return &slot;
  return nullptr;
}

// An id already in the table has its slot wiped and reused, so no id is held twice. Otherwise the
// highest free slot is taken; null means all are in use.
cTouch* cTouch::NewEvent(int32_t id) {
  cTouch* slot = GetEvent(id);
  if (slot) *slot = cTouch{};
  for (int i = kSlots - 1; !slot && i >= 0; --i)
    if (!slots[i].active) slot = &slots[i];
  if (!slot) return nullptr;
  slot->id = StoredId(id);
  slot->active = 1;
  return slot;
}

bool cTouch::Listed(const cTouch& slot, bool includeUnknown) {
  return slot.active && !slot.captured && (includeUnknown || slot.type != kUnknown);
}

cTouch* cTouch::GetFirstEvent(bool includeUnknown) {
  iterationIncludesUnknown = includeUnknown;
  nextSlot = 0;
  return GetNextEvent();
}

cTouch* cTouch::GetNextEvent() {
  while (nextSlot < kSlots) {
    cTouch& slot = slots[nextSlot++];
    if (Listed(slot, iterationIncludesUnknown)) return &slot;
  }
  return nullptr;
}

int cTouch::Count(bool includeUnknown) {
  int count = 0;
  for (const cTouch& slot : slots) count += Listed(slot, includeUnknown);
  return count;
}

// Unlike Count, this has no type filter, and a released event still counts until UpdateAll clears
// it.
bool cTouch::AnyDown() {
  for (const cTouch& slot : slots)
    if (slot.active && !slot.captured) return true;
  return false;
}

// A released event stays readable for the frame after its release.
void cTouch::UpdateAll() {
  // Only an event of unknown type turns into a hold, once held for more than 1; a drag stays a
  // drag however long it lasts.
  const float now = GetRunTime();
  for (cTouch& slot : slots) {
    if (!slot.active) continue;
    slot.timeHeld = now - slot.startTime;
    if (slot.released) slot = cTouch{};
    else if (slot.type == kUnknown && slot.timeHeld > 1) slot.type = kHold;
  }
}

void cTouch::ClearAll() {
  for (cTouch& slot : slots) slot = cTouch{};
}

void cTouch::SetMoveThreshold(int32_t distanceSquared) { moveThreshold = distanceSquared; }

// Sets neither id nor active; NewEvent does that.
void cTouch::Pressed(float x, float y) {
  startX = currentX = lastX = x;
  startY = currentY = lastY = y;
  type = kUnknown;
  released = 0;
  startTime = GetRunTime();
}

void cTouch::Moved(float x, float y) {
  lastX = currentX;
  lastY = currentY;
  currentX = x;
  currentY = y;
  // Measured from the start point rather than the last one, so slow movement adds up. Moving back
  // does not undo the drag, and a hold can still become one.
  const float dx = x - startX, dy = y - startY;
  if (dx * dx + dy * dy > float(moveThreshold)) type = kDrag;
}

void cTouch::Released(float x, float y) {
  // A touch that became neither a drag nor a hold ends as a short one.
  if (type == kUnknown) type = kShort;
  lastX = currentX;
  lastY = currentY;
  currentX = x;
  currentY = y;
  released = 1;
  timeHeld = GetRunTime() - startTime;
}

}  // namespace zyr
