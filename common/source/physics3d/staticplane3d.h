// Static planes: infinite Bullet planes, each a massless body of its own, registered in
// staticPlanes3D under an issued ID.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "physics3d/baseitem.h"

namespace zyr {

class StaticPlane : public BaseItem {
 public:
  StaticPlane(int32_t id, btRigidBody* body) : BaseItem(id), body(body) {}
  ~StaticPlane() override;

  btRigidBody* GetBody() const { return body; }

 private:
  btRigidBody* body;
};

// False, after the message, when staticPlanes3D holds no plane with a body under the ID.
bool Check3DPhysicsStaticPlaneID(uint32_t planeID, const char* message);

}  // namespace zyr
