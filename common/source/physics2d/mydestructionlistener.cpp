/*
 * Passes each joint the world destroys by itself to the joint registry, which forgets it.
 */
#include "physics2d/mydestructionlistener.h"

#include "physics2d/joints2d.h"

namespace zyr {

void MyDestructionListener::SayGoodbye(b2Joint* joint) { RemoveJointID(joint); }

}  // namespace zyr
