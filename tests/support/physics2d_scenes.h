// 2D physics scenes shared by the physics tests, the benchmarks and the program that runs them on
// unmodified Box2D: they use only the world interface both builds have. Gravity points down (-y).
#pragma once

#include <cstring>
#include <vector>

namespace scenes2d {

// A static ground box whose top edge lies at y = 0 between x = -halfWidth and halfWidth.
template <class World>
auto AddGround(World& world, float halfWidth) {
  b2BodyDef def;
  auto* ground = world.CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(halfWidth, 1.0f, b2Vec2(0.0f, -1.0f), 0.0f);
  ground->CreateFixture(&box, 0.0f);
  return ground;
}

template <class World>
auto AddBox(World& world, b2Vec2 position, float halfSize) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = position;
  auto* body = world.CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(halfSize, halfSize);
  body->CreateFixture(&box, 1.0f);
  return body;
}

// A horizontal chain of `links` capsule-like boxes hinged to the ground at `anchor`; it swings down.
template <class World, class Body>
void AddChain(World& world, Body ground, b2Vec2 anchor, int links) {
  b2PolygonShape link;
  link.SetAsBox(0.5f, 0.125f);
  b2RevoluteJointDef joint;
  joint.collideConnected = false;
  Body previous = ground;
  for (int i = 0; i < links; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(anchor.x + 0.5f + i, anchor.y);
    Body body = world.CreateBody(&def);
    body->CreateFixture(&link, 20.0f);
    joint.Initialize(previous, body, b2Vec2(anchor.x + i, anchor.y));
    world.CreateJoint(&joint);
    previous = body;
  }
}

// Many islands on one shared ground: separate piles of boxes, and chains hanging from hinges high
// above the ground beside the piles.
template <class World>
void BuildManyIslands(World& world, int piles, int boxesPerPile, int chains, int linksPerChain) {
  const float spacing = 2.0f;
  const float pilesHalfWidth = 0.5f * spacing * piles;
  auto ground = AddGround(world, pilesHalfWidth + 4.0f * chains * linksPerChain);
  for (int p = 0; p < piles; ++p) {
    const float x = -pilesHalfWidth + spacing * (p + 0.5f);
    for (int b = 0; b < boxesPerPile; ++b) AddBox(world, b2Vec2(x, 0.5f + b), 0.5f);
  }
  for (int c = 0; c < chains; ++c) {
    const float x = pilesHalfWidth + 2.0f + 2.0f * linksPerChain * c;
    AddChain(world, ground, b2Vec2(x, 2.0f * linksPerChain), linksPerChain);
  }
}

// One island: a pyramid of boxes with `rows` boxes in its bottom row.
template <class World>
void BuildPyramid(World& world, int rows) {
  AddGround(world, rows + 10.0f);
  for (int row = 0; row < rows; ++row) {
    const int count = rows - row;
    for (int i = 0; i < count; ++i) {
      AddBox(world, b2Vec2(-0.5f * (count - 1) + i, 0.5f + row), 0.5f);
    }
  }
}

// A box dropped from 10 units onto the ground.
template <class World>
void BuildFallingBox(World& world) {
  AddGround(world, 20.0f);
  AddBox(world, b2Vec2(0.3f, 10.0f), 0.5f);
}

// A box on a revolute hinge, released horizontally.
template <class World>
void BuildPendulum(World& world) {
  auto ground = AddGround(world, 20.0f);
  auto bob = AddBox(world, b2Vec2(4.0f, 10.0f), 0.25f);
  b2RevoluteJointDef joint;
  joint.Initialize(ground, bob, b2Vec2(0.0f, 10.0f));
  world.CreateJoint(&joint);
}

// Continuous collision on every few steps: a box shot at 100 units a second at a thin wall, and one
// thrown down at the ground from high up. Both would pass through without it.
template <class World>
void BuildFastBoxes(World& world) {
  AddGround(world, 20.0f);
  b2BodyDef def;
  def.position.Set(6.0f, 2.0f);
  b2PolygonShape wall;
  wall.SetAsBox(0.05f, 2.0f);
  world.CreateBody(&def)->CreateFixture(&wall, 0.0f);
  AddBox(world, b2Vec2(0.0f, 1.0f), 0.25f)->SetLinearVelocity(b2Vec2(100.0f, 0.0f));
  AddBox(world, b2Vec2(-4.0f, 40.0f), 0.25f)->SetLinearVelocity(b2Vec2(0.0f, -100.0f));
}

// Position, angle and velocities of every body, in body-list order, as raw floats.
template <class World>
std::vector<float> State(World& world) {
  std::vector<float> state;
  for (auto* b = world.GetBodyList(); b; b = b->GetNext()) {
    const b2Vec2 p = b->GetPosition();
    const b2Vec2 v = b->GetLinearVelocity();
    state.insert(state.end(), {p.x, p.y, b->GetAngle(), v.x, v.y, b->GetAngularVelocity()});
  }
  return state;
}

}  // namespace scenes2d
