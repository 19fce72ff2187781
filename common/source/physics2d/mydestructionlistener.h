// The world's destruction listener: a joint that goes with its body leaves the joint registry.
#pragma once

#include "box2d/b2_world_callbacks.h"

namespace zyr {

class MyDestructionListener : public b2DestructionListener {
 public:
  void SayGoodbye(b2Fixture*) override {}
  // The joint's user data holds its registry ID; the world frees the joint itself.
  void SayGoodbye(b2Joint* joint) override;
};

}  // namespace zyr
