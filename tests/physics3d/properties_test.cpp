// Body properties: unit conversions, mass and static bodies, Bullet's clamps, sleeping, the
// anisotropic modes, group and mask, and the preamble.
#include <functional>
#include <limits>
#include <string>

#include "physics3d_fixture.h"

namespace physics3dtest {
namespace {

using Properties = Physics;

// The direction gives only the heading, and the last argument the speed. (0, 3, 4) has length 5,
// so speed 10 makes (0, 6, 8) in object units and, divided by the default scale 40, (0, 0.15, 0.2)
// in Bullet. The getters multiply back.
TEST_F(Properties, VelocitiesAreObjectUnitsAlongANormalisedDirection) {
  zyr::Create3DPhysicsWorld();
  const uint32_t obj = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  zyr::SetObject3DPhysicsLinearVelocity(obj, 0, 3, 4, 10);
  EXPECT_NEAR((Body(obj)->getLinearVelocity() - btVector3(0, 0.15f, 0.2f)).length(), 0, 1e-6);
  EXPECT_FLOAT_EQ(zyr::GetObject3DPhysicsLinearVelocityY(obj), 6);
  EXPECT_FLOAT_EQ(zyr::GetObject3DPhysicsLinearVelocityZ(obj), 8);
  // The length 2 must drop out: speed 5 along x gives 5 / 40 = 0.125. Angular velocity is scaled
  // like linear velocity.
  const uint32_t v = zyr::CreateVector3(2, 0, 0);
  zyr::SetObject3DPhysicsAngularVelocity(obj, v, 5);
  EXPECT_NEAR((Body(obj)->getAngularVelocity() - btVector3(0.125f, 0, 0)).length(), 0, 1e-6);
  EXPECT_FLOAT_EQ(zyr::GetObject3DPhysicsAngularVelocityX(obj), 5);
  // A zero direction stops the body instead of giving it NaN.
  zyr::SetObject3DPhysicsLinearVelocity(obj, 0, 0, 0, 10);
  zyr::SetObject3DPhysicsAngularVelocity(obj, 0, 0, 0, 10);
  EXPECT_EQ(Body(obj)->getLinearVelocity(), btVector3(0, 0, 0));
  EXPECT_EQ(Body(obj)->getAngularVelocity(), btVector3(0, 0, 0));
  // Only one vector has been created, so the next ID is not in use.
  zyr::SetObject3DPhysicsLinearVelocity(obj, v + 1, 1);
  EXPECT_EQ(TakeMessages(), Line("SetObject3DPhysicsLinearVelocity: vector ID is not valid"));
}

TEST_F(Properties, MassZeroMakesABodyStaticAndAMassDynamicAgain) {
  zyr::Create3DPhysicsWorld();
  const uint32_t fixed = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsKinematicBody);
  // Bullet stores the inverse mass, which is 0 for a kinematic body, and the mass reads back as
  // infinity.
  EXPECT_EQ(zyr::GetObject3DPhysicsMass(fixed), std::numeric_limits<float>::infinity());
  const uint32_t obj = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 200);
  EXPECT_FLOAT_EQ(zyr::GetObject3DPhysicsMass(obj), 5);
  zyr::SetObject3DPhysicsMass(obj, 0);
  EXPECT_TRUE(Body(obj)->isStaticObject());
  StepFixed(30);
  // An exact comparison, since a static body is not moved at all.
  EXPECT_EQ(zyr::GetObjectY(obj), 200);
  zyr::SetObject3DPhysicsMass(obj, 2);
  EXPECT_FALSE(Body(obj)->isStaticOrKinematicObject());
  EXPECT_FLOAT_EQ(zyr::GetObject3DPhysicsMass(obj), 2);
  // Falling shows that the body really takes part in the simulation again, beyond its flags. Half
  // a second is a drop of about 50 units, which keeps it well clear of the kinematic box at y 0.
  StepFixed(30);
  EXPECT_LT(zyr::GetObjectY(obj), 200);
}

TEST_F(Properties, PassedThroughClampedAndConverted) {
  zyr::Create3DPhysicsWorld();
  const uint32_t obj = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  // Bullet clamps damping to the range 0 to 1, so 2 becomes 1 and -1 becomes 0.
  zyr::SetObject3DPhysicsDamping(obj, 2, -1);
  EXPECT_EQ(zyr::GetObject3DPhysicsLinearDamp(obj), 1);
  EXPECT_EQ(zyr::GetObject3DPhysicsAngularDamp(obj), 0);
  // The angular threshold comes first here, whereas Bullet's own setter takes the linear one
  // first. Only the linear one is a length per time and is scaled: 8 / 40 = 0.2, while 0.5 passes
  // unchanged.
  zyr::SetObject3DPhysicsSleepingThreshold(obj, 0.5f, 8);
  EXPECT_FLOAT_EQ(Body(obj)->getAngularSleepingThreshold(), 0.5f);
  EXPECT_FLOAT_EQ(Body(obj)->getLinearSleepingThreshold(), 0.2f);
  EXPECT_FLOAT_EQ(zyr::GetObject3DPhysicsAngularSleepingThreshold(obj), 0.5f);
  EXPECT_FLOAT_EQ(zyr::GetObject3DPhysicsLinearSleepingThreshold(obj), 8);
  zyr::SetObject3DPhysicsFriction(obj, 0.3f);
  zyr::SetObject3DPhysicsRollingFriction(obj, 0.1f);
  zyr::SetObject3DPhysicsRestitution(obj, 0.7f);
  zyr::SetObject3DPhysicsMaxLinearVelocity(obj, 12);
  zyr::SetObject3DPhysicsDeactivationTime(obj, 1.5f);
  EXPECT_FLOAT_EQ(zyr::GetObject3DPhysicsFriction(obj), 0.3f);
  EXPECT_FLOAT_EQ(zyr::GetObject3DPhysicsRollingFriction(obj), 0.1f);
  EXPECT_FLOAT_EQ(zyr::GetObject3DPhysicsRestitution(obj), 0.7f);
  EXPECT_FLOAT_EQ(zyr::GetObject3DPhysicsMaxLinearVelocity(obj), 12);
  EXPECT_FLOAT_EQ(Body(obj)->getDeactivationTime(), 1.5f);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Properties, GroupAndMaskReachBulletAs16BitValues) {
  zyr::Create3DPhysicsWorld();
  const uint32_t obj = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  // 65537 is 0x10001, whose low 16 bits are 1; -1 keeps all its bits set. The getters must still
  // return the full values, so they cannot be read back from Bullet's narrowed ones.
  zyr::SetObject3DPhysicsGroupAndMask(obj, 65537, -1);
  const btBroadphaseProxy* proxy = Body(obj)->getBroadphaseHandle();
  EXPECT_EQ(proxy->m_collisionFilterGroup, 1);
  EXPECT_EQ(proxy->m_collisionFilterMask, -1);
  EXPECT_EQ(zyr::GetObject3DPhysicsGroup(obj), 65537);
  EXPECT_EQ(zyr::GetObject3DPhysicsMask(obj), -1);
  // Changing the filter must leave the body in the world exactly once.
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 1);
  // Bodies of groups outside each other's masks pass through each other.
  const uint32_t floor = BoxWithBody(400, 20, 400, zyr::Create3DPhysicsStaticBody, -10);
  // Group 2 against mask 4, and 4 against 2, share no bit, so the pair is filtered out.
  zyr::SetObject3DPhysicsGroupAndMask(floor, 2, 2);
  zyr::SetObjectPosition(obj, 0, 40, 0);
  zyr::Create3DPhysicsDynamicBody(obj);
  // Set after the body is created anew, so that the filter applies to the body that falls.
  zyr::SetObject3DPhysicsGroupAndMask(obj, 4, 4);
  StepFixed(60);
  // The floor reaches from y -20 to 0, and a box resting on it would have its centre at y 10. One
  // second of free fall from y 40 is about 200 units, so a box that passes through ends far below.
  EXPECT_LT(zyr::GetObjectY(obj), -20);
}

TEST_F(Properties, CanSleepAndAnisotropicFriction) {
  zyr::Create3DPhysicsWorld();
  const uint32_t kinematic = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsKinematicBody);
  zyr::SetObject3DPhysicsCanSleep(kinematic, 1);
  EXPECT_EQ(TakeMessages(), Line("SetObject3DPhysicsCanSleep: Object is not a dynamic body"));
  // The refusal must leave the kinematic body unable to sleep, as it was made.
  EXPECT_EQ(Body(kinematic)->getActivationState(), DISABLE_DEACTIVATION);
  const uint32_t obj = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  zyr::SetObject3DPhysicsCanSleep(obj, 0);
  EXPECT_EQ(Body(obj)->getActivationState(), DISABLE_DEACTIVATION);
  zyr::SetObject3DPhysicsCanSleep(obj, 1);
  // As Bullet's plain setter does not leave DISABLE_DEACTIVATION, allowing sleep again needs the
  // state forced.
  EXPECT_EQ(Body(obj)->getActivationState(), ACTIVE_TAG);
  // A cylinder's axis is an anisotropic direction; mode 3 is reported and applied as bits.
  zyr::SetObjectShapeCylinder(obj, 1);
  zyr::SetObject3DPhysicsAnisotropicFriction(obj, 3);
  EXPECT_EQ(TakeMessages(), Line("SetObject3DPhysicsAnisotropicFriction: In valid parameter. Type = 0,1,2 "));
  // Bullet answers true if either bit of the mode is set. The false after mode 0 therefore proves
  // that both are clear.
  EXPECT_TRUE(Body(obj)->hasAnisotropicFriction(3));
  zyr::SetObject3DPhysicsAnisotropicFriction(obj, 0);
  EXPECT_FALSE(Body(obj)->hasAnisotropicFriction(3));
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Properties, ValuesThatAreNoNumbersAreRefused) {
  zyr::Create3DPhysicsWorld();
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  // The calls capture the box's ID, which a plain function pointer could not do, hence
  // std::function. The rows put the bad number in the speed as well as in the direction, given
  // directly or through a vector.
  const struct {
    const char* command;
    std::function<void()> call;
  } cases[] = {
      {"SetObject3DPhysicsLinearVelocity", [&] { zyr::SetObject3DPhysicsLinearVelocity(box, 0, 1, 0, NAN); }},
      {"SetObject3DPhysicsLinearVelocity",
       [&] { zyr::SetObject3DPhysicsLinearVelocity(box, zyr::CreateVector3(INFINITY, 0, 0), 1); }},
      {"SetObject3DPhysicsAngularVelocity", [&] { zyr::SetObject3DPhysicsAngularVelocity(box, NAN, 0, 0, 1); }},
      {"SetObject3DPhysicsMass", [&] { zyr::SetObject3DPhysicsMass(box, NAN); }},
      {"SetObject3DPhysicsFriction", [&] { zyr::SetObject3DPhysicsFriction(box, INFINITY); }},
      {"SetObject3DPhysicsRestitution", [&] { zyr::SetObject3DPhysicsRestitution(box, NAN); }},
      {"SetObject3DPhysicsDamping", [&] { zyr::SetObject3DPhysicsDamping(box, 0, NAN); }},
      {"SetObject3DPhysicsMaxLinearVelocity", [&] { zyr::SetObject3DPhysicsMaxLinearVelocity(box, NAN); }},
  };
  for (const auto& c : cases) {
    c.call();
    EXPECT_EQ(TakeMessages(), Line(std::string(c.command) + ": The values must be finite numbers"));
  }
  // Read once after every refused call: the mass is still the 5 a box of this size starts with,
  // the body is at rest, and the speed limit is still 30.
  EXPECT_EQ(zyr::GetObject3DPhysicsMass(box), 5);
  EXPECT_TRUE(Body(box)->getLinearVelocity().isZero());
  EXPECT_TRUE(Body(box)->getAngularVelocity().isZero());
  EXPECT_EQ(zyr::GetObject3DPhysicsMaxLinearVelocity(box), 30);
}

TEST_F(Properties, PreambleFailuresChangeNothingAndReadZero) {
  // This test has made neither a world nor an object yet, and the missing world is what gets
  // reported.
  zyr::SetObject3DPhysicsMass(1, 2);
  EXPECT_EQ(TakeMessages(), Line("The physics world does not exist "));
  zyr::Create3DPhysicsWorld();
  const uint32_t bare = zyr::CreateObjectBox(10, 10, 10);
  // A getter that fails returns 0 besides its message, so the 0 here does not mean a static body.
  EXPECT_EQ(zyr::GetObject3DPhysicsMass(bare), 0);
  EXPECT_EQ(TakeMessages(), Line("GetObject3DPhysicsMass: Object does not have a Physics body"));
  // The ID after the last one created belongs to no object, which is reported differently from an
  // object without a body.
  EXPECT_EQ(zyr::GetObject3DPhysicsGroup(bare + 1), 0);
  EXPECT_EQ(TakeMessages(), Line("GetObject3DPhysicsGroup: Object ID Is Not Valid"));
}

}  // namespace
}  // namespace physics3dtest
