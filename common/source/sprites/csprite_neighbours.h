// What a sprite tells the 2D physics. That subsystem brings the definitions; until it exists the
// definitions in csprite_neighbours.cpp do nothing.
#pragma once

namespace zyr {

class cSprite;

// The offset point or the angle changed: a body follows the sprite.
void PhysicsSpriteMoved(cSprite* sprite);
// Size, scale, offset or flips changed: the shapes follow, rebuilt when asked.
void PhysicsSpriteReshaped(cSprite* sprite, bool rebuildShape);
// The per-frame update: the sprite follows its body.
void PhysicsSpriteFollowBody(cSprite* sprite);
// A clone takes copies of the source's shapes.
void PhysicsSpriteCloned(cSprite* clone, const cSprite& source);
// The sprite's body and shapes are destroyed.
void PhysicsSpriteDestroyed(cSprite* sprite);

}  // namespace zyr
