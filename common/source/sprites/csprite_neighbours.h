// What a sprite tells the 2D physics. That subsystem brings the definitions; until it exists the
// definitions in csprite_neighbours.cpp do nothing.
#pragma once

namespace zyr {

class cSprite;

// The offset point or the angle changed: a body follows the sprite.
void PhysicsSpriteMoved(cSprite* sprite);
// The per-frame update: the sprite follows its body.
void PhysicsSpriteFollowBody(cSprite* sprite);

}  // namespace zyr
