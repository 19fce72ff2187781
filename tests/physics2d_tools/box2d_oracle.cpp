// Unmodified Box2D 2.4.1 as the oracle of the engine's 2D world: runs a named scene for a number of
// steps of 1/60 s and prints every body's position and angle after each step, one body a line.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "box2d/box2d.h"
#include "support/physics2d_scenes.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: box2d_oracle box|pendulum|fast steps\n");
    return 2;
  }
  b2World world(b2Vec2(0.0f, -10.0f));
  if (std::strcmp(argv[1], "box") == 0) {
    scenes2d::BuildFallingBox(world);
  } else if (std::strcmp(argv[1], "pendulum") == 0) {
    scenes2d::BuildPendulum(world);
  } else if (std::strcmp(argv[1], "fast") == 0) {
    scenes2d::BuildFastBoxes(world);
  } else {
    std::fprintf(stderr, "unknown scene %s\n", argv[1]);
    return 2;
  }
  const int steps = std::atoi(argv[2]);
  for (int i = 0; i < steps; ++i) {
    world.Step(1.0f / 60.0f, 8, 3);
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
      std::printf("%.9g %.9g %.9g\n", b->GetPosition().x, b->GetPosition().y, b->GetAngle());
    }
  }
  return 0;
}
