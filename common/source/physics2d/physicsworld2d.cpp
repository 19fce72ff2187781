/*
 * Builds and tears down the single Box2D world that the other 2D code reaches through
 * g_pPhysicsWorld. Creating a world first deletes the earlier one, and deleting makes the holders
 * of body pointers let go before the memory is freed. Start-up then adds walls at fixed places,
 * while the master reset fits them to the current area.
 */
#include "physics2d/physicsworld2d.h"

#include "box2d/box2d.h"
#include "physics2d/cphysicsforce.h"
#include "physics2d/debugdraw.h"
#include "physics2d/joints2d.h"
#include "physics2d/mydestructionlistener.h"
#include "physics2d/physicsqueries.h"
#include "physics2d/physicssettings.h"
#include "physics2d/physicswalls.h"
#include "sprites/csprite.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

b2World* g_pPhysicsWorld = nullptr;
b2Body* g_pGroundBody = nullptr;

void CreatePhysicsWorld2D() {
  static MyDestructionListener* listener = new MyDestructionListener;  // made once, kept for later worlds
  DeletePhysicsWorld2D();
  g_pPhysicsWorld = new b2World(b2Vec2(0.0f, 10.0f));
  g_pPhysicsWorld->SetDestructionListener(listener);
  g_pPhysicsWorld->SetDebugDraw(&GetDebugDraw());
  b2BodyDef ground;
  g_pGroundBody = g_pPhysicsWorld->CreateBody(&ground);
}

void DeletePhysicsWorld2D() {
  if (!g_pPhysicsWorld) return;
  for (cSprite* sprite = cSprite::GetFirstSprite(); sprite; sprite = sprite->GetNextSprite()) sprite->ForgetBody();
  ForgetPhysicsWalls();
  ForgetSteppedQueries();
  Reset2DJoints();
  DeleteAllPhysicsForces();
  delete g_pPhysicsWorld;
  g_pPhysicsWorld = nullptr;
  g_pGroundBody = nullptr;
}

void InitPhysics2D() {
  CreatePhysicsWorld2D();
  CreateStartUpPhysicsWalls();
  GetDebugDraw().SetShader(ZYRShader::g_pDefaultColor);
}

void Reset2DPhysicsSettingsAndWalls() {
  // Comes before the walls, because each is built at the scale in force and one already on is not
  // refitted.
  GetPhysicsSettings() = PhysicsSettings{};
  SetPhysicsWallBottom(1);
  SetPhysicsWallTop(1);
  SetPhysicsWallLeft(1);
  SetPhysicsWallRight(1);
}

}  // namespace zyr
