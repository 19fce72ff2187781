// Character controllers on a mesh floor: walking and turning, jumping only from the ground,
// crouching and standing up once there is room, the facing turn and the refused arguments.
#include "physics3d/charactercontroller3d.h"
#include "physics3d_fixture.h"

namespace physics3dtest {
namespace {

class Controllers : public Physics {
 protected:
  void SetUp() override {
    zyr::Create3DPhysicsWorld(40);
    BoxWithBody(4000, 20, 4000, zyr::Create3DPhysicsStaticBody, -10);  // a mesh floor, top at y 0
    hero = zyr::CreateObjectBox(20, 60, 20);
    zyr::SetObjectPosition(hero, 0, 40, 0);
  }

  void Create(float fx = 0, float fz = 1, float offsetY = 0) {
    zyr::Create3DPhysicsCharacterController(hero, 1, zyr::CreateVector3(0, offsetY, 0), zyr::CreateVector3(fx, 0, fz),
                                            0.5f);
  }
  zyr::CharacterController& Controller() const { return *zyr::characterControllers3D.GetItem(hero); }
  btVector3 Centre() const { return Controller().GetGhost()->getWorldTransform().getOrigin() * 40; }

  // World steps of 1/60 s with the controllers' update after each.
  static void Step(int steps) {
    for (int i = 0; i < steps; ++i) {
      StepFixed(1);
      zyr::UpdateCharacterControllers3D(1000.0f / 60);
    }
  }

  uint32_t hero = 0;
};

TEST_F(Controllers, WalksAlongTheCodeTurnedByTheRotation) {
  Create();
  Step(60);
  const struct {
    float angle;
    int code;
    btVector3 way;
  } cases[] = {
      {0, 1, {0, 0, 1}}, {90, 1, {1, 0, 0}}, {0, 3, {-1, 0, 0}}, {0, 2, {0, 0, -1}}, {0, 5, {0, 0, 0}}, {0, 0, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    zyr::Rotate3DPhysicsCharacterController(hero, c.angle);
    zyr::Move3DPhysicsCharacterController(hero, c.code, 120);
    Step(2);  // the new velocity takes over
    const btVector3 from = Centre();
    Step(30);
    const btVector3 moved = Centre() - from;
    EXPECT_NEAR(moved.y(), 0, 1);
    EXPECT_NEAR(moved.x(), c.way.x() * 60, 3) << c.angle << " " << c.code;
    EXPECT_NEAR(moved.z(), c.way.z() * 60, 3) << c.angle << " " << c.code;
  }
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Controllers, DirectionIsNormalisedAndSpeedScaled) {
  Create();
  zyr::Move3DPhysicsCharacterController(hero, 3.0f, 4.0f, 40);
  EXPECT_FLOAT_EQ(Controller().GetMoveSpeed(), 1);
  EXPECT_LT((Controller().GetWalkDirection() - btVector3(0.6f, 0, 0.8f)).length(), 1e-6);
  zyr::Move3DPhysicsCharacterController(hero, 0.0f, 0.0f, 40);
  EXPECT_TRUE(Controller().GetWalkDirection().isZero());
}

TEST_F(Controllers, SettingsReadBack) {
  Create();
  EXPECT_NEAR(zyr::Get3DPhysicsCharacterControllerMaxSlope(hero), 45, 1e-4);
  EXPECT_NEAR(zyr::Get3DPhysicsCharacterControllerGravity(hero), 29.4, 1e-4);
  zyr::Set3DPhysicsCharacterControllerMaxSlope(hero, 30);
  EXPECT_NEAR(zyr::Get3DPhysicsCharacterControllerMaxSlope(hero), 30, 1e-4);
  zyr::Set3DPhysicsCharacterControllerStepHeight(hero, 2);
  EXPECT_FLOAT_EQ(Controller().getStepHeight(), 2.0f / 40);
  EXPECT_EQ(zyr::Get3DPhysicsCharacterControllerExists(hero), 1);
}

TEST_F(Controllers, JumpsOnlyFromTheGround) {
  zyr::SetObjectPosition(hero, 0, 100, 0);
  Create();
  Step(1);
  const float falling = Centre().y();
  zyr::Jump3DPhysicsCharacterController(hero);
  Step(5);
  EXPECT_LT(Centre().y(), falling);
  Step(120);
  const float ground = Centre().y();
  EXPECT_NEAR(ground, 30, 1);
  zyr::Jump3DPhysicsCharacterController(hero);
  Step(10);
  EXPECT_GT(Centre().y(), ground + 20);
}

TEST_F(Controllers, CrouchingLowersOnlyOnTheGround) {
  Create();
  Step(120);
  const float standing = Centre().y();
  zyr::Crouch3DPhysicsCharacterController(hero);
  // Half height 30 units, crouch scale 0.5.
  EXPECT_NEAR(Centre().y(), standing - 15, 1e-3);
  zyr::Stand3DPhysicsCharacterController(hero);
  EXPECT_NEAR(Centre().y(), standing, 1e-3);

  zyr::Set3DPhysicsCharacterControllerPosition(hero, 0, 400, 0);
  Step(1);
  const float air = Centre().y();
  zyr::Crouch3DPhysicsCharacterController(hero);
  EXPECT_EQ(Centre().y(), air);
  EXPECT_TRUE(Controller().IsCrouching());
}

TEST_F(Controllers, StandingUnderACeilingWaitsUntilItGoes) {
  Create();
  Step(120);
  zyr::Crouch3DPhysicsCharacterController(hero);
  Step(30);
  // The crouched capsule's top is at 30, the ceiling's underside at 31; standing reaches 60.
  const uint32_t ceiling = BoxWithBody(200, 10, 200, zyr::Create3DPhysicsStaticBody, 36);
  Step(1);
  zyr::Stand3DPhysicsCharacterController(hero);
  Step(10);
  EXPECT_TRUE(Controller().IsCrouching());
  zyr::Delete3DPhysicsBody(ceiling);
  Step(1);
  EXPECT_FALSE(Controller().IsCrouching());
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Controllers, FacingTurnsTheObjectAndTheObjectSitsAtCentreMinusOffset) {
  Create(1, 0, 10);
  EXPECT_NEAR(std::remainder(zyr::GetObjectAngleY(hero), 360.0f), -90, 1e-3);
  Step(60);
  EXPECT_NEAR(zyr::GetObjectY(hero), Centre().y() - 10, 1e-3);
  EXPECT_NEAR(std::remainder(zyr::GetObjectAngleY(hero), 360.0f), -90, 1e-3);
  zyr::Crouch3DPhysicsCharacterController(hero);
  Step(1);
  EXPECT_NEAR(zyr::GetObjectY(hero), Centre().y() - 5, 1e-3);
}

TEST_F(Controllers, RefusedArgumentsAndMissingControllers) {
  const uint32_t offset = zyr::CreateVector3();
  zyr::Create3DPhysicsCharacterController(hero, 3, offset, offset, 0.5f);
  zyr::Create3DPhysicsCharacterController(hero, 1, 999, offset, 0.5f);
  zyr::Jump3DPhysicsCharacterController(hero);
  zyr::Move3DPhysicsCharacterController(hero, 1, 10);
  EXPECT_EQ(zyr::Get3DPhysicsCharacterControllerGravity(hero), -1);
  EXPECT_EQ(TakeMessages(), Line("Create3DPhysicsCharacterController: The axis must be 0, 1 or 2") +
                                Line("Create3DPhysicsCharacterController: Vector ID not valid") +
                                Line("Jump3DPhysicsCharacterController: object does not have a controller. ") +
                                Line("Move3DPhysicsCharacterController: Object does not have a controller. ") +
                                Line("Get3DPhysicsCharacterControllerGravity: object does not have a controller. "));
  Create();
  Create();
  EXPECT_EQ(TakeMessages(), Line("Create3DPhysicsCharacterController: Object already has a controller"));
  EXPECT_EQ(zyr::characterControllers3D.GetItemCount(), 1u);
}

TEST_F(Controllers, ThinCrouchGivesAZeroHeightCapsuleAndDeletionCleansUp) {
  const uint32_t objects = zyr::object3DRegistry.GetItemCount();
  zyr::Create3DPhysicsCharacterController(hero, 1, zyr::CreateVector3(), zyr::CreateVector3(0, 0, 1), 0.1f);
  EXPECT_EQ(zyr::object3DRegistry.GetItemCount(), objects + 2);
  Controller().Crouch();
  EXPECT_GE(static_cast<const btCapsuleShape*>(Controller().GetGhost()->getCollisionShape())->getHalfHeight(), 0);
  Step(5);
  zyr::Delete3DPhysicsCharacterController(hero);
  EXPECT_EQ(zyr::object3DRegistry.GetItemCount(), objects);
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 1);
  Create();
  zyr::Reset3DPhysicsWorld();
  EXPECT_EQ(zyr::characterControllers3D.GetItemCount(), 0u);
}

}  // namespace
}  // namespace physics3dtest
