// The engine's one 2D physics world and its ground body, the fixed partner of joints.
#pragma once

class b2Body;
class b2World;

namespace zyr {

extern b2World* g_pPhysicsWorld;
extern b2Body* g_pGroundBody;

// A new world with gravity (0, 10) in world units and a static ground body at the origin without
// fixtures; an earlier world goes with everything in it. Start-up and master reset.
void CreatePhysicsWorld2D();
// Ends the world's workers and frees it. Clean-up.
void DeletePhysicsWorld2D();

}  // namespace zyr
