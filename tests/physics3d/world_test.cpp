// The 3D physics world: the no-world message, creation, deletion, reset, stepping by the clock
// and the speed limit.
#include <chrono>
#include <functional>
#include <thread>

#include "physics3d_fixture.h"

namespace physics3dtest {
namespace {

using World = Physics;

TEST_F(World, EveryFamilyReportsTheMissingWorld) {
  const uint32_t obj = zyr::CreateObjectBox(1, 1, 1);
  const uint32_t vec = zyr::CreateVector3(1, 1, 1);
  const std::function<void()> commands[] = {
      [] { zyr::Delete3DPhysicsWorld(); },
      [] { zyr::Reset3DPhysicsWorld(); },
      [] { zyr::Step3DPhysicsWorld(); },
      [] { zyr::Set3DPhysicsGravity(0, 0, 0); },
      [] { EXPECT_EQ(zyr::Get3DPhysicsActiveObjects(), 0); },
      [] { EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 0); },
      [] { EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 0); },
      [&] { zyr::Create3DPhysicsDynamicBody(obj); },
      [&] { zyr::Create3DPhysicsStaticBody(obj); },
      [&] { zyr::Create3DPhysicsKinematicBody(obj); },
      [&] { zyr::Delete3DPhysicsBody(obj); },
      [&] { zyr::SetObjectShapeBox(obj, vec); },
      [&] { zyr::SetObjectShapeSphere(obj); },
      [&] { zyr::AddObjectShapeBox(obj, vec, vec, vec); },
      [] { EXPECT_EQ(zyr::Create3DPhysicsStaticPlane(0, 1, 0, 0), 0u); },
      [] { zyr::Set3DPhysicsStaticPlaneRotation(100001, 0, 0, 0); },
  };
  for (size_t i = 0; i < std::size(commands); ++i) {
    commands[i]();
    EXPECT_EQ(TakeMessages(), Line("The physics world does not exist ")) << "command " << i;
  }
  // The vector form of the gravity command checks its vector first and the world silently.
  zyr::Set3DPhysicsGravity(vec);
  EXPECT_EQ(TakeMessages(), "");
  zyr::Set3DPhysicsGravity(7u);
  EXPECT_EQ(TakeMessages(), Line("Set3DPhysicsGravity: vector ID is not valid"));
}

TEST_F(World, SecondCreateLeavesTheFirstCurrentAndDeleteEmptiesTheArray) {
  zyr::Create3DPhysicsWorld();
  zyr::Create3DPhysicsWorld(1);
  EXPECT_EQ(zyr::GetCurrent3DPhysicsWorld()->GetScale(), 40);
  zyr::Delete3DPhysicsWorld();
  EXPECT_FALSE(zyr::Has3DPhysicsWorld());
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(World, ResetRestoresGravityDeletesWorldItemsAndKeepsVectors) {
  zyr::Create3DPhysicsWorld(20);
  const uint32_t vec = zyr::CreateVector3(1, 2, 3);
  BoxWithBody(10, 10, 10, zyr::Create3DPhysicsDynamicBody);
  zyr::Create3DPhysicsStaticPlane(0, 1, 0, 0);
  zyr::Set3DPhysicsGravity(0, 0, 0);
  ASSERT_EQ(zyr::Get3DPhysicsTotalObjects(), 2);

  zyr::Reset3DPhysicsWorld();
  EXPECT_EQ(zyr::GetCurrentDynamicsWorld3D()->getGravity(), btVector3(0, -10, 0));
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 0);
  EXPECT_EQ(zyr::rigidBodies3D.GetItemCount(), 0u);
  EXPECT_EQ(zyr::staticPlanes3D.GetItemCount(), 0u);
  EXPECT_EQ(zyr::GetCurrent3DPhysicsWorld()->GetScale(), 20);
  EXPECT_EQ(zyr::GetVector3Y(vec), 2);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(World, StepsByTheClockInWholeMilliseconds) {
  zyr::Create3DPhysicsWorld();
  const uint32_t box = BoxWithBody(10, 10, 10, zyr::Create3DPhysicsDynamicBody, 100);
  // Two steps within one millisecond: the second takes no time and moves nothing. A busy
  // machine may let the clock move on between them, so a few tries are allowed.
  bool sameMillisecond = false;
  for (int attempt = 0; attempt < 5 && !sameMillisecond; ++attempt) {
    zyr::Step3DPhysicsWorld();
    const float y = zyr::GetObjectY(box);
    zyr::Step3DPhysicsWorld();
    if (zyr::GetCurrent3DPhysicsWorld()->GetStepMilliseconds() != 0) continue;
    sameMillisecond = true;
    EXPECT_EQ(zyr::GetObjectY(box), y);
  }
  EXPECT_TRUE(sameMillisecond);

  const float y = zyr::GetObjectY(box);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  zyr::Step3DPhysicsWorld();
  EXPECT_GE(zyr::GetCurrent3DPhysicsWorld()->GetStepMilliseconds(), 60);
  EXPECT_LT(zyr::GetObjectY(box), y);
}

TEST_F(World, FreeFallStopsGainingSpeedAtTheLimit) {
  zyr::Create3DPhysicsWorld();
  const uint32_t box = BoxWithBody(10, 10, 10, zyr::Create3DPhysicsDynamicBody, 0);
  StepFixed(240);  // 4 s: unlimited, the fall would reach 40 units per second
  EXPECT_NEAR(Body(box)->getLinearVelocity().length(), 30, 0.001);
  const float y = zyr::GetObjectY(box);
  StepFixed(6);
  // Object units per second at s 40; each step adds one step of gravity before the limit.
  EXPECT_NEAR((y - zyr::GetObjectY(box)) * 10, 1200 + 10.0 / 60 * 40, 0.5);
}

TEST_F(World, CountsAwakeBodiesOnly) {
  zyr::Create3DPhysicsWorld();
  BoxWithBody(10, 10, 10, zyr::Create3DPhysicsDynamicBody);
  BoxWithBody(10, 10, 10, zyr::Create3DPhysicsKinematicBody);
  BoxWithBody(10, 10, 10, zyr::Create3DPhysicsStaticBody);
  zyr::Create3DPhysicsStaticPlane(0, 1, 0, -1000);
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 4);
  EXPECT_EQ(zyr::Get3DPhysicsActiveObjects(), 2);
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 0);
}

}  // namespace
}  // namespace physics3dtest
