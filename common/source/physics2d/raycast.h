// The result of the last 2D ray cast: the closest accepted hit, in world units.
#pragma once

#include "box2d/b2_math.h"
#include "box2d/b2_world_callbacks.h"

namespace zyr {

class cSprite;

class MyRayCastCallback : public b2RayCastCallback {
 public:
  // Nothing hit, fraction 1, every category and group accepted.
  void Reset();
  // Fixtures outside the mask (low 16 bits; 0 accepts all) or of another group (0 accepts all)
  // are passed over; a hit clips the ray, so the record ends as the closest.
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

  b2Fixture* fixture = nullptr;
  b2Vec2 point = b2Vec2_zero;
  b2Vec2 normal = b2Vec2_zero;
  float fraction = 1;
  int categoryMask = 0xFFFF;
  int group = 0;
  cSprite* sprite = nullptr;
};

MyRayCastCallback& GetRayCastResult();
void ResetRayCastResult();
// A sprite going away is no longer the hit.
void ForgetRayCastSprite(const cSprite* sprite);

}  // namespace zyr
