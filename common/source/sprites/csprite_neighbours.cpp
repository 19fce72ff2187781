// The engine has no 2D bodies yet, so a sprite has no body to tell.
#include "sprites/csprite_neighbours.h"

namespace zyr {

void PhysicsSpriteMoved(cSprite*) {}
void PhysicsSpriteFollowBody(cSprite*) {}

}  // namespace zyr
