// The 3D physics world: the no-world message, creation, deletion, reset, stepping by the clock
// and the speed limit.
#include <functional>

#include "physics3d_fixture.h"

namespace physics3dtest {
namespace {

using World = Physics;

// The object and the vector are valid, so the missing world is the only thing left to complain
// about. No plane has the ID 100001, yet the world message is expected: the world is checked
// before the plane ID.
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
  // The commands carry no names, so the index in the failure text tells which entry broke. Each
  // must produce the message exactly once.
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

TEST_F(World, ASecondCreateIsRefusedAndDeleteEmptiesTheArray) {
  zyr::Create3DPhysicsWorld();
  zyr::Create3DPhysicsWorld(1);
  EXPECT_EQ(TakeMessages(), Line("Create3DPhysicsWorld: The physics world already exists"));
  // The refused call asked for scale 1. Still reading 40, the default, shows that the first world
  // was neither replaced nor changed.
  EXPECT_EQ(zyr::GetCurrent3DPhysicsWorld()->GetScale(), 40);
  zyr::Delete3DPhysicsWorld();
  EXPECT_FALSE(zyr::Has3DPhysicsWorld());
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(World, ScalesAndGravitiesThatAreNoNumbersAreRefused) {
  // Lengths are divided by the scale, so it has to be positive and finite. Only the presence of a
  // message is checked, not its wording.
  for (const float scale : {0.0f, -40.0f, NAN, INFINITY}) {
    zyr::Create3DPhysicsWorld(scale);
    EXPECT_FALSE(zyr::Has3DPhysicsWorld()) << scale;
    EXPECT_NE(TakeMessages(), "") << scale;
  }
  zyr::Create3DPhysicsWorld();
  // Creating a vector with a NaN component is accepted without a message; the value is refused
  // only when it is used as gravity.
  const uint32_t vec = zyr::CreateVector3(0, NAN, 0);
  zyr::Set3DPhysicsGravity(0, NAN, 0);
  zyr::Set3DPhysicsGravity(vec);
  EXPECT_EQ(TakeMessages(), Line("Set3DPhysicsGravity: The values must be finite numbers") +
                                Line("Set3DPhysicsGravity: The values must be finite numbers"));
  // Both refused calls must leave the default gravity in place.
  EXPECT_EQ(zyr::GetCurrentDynamicsWorld3D()->getGravity(), btVector3(0, -10, 0));
}

TEST_F(World, ResetRestoresGravityDeletesWorldItemsAndKeepsVectors) {
  // Scale 20 differs from the default, so the check after the reset can tell a kept scale from a
  // restored default.
  zyr::Create3DPhysicsWorld(20);
  const uint32_t vec = zyr::CreateVector3(1, 2, 3);
  BoxWithBody(10, 10, 10, zyr::Create3DPhysicsDynamicBody);
  zyr::Create3DPhysicsStaticPlane(0, 1, 0, 0);
  zyr::Set3DPhysicsGravity(0, 0, 0);
  // Stops the test if the setup failed, as the zero counts after the reset would then prove
  // nothing.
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

TEST_F(World, StepsByTheClockInWholeMillisecondsAndCarriesTheFraction) {
  zyr::Create3DPhysicsWorld();
  const uint32_t box = BoxWithBody(10, 10, 10, zyr::Create3DPhysicsDynamicBody, 100);
  // 20.4 ms are cut to 20 and 0.4 ms is carried. Adding nothing leaves 0.4, so the next step is 0;
  // adding 0.6 ms then makes a full 1.
  Frames(1, 0.0204);
  EXPECT_EQ(zyr::GetCurrent3DPhysicsWorld()->GetStepMilliseconds(), 20);
  // A step within the same millisecond takes no time and moves nothing.
  const float y = zyr::GetObjectY(box);
  Frames(1, 0);
  EXPECT_EQ(zyr::GetCurrent3DPhysicsWorld()->GetStepMilliseconds(), 0);
  EXPECT_EQ(zyr::GetObjectY(box), y);
  // The 0.4 ms left over counts towards the next step.
  Frames(1, 0.0006);
  EXPECT_EQ(zyr::GetCurrent3DPhysicsWorld()->GetStepMilliseconds(), 1);
  // 60 ms span more than three internal steps of 1/60 s, so the box must have fallen by the check
  // below.
  Frames(1, 0.06);
  EXPECT_EQ(zyr::GetCurrent3DPhysicsWorld()->GetStepMilliseconds(), 60);
  EXPECT_LT(zyr::GetObjectY(box), y);
}

// A body coasting without gravity measures the time simulated: at any frame rate it keeps up with
// the clock to within one internal step.
TEST_F(World, PhysicsTimeKeepsUpWithTheClockAtAnyFrameRate) {
  // The rates differ in what truncation would cost. At 144 frames a second a frame lasts about
  // 6.94 ms; dropping the fraction would simulate 1440 times 6 ms, or 8.64 s instead of 10. At 250
  // a frame is 4 ms, shorter than an internal step, so unused time has to add up across frames.
  for (const double fps : {60.0, 144.0, 250.0}) {
    zyr::Create3DPhysicsWorld(1);
    zyr::Set3DPhysicsGravity(0, 0, 0);
    const uint32_t box = BoxWithBody(1, 1, 1, zyr::Create3DPhysicsDynamicBody);
    Body(box)->setLinearVelocity(btVector3(10, 0, 0));
    const int frames = int(10 * fps);
    Frames(frames, 1 / fps);
    // At a constant 10 units per second, the distance divided by 10 is the simulated time in
    // seconds.
    const double simulated = Body(box)->getWorldTransform().getOrigin().x() / 10;
    EXPECT_NEAR(simulated, frames / fps, 1.0 / 60 + 0.001) << fps << " frames a second";
    // Needed before the next round, because creating a world while one exists is refused.
    zyr::Delete3DPhysicsWorld();
  }
}

TEST_F(World, FreeFallStopsGainingSpeedAtTheLimit) {
  zyr::Create3DPhysicsWorld();
  const uint32_t box = BoxWithBody(10, 10, 10, zyr::Create3DPhysicsDynamicBody, 0);
  StepFixed(240);  // 4 s: unlimited, the fall would reach 40 units per second
  // Gravity of 10 reaches the limit of 30 after 3 s, so the last second of the fall must add
  // nothing.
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
  // The dynamic and the kinematic body count as awake; the static body and the plane appear only
  // in the total. No step is run, so nothing has had time to fall asleep.
  EXPECT_EQ(zyr::Get3DPhysicsActiveObjects(), 2);
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 0);
}

}  // namespace
}  // namespace physics3dtest
