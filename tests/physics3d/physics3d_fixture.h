// 3D physics over the object fixture: a world of the given scale, stepped at a fixed 1/60 s or
// through Step3DPhysicsWorld frame by frame on a clock that moves only with the frames, and no
// world or vector left behind.
#pragma once

#include <cmath>

#include "core/registries.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/rigidbody3d.h"
#include "physics3d/staticplane3d.h"
#include "physics3d/vector3d.h"
#include "frame/frametiming.h"
#include "scene3d/object_fixture.h"
#include "support/fixed_clock.h"
#include "zyr.h"

namespace physics3dtest {

class Physics : public scene3dtest::Objects {
 protected:
  Physics() { zyr::PlatformResetTimer(); }
  ~Physics() override {
    if (zyr::Has3DPhysicsWorld()) zyr::Delete3DPhysicsWorld();
    for (zyr::Vector* v = zyr::vectors3D.GetFirst(); v; v = zyr::vectors3D.GetNext()) delete v;
    zyr::vectors3D.ClearAll();
  }

  // Internal steps of 1/60 s, as Step3DPhysicsWorld takes them, without waiting for the clock.
  static void StepFixed(int steps) {
    for (int i = 0; i < steps; ++i)
      zyr::GetCurrentDynamicsWorld3D()->stepSimulation(zyr::PhysicsWorld3D::kFixedStep, 1,
                                                       zyr::PhysicsWorld3D::kFixedStep);
  }

  // Frames as a game runs them: the clock moves by the frame's time, then everyFrame runs (the
  // game's commands) and the world steps.
  template <class EveryFrame>
  void Frames(int count, double seconds, EveryFrame everyFrame) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(seconds);
      everyFrame();
      zyr::Step3DPhysicsWorld();
    }
  }
  void Frames(int count, double seconds) {
    Frames(count, seconds, [] {});
  }

  static btRigidBody* Body(uint32_t objID) { return zyr::Find3DPhysicsBody(objID); }
  static btCollisionShape* Shape(uint32_t objID) { return Body(objID)->getCollisionShape(); }

  // A box object under the ID, or under an issued one when the ID is 0.
  static uint32_t Box(uint32_t id, float w, float h, float l) {
    if (!id) return zyr::CreateObjectBox(w, h, l);
    zyr::CreateObjectBox(id, w, h, l);
    return id;
  }

  // A box object with a body made by create (a Create3DPhysics*Body command).
  static uint32_t BoxWithBody(float w, float h, float l, void (*create)(uint32_t), float y = 0) {
    const uint32_t id = zyr::CreateObjectBox(w, h, l);
    zyr::SetObjectPosition(id, 0, y, 0);
    create(id);
    return id;
  }

  zyrtest::FixedClock clock;
};

}  // namespace physics3dtest
