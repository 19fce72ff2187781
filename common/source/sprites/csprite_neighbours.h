// What a sprite tells the 2D physics and the tweens. Those subsystems bring the definitions;
// until they exist the definitions in csprite_neighbours.cpp do nothing.
#pragma once

namespace zyr {

class cSprite;

// Tween instances whose target is the object are removed.
void DeleteTweenTarget(void* target);
// The offset point or the angle changed: a body follows the sprite.
void PhysicsSpriteMoved(cSprite* sprite);
// The per-frame update: the sprite follows its body.
void PhysicsSpriteFollowBody(cSprite* sprite);

}  // namespace zyr
