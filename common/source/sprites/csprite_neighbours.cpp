// The engine has no 2D physics or tweens yet, so a sprite has no body, shapes or tweens to tell.
#include "sprites/csprite_neighbours.h"

namespace zyr {

void DeleteTweenTarget(void*) {}
void PhysicsSpriteMoved(cSprite*) {}
void PhysicsSpriteReshaped(cSprite*, bool) {}
void PhysicsSpriteFollowBody(cSprite*) {}
void PhysicsSpriteCloned(cSprite*, const cSprite&) {}
void PhysicsSpriteDestroyed(cSprite*) {}

}  // namespace zyr
