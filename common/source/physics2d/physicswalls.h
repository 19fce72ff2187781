// The four screen walls: static boxes just outside the edges of the virtual area that keep
// bodies on the screen. A wall body has no sprite.
#pragma once

class b2Body;

namespace zyr {

enum PhysicsWall { kWallBottom, kWallRight, kWallLeft, kWallTop, kWallCount };

// The wall's body, or null while it is off.
b2Body* GetPhysicsWall(PhysicsWall wall);
// Engine start-up, on a new world: all four walls for the 100 x 100 start-up area, each centre
// 1.1 units outside its edge; the first refit moves them to their places.
void CreateStartUpPhysicsWalls();
// The world went with the walls in it.
void ForgetPhysicsWalls();
// The largest physics scale at which the walls of the virtual area lie within the 2D world's
// length limit (physics2d/finitevalues.h).
double PhysicsScaleLimit();

}  // namespace zyr
