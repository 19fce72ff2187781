// Islands solved on worker threads give the same world as one lane: 200 piles of 10 boxes on one
// shared ground and four chains hinged to it, 600 steps with 1, 2 and 8 workers, compared byte
// for byte (positions, angles and velocities of every body); and the same with bullets fired into
// the piles and bodies made and deleted between steps.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "box2d/box2d.h"
#include "support/physics2d_scenes.h"

namespace {

std::vector<float> RunManyIslands(int32 workers, int32* islands) {
  b2World world(b2Vec2(0.0f, -10.0f));
  world.SetWorkerThreads(workers);
  scenes2d::BuildManyIslands(world, 200, 10, 4, 10);
  *islands = 0;
  for (int i = 0; i < 600; ++i) {
    world.Step(1.0f / 60.0f, 8, 3);
    *islands = std::max(*islands, world.GetIslandCount());
  }
  return scenes2d::State(world);
}

TEST(WorldDeterminism, ManyIslandsMatchOneLaneByteForByte) {
  int32 islands = 0;
  const std::vector<float> reference = RunManyIslands(1, &islands);
  EXPECT_EQ(islands, 204);
  for (int32 workers : {2, 8}) {
    const std::vector<float> threaded = RunManyIslands(workers, &islands);
    ASSERT_EQ(threaded.size(), reference.size());
    EXPECT_EQ(0, std::memcmp(threaded.data(), reference.data(), reference.size() * sizeof(float)))
        << workers << " workers";
  }
}

// Every step fires a bullet at the piles and drops a box on them; from step 40 on the oldest of
// those goes each step, so bodies are made and deleted while islands are solved on the workers.
std::vector<float> RunWithBulletsAndChurn(int32 workers) {
  b2World world(b2Vec2(0.0f, -10.0f));
  world.SetWorkerThreads(workers);
  scenes2d::BuildManyIslands(world, 40, 6, 2, 8);
  std::deque<b2Body*> added;
  for (int i = 0; i < 300; ++i) {
    b2Body* bullet = scenes2d::AddBox(world, b2Vec2(-60.0f, 1.0f + float(i % 5)), 0.1f);
    bullet->SetBullet(true);
    bullet->SetLinearVelocity(b2Vec2(150.0f, 0.0f));
    added.push_back(bullet);
    added.push_back(scenes2d::AddBox(world, b2Vec2(-38.0f + float(i % 39) * 2.0f, 12.0f), 0.3f));
    if (i >= 40) {
      for (int k = 0; k < 2; ++k) {
        world.DestroyBody(added.front());
        added.pop_front();
      }
    }
    world.Step(1.0f / 60.0f, 8, 3);
  }
  return scenes2d::State(world);
}

TEST(WorldDeterminism, BulletsAndBodiesMadeAndDeletedBetweenStepsMatchOneLaneByteForByte) {
  const std::vector<float> reference = RunWithBulletsAndChurn(1);
  for (int32 workers : {2, 8}) {
    const std::vector<float> threaded = RunWithBulletsAndChurn(workers);
    ASSERT_EQ(threaded.size(), reference.size());
    EXPECT_EQ(0, std::memcmp(threaded.data(), reference.data(), reference.size() * sizeof(float)))
        << workers << " workers";
  }
}

}  // namespace
