// The engine's world against unmodified Box2D 2.4.1 built from the same source: a box falling onto
// the ground, a pendulum and fast boxes stopped by continuous collision stay within 1e-4 world
// units and radians of it over 300 steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "box2d/box2d.h"
#include "support/physics2d_scenes.h"

namespace {

std::vector<float> OracleTrack(const char* scene, int steps) {
  const std::string command = std::string(ZYR_BOX2D_ORACLE) + " " + scene + " " + std::to_string(steps);
  std::vector<float> track;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return track;
  float x, y, a;
  while (std::fscanf(pipe, "%f %f %f", &x, &y, &a) == 3) track.insert(track.end(), {x, y, a});
  pclose(pipe);
  return track;
}

template <class Build>
std::vector<float> EngineTrack(Build build, int steps) {
  b2World world(b2Vec2(0.0f, -10.0f));
  build(world);
  std::vector<float> track;
  for (int i = 0; i < steps; ++i) {
    world.Step(1.0f / 60.0f, 8, 3);
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
      track.insert(track.end(), {b->GetPosition().x, b->GetPosition().y, b->GetAngle()});
  }
  return track;
}

void ExpectClose(const std::vector<float>& engine, const std::vector<float>& oracle) {
  ASSERT_EQ(engine.size(), oracle.size());
  float worst = 0.0f;
  for (size_t i = 0; i < engine.size(); ++i) worst = std::max(worst, std::fabs(engine[i] - oracle[i]));
  EXPECT_LE(worst, 1e-4f);
}

TEST(WorldOracle, FallingBoxFollowsStockBox2D) {
  const auto oracle = OracleTrack("box", 300);
  ASSERT_EQ(oracle.size(), 300u * 2 * 3);
  // The box has landed and rests on the ground.
  EXPECT_NEAR(oracle[oracle.size() - 5], 0.5f, 0.02f);
  ExpectClose(EngineTrack([](b2World& w) { scenes2d::BuildFallingBox(w); }, 300), oracle);
}

TEST(WorldOracle, PendulumFollowsStockBox2D) {
  const auto oracle = OracleTrack("pendulum", 300);
  ASSERT_EQ(oracle.size(), 300u * 2 * 3);
  ExpectClose(EngineTrack([](b2World& w) { scenes2d::BuildPendulum(w); }, 300), oracle);
}

TEST(WorldOracle, ContinuousCollisionFollowsStockBox2D) {
  const auto oracle = OracleTrack("fast", 300);
  ASSERT_EQ(oracle.size(), 300u * 4 * 3);
  // Bodies are listed newest first: the shot box stopped in front of the wall, the thrown one on
  // the ground.
  EXPECT_LT(oracle[oracle.size() - 9], 6.0f);
  EXPECT_GT(oracle[oracle.size() - 11], 0.0f);
  ExpectClose(EngineTrack([](b2World& w) { scenes2d::BuildFastBoxes(w); }, 300), oracle);
}

}  // namespace
