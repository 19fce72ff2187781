// The engine's one 2D physics world and its ground body, the fixed partner of joints.
#pragma once

class b2Body;
class b2World;

namespace zyr {

extern b2World* g_pPhysicsWorld;
extern b2Body* g_pGroundBody;

// A new world with gravity (0, 10) in world units, the destruction listener, the debug drawer and
// a static ground body at the origin without fixtures; an earlier world goes with everything
// in it.
void CreatePhysicsWorld2D();
// Ends the world's workers and frees it; sprites, walls and queries forget its bodies, the joint
// registry is emptied (issued IDs start again above 100000) and the forces go. Clean-up and
// master reset.
void DeletePhysicsWorld2D();
// Engine start-up: the world and the four walls of the 100 x 100 start-up area; the debug drawer
// takes the default colour shader.
void InitPhysics2D();
// The frame's update: the step unless the program stepped this frame, then the flag cleared.
void UpdatePhysics2D(float seconds);

// Master reset, once CreatePhysicsWorld2D has made the new world: the settings back to their
// start-up values (the stepped flag and the physics time included), then the four walls on,
// fitted to the area.
void Reset2DPhysicsSettingsAndWalls();

}  // namespace zyr
