#include "physics2d/physicsworld2d.h"

#include "box2d/box2d.h"

namespace zyr {

b2World* g_pPhysicsWorld = nullptr;
b2Body* g_pGroundBody = nullptr;

void CreatePhysicsWorld2D() {
  DeletePhysicsWorld2D();
  g_pPhysicsWorld = new b2World(b2Vec2(0.0f, 10.0f));
  b2BodyDef ground;
  g_pGroundBody = g_pPhysicsWorld->CreateBody(&ground);
}

void DeletePhysicsWorld2D() {
  delete g_pPhysicsWorld;
  g_pPhysicsWorld = nullptr;
  g_pGroundBody = nullptr;
}

}  // namespace zyr
