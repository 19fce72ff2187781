// The sprite a body belongs to (its user data), or null for a body without one (the walls).
#pragma once

#include "box2d/b2_body.h"
#include "box2d/b2_fixture.h"

namespace zyr {

class cSprite;

inline cSprite* SpriteOf(const b2Body* body) {
  return reinterpret_cast<cSprite*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}
inline cSprite* SpriteOf(const b2Fixture* fixture) { return SpriteOf(fixture->GetBody()); }

}  // namespace zyr
