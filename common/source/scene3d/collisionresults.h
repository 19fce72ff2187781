// The outcome of the 3D object ray casts, sphere casts and sphere slides: the nearest hit's
// position, normal, distance, bounce and slide, and the object and face hit. Slot 0 holds the
// best hit so far; its distance is the bound that nearer hits must beat.
#pragma once

#include <cstdint>
#include <vector>

#include "core/zyrvector.h"

namespace zyr {

class ZYRQuaternion;

struct CollisionSlot {
  ZYRVector hit;
  ZYRVector normal;
  ZYRVector bounce;
  ZYRVector slide;
  float distance = 0;
  uint32_t objectId = 0;
  int32_t faceId = 0;
};

class CollisionResults {
 public:
  // capacity clamped to 1..500
  explicit CollisionResults(int capacity);

  // capacity clamped to 4..500; every slot cleared
  void SetCapacity(int capacity);
  int GetCapacity() const { return int(slots_.size()); }
  int GetCount() const { return count_; }

  void Reset(float closest);
  // Scaled mode: hits arrive in the unscaled local frame of an object of this scale, and the
  // query started at localStart in that frame.
  void SetScale(float sx, float sy, float sz, const ZYRVector& localStart);
  // Clears the new-hit mark and scaled mode, before a query in a new local space.
  void ClearMarks() {
    pending_ = false;
    scaled_ = false;
  }

  bool CheckDistance(float distance) const;
  bool CheckDistanceSquared(float squaredDistance) const;
  // Keeps the hit in slot 0 when it is strictly nearer than the best so far.
  void Add(const ZYRVector& position, const ZYRVector& normal, float distance, int32_t faceId);
  // Moves a pending hit out of the object's local space.
  void Transform(const ZYRQuaternion& rotation, uint32_t objectId, float x, float y, float z);
  // After a cast with a hit: normal made unit, position pushed off the surface, bounce and slide.
  void Finalize(const ZYRVector& end, const ZYRVector& ray, bool pushOut);

  void GetHit(ZYRVector& position, ZYRVector& normal, ZYRVector& slide) const;
  void CopySlot(int from, int to);
  // Ends a sphere slide after contact number slot: that slot's slide point becomes the final
  // position, the slot is copied to slot 0 and the hit count is slot.
  void EndSlide(int slot, const ZYRVector& position);
  // The slot at index, or a zero slot for an index outside 0..capacity - 1.
  const CollisionSlot& GetSlot(int index) const;

 private:
  std::vector<CollisionSlot> slots_;
  int count_ = 0;
  bool pending_ = false;
  bool scaled_ = false;
  ZYRVector scale_;
  ZYRVector scaledStart_;
};

}  // namespace zyr
