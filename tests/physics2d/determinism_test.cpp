// Islands solved on worker threads give the same world as one lane: 200 piles of 10 boxes on one
// shared ground and four chains hinged to it, 600 steps with 1, 2 and 8 workers, compared byte
// for byte (positions, angles and velocities of every body).
#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
