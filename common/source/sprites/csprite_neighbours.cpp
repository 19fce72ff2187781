// The engine has no 2D physics yet, so a sprite has no body or shapes to tell.
#include "sprites/csprite_neighbours.h"

namespace zyr {

void PhysicsSpriteMoved(cSprite*) {}
void PhysicsSpriteReshaped(cSprite*, bool) {}
void PhysicsSpriteFollowBody(cSprite*) {}
void PhysicsSpriteCloned(cSprite*, const cSprite&) {}
void PhysicsSpriteDestroyed(cSprite*) {}

}  // namespace zyr
