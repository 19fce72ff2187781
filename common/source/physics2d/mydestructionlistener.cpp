#include "physics2d/mydestructionlistener.h"

#include "box2d/b2_joint.h"
#include "core/registries.h"

namespace zyr {

void MyDestructionListener::SayGoodbye(b2Joint* joint) {
  physicsJoint2DRegistry.RemoveItem(uint32_t(joint->GetUserData().pointer));
}

}  // namespace zyr
