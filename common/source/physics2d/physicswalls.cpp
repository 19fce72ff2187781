// The screen walls and the commands that turn them on, off and refit them.
#include "physics2d/physicswalls.h"

#include <algorithm>
#include <cmath>

#include "box2d/box2d.h"
#include "physics2d/finitevalues.h"
#include "physics2d/physicsqueries.h"
#include "physics2d/physicsunits.h"
#include "physics2d/physicsworld2d.h"
#include "zyr.h"

namespace zyr {
namespace {

// Indexed by PhysicsWall, null while a wall is off. The world owns the bodies, so these pointers
// must be cleared when it is deleted.
b2Body* g_walls[kWallCount] = {};

// A wall in virtual units.
struct WallPlace {
  float x, y;  // centre
  float hx, hy;  // half extents
};

// The inner faces of the right and bottom walls lie on the edges of the area, those of the left
// and top walls 0.1 units outside it.
WallPlace FitWall(PhysicsWall wall, float vw, float vh) {
  // For a 100 x 100 area the bottom wall is centred at y = 101 with half height 1, so its inner
  // face is at 100; the left wall is centred at x = -1.1, so its face is at -0.1.
  switch (wall) {
    case kWallBottom: return {vw / 2, vh + 1, vw / 2, 1};
    case kWallRight: return {vw + 1, vh / 2, 1, vh / 2};
    case kWallLeft: return {-1.1f, vh / 2, 1, vh / 2};
    default: return {vw / 2, -1.1f, vw / 2, 1};
  }
}

WallPlace FitCurrentArea(PhysicsWall wall) {
  return FitWall(wall, float(GetVirtualWidth()), float(GetVirtualHeight()));
}

void AddWallBox(b2Body* body, const WallPlace& place) {
  const b2Vec2 half = ToPhysics(place.hx, place.hy);
  b2PolygonShape box;
  box.SetAsBox(half.x, half.y);
  // CreateFixture clones the shape, so the local box may go out of scope.
  body->CreateFixture(&box, 0.0f);
}

b2Body* MakeWall(const WallPlace& place) {
  b2BodyDef def;
  def.position = ToPhysics(place.x, place.y);
  b2Body* body = g_pPhysicsWorld->CreateBody(&def);
  AddWallBox(body, place);
  return body;
}

// Keeps the body and swaps its box, so pointers to the wall stay valid. The contacts are released
// first because DestroyFixture destroys them. A wall has exactly one fixture, so the head of the
// list is the old box.
void RefitWall(b2Body* body, const WallPlace& place) {
  ReleaseBodyContacts(body);
  body->SetTransform(ToPhysics(place.x, place.y), 0.0f);
  body->DestroyFixture(body->GetFixtureList());
  AddWallBox(body, place);
}

void SetWall(PhysicsWall wall, int flag) {
  if (!g_pPhysicsWorld) return;
  // A reference to the slot, so the assignments below update g_walls itself.
  b2Body*& body = g_walls[wall];
  // Zero turns the wall off and any other value turns it on. A wall already in the wanted state is
  // left alone, so repeated calls never stack bodies.
  if (flag == 0) {
    if (!body) return;
    ReleaseBodyContacts(body);
    g_pPhysicsWorld->DestroyBody(body);
    body = nullptr;
  } else if (!body) {
    body = MakeWall(FitCurrentArea(wall));
  }
}

}  // namespace

b2Body* GetPhysicsWall(PhysicsWall wall) { return g_walls[wall]; }

// Finds the farthest wall edge at scale 1 and divides the limit by it. For a 100 x 100 area with
// aspect 1 the right wall reaches 101 + 1 = 102, so the result is kWorldLengthLimit / 102. The
// walls' own thickness keeps reach above zero.
double PhysicsScaleLimit() {
  double reach = 0;
  for (int wall = kWallBottom; wall < kWallCount; ++wall) {
    const WallPlace place = FitCurrentArea(PhysicsWall(wall));
    const double x = std::fabs(place.x) + place.hx, y = (std::fabs(place.y) + place.hy) / PhysicsAspect();
    reach = std::max({reach, x, y});
  }
  return kWorldLengthLimit / reach;
}

// Overwrites the slots without destroying what they held, so it needs a new world with no walls
// yet.
void CreateStartUpPhysicsWalls() {
  const WallPlace bottom = {50, 101.1f, 50, 1}, right = {101.1f, 50, 1, 50};
  const WallPlace left = {-1.1f, 50, 1, 50}, top = {50, -1.1f, 50, 1};
  g_walls[kWallBottom] = MakeWall(bottom);
  g_walls[kWallRight] = MakeWall(right);
  g_walls[kWallLeft] = MakeWall(left);
  g_walls[kWallTop] = MakeWall(top);
}

// Only clears the pointers, since the bodies are freed with the world. A stale one would make
// SetWall take the wall as already on.
void ForgetPhysicsWalls() {
  for (b2Body*& wall : g_walls) wall = nullptr;
}

void SetPhysicsWallBottom(int flag) { SetWall(kWallBottom, flag); }
void SetPhysicsWallLeft(int flag) { SetWall(kWallLeft, flag); }
void SetPhysicsWallRight(int flag) { SetWall(kWallRight, flag); }
void SetPhysicsWallTop(int flag) { SetWall(kWallTop, flag); }

void UpdatePhysicsWalls() {
  for (int wall = kWallBottom; wall < kWallCount; ++wall)
    if (g_walls[wall]) RefitWall(g_walls[wall], FitCurrentArea(PhysicsWall(wall)));
}

}  // namespace zyr
