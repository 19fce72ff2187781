// The engine has no 2D bodies or tweens yet, so a sprite has no body or tweens to tell.
#include "sprites/csprite_neighbours.h"

namespace zyr {

void DeleteTweenTarget(void*) {}
void PhysicsSpriteMoved(cSprite*) {}
void PhysicsSpriteFollowBody(cSprite*) {}

}  // namespace zyr
