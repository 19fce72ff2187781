// Character controllers on a mesh floor, driven frame by frame through the world step: walking at
// the speed given from the first frame on and not through walls at any speed but along them into a
// corner, nor up a ramp steeper than the maximum slope, nor up through a ceiling, turning, jumping
// only from the ground, crouching (also before the first step, and thinner than the capsule) and
// standing up once there is room, getting out of a wall, the facing turn, the refused arguments,
// finite places however large the values and however small the world's scale, and a controller
// that goes with its object.
#include <algorithm>
#include <functional>
#include <string>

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
  static void StaticBox(float w, float h, float l, const btVector3& at) {
    const uint32_t id = zyr::CreateObjectBox(w, h, l);
    zyr::SetObjectPosition(id, at.x(), at.y(), at.z());
    zyr::Create3DPhysicsStaticBody(id);
  }
  zyr::CharacterController& Controller() const { return *zyr::characterControllers3D.GetItem(hero); }
  btVector3 Centre() const { return Controller().GetGhost()->getWorldTransform().getOrigin() * 40; }

  void Step(int frames) { Frames(frames, 1.0 / 60); }
  // Frames of the given rate with a Move every frame, as a game walks its character.
  void Walk(double seconds, double fps, int code, float speed) {
    Frames(int(seconds * fps + 0.5), 1 / fps, [&] { zyr::Move3DPhysicsCharacterController(hero, code, speed); });
  }

  uint32_t hero = 0;
};

TEST_F(Controllers, WalksAtItsSpeedFromTheFirstFrame) {
  Create();
  const btVector3 start = Centre();
  zyr::Move3DPhysicsCharacterController(hero, 1, 100);
  Frames(1, 0.017);
  EXPECT_NEAR(Centre().z() - start.z(), 100.0 / 60, 0.01);
  for (const double fps : {60.0, 144.0, 250.0}) {
    const btVector3 from = Centre();
    Walk(1, fps, 1, 100);
    // Within one internal step of the clock: Bullet steps in whole 1/60 s.
    EXPECT_NEAR(Centre().z() - from.z(), 100, 100.0 / 60 + 0.01) << fps << " frames a second";
  }
}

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
    const btVector3 from = Centre();
    Walk(0.5, 60, c.code, 120);
    const btVector3 moved = Centre() - from;
    EXPECT_NEAR(moved.y(), 0, 1);
    EXPECT_NEAR(moved.x(), c.way.x() * 60, 2.1) << c.angle << " " << c.code;
    EXPECT_NEAR(moved.z(), c.way.z() * 60, 2.1) << c.angle << " " << c.code;
  }
  EXPECT_EQ(TakeMessages(), "");
}

// Also where one frame's walk is longer than the capsule is thick, and also at thin walls.
TEST_F(Controllers, StopsAtAWallAtAnySpeed) {
  Create();
  for (const float thickness : {20.0f, 2.0f}) {
    const uint32_t wall = zyr::CreateObjectBox(400, 200, thickness);
    zyr::SetObjectPosition(wall, 0, 100, 100 + thickness / 2);  // its near face at z 100
    zyr::Create3DPhysicsStaticBody(wall);
    for (const float speed : {100.0f, 300.0f, 1000.0f, 3000.0f, 1e5f, 1e6f}) {
      zyr::Set3DPhysicsCharacterControllerPosition(hero, 0, 40, 0);
      Walk(2, 60, 1, speed);
      // The capsule's radius is 10.
      EXPECT_NEAR(Centre().z(), 90, 1) << thickness << "-unit wall, " << speed << " units a second";
    }
    zyr::DeleteObject(wall);
  }
}

TEST_F(Controllers, SlidesAlongAWallIntoACornerAtAnySpeed) {
  Create();
  StaticBox(400, 200, 20, btVector3(0, 100, 110));  // its near face at z 100
  StaticBox(20, 200, 400, btVector3(160, 100, 0));  // its near face at x 150
  for (const float speed : {1000.0f, 1e5f, 1e6f}) {
    zyr::Set3DPhysicsCharacterControllerPosition(hero, 0, 40, 0);
    Frames(60, 1.0 / 60, [&] { zyr::Move3DPhysicsCharacterController(hero, 1.0f, 1.0f, speed); });
    EXPECT_NEAR(Centre().x(), 140, 1) << speed << " units a second";
    EXPECT_NEAR(Centre().z(), 90, 1) << speed << " units a second";
  }
}

TEST_F(Controllers, StopsAtTheFootOfARampSteeperThanItsMaxSlope) {
  // A 60-degree ramp rising along z from its foot at z 100.
  const uint32_t ramp = zyr::CreateObjectBox(400, 20, 400);
  zyr::SetObjectRotation(ramp, -60, 0, 0);
  zyr::SetObjectPosition(ramp, 0, 400 * std::sin(btRadians(60)) / 2, 100 + 400 * std::cos(btRadians(60)) / 2);
  zyr::Create3DPhysicsStaticBody(ramp);
  Create();
  Walk(3, 60, 1, 100);
  EXPECT_LT(Centre().y(), 60);
  EXPECT_LT(Centre().z(), 110);
}

TEST_F(Controllers, IsPushedOutOfAWallItWasPlacedIn) {
  StaticBox(400, 200, 40, btVector3(0, 100, 120));  // its near face at z 100
  hero = zyr::CreateObjectBox(40, 80, 40);
  zyr::SetObjectPosition(hero, 0, 50, 95);  // the capsule's front 15 units into the wall
  Create();
  Step(60);
  // Bullet lets a controller overlap what it touches by up to 0.2 physics units (8 here).
  EXPECT_LE(Centre().z(), 88.1f);
}

TEST_F(Controllers, CrouchingBeforeTheFirstStepStaysWhereTheControllerIs) {
  zyr::SetObjectPosition(hero, 50, 40, -50);
  Create();
  zyr::Crouch3DPhysicsCharacterController(hero);
  Step(60);
  // Crouched, half height 15, on the floor at y 0.
  EXPECT_NEAR((Centre() - btVector3(50, 15, -50)).length(), 0, 1);
}

TEST_F(Controllers, AControllerGoesWithItsObject) {
  const uint32_t objects = zyr::object3DRegistry.GetItemCount();
  Create();
  const int bodies = zyr::Get3DPhysicsTotalObjects();
  zyr::DeleteObject(hero);
  EXPECT_EQ(zyr::characterControllers3D.GetItemCount(), 0u);
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), bodies - 1);
  EXPECT_EQ(zyr::object3DRegistry.GetItemCount(), objects - 1);  // the capsule objects too
  Step(10);
  zyr::Delete3DPhysicsCharacterController(hero);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Controllers, DirectionIsNormalisedAndSpeedScaled) {
  Create();
  zyr::Move3DPhysicsCharacterController(hero, 3.0f, 4.0f, 40);
  EXPECT_FLOAT_EQ(Controller().GetMoveSpeed(), 1);
  EXPECT_LT((Controller().GetWalkDirection() - btVector3(0.6f, 0, 0.8f)).length(), 1e-6);
  zyr::Move3DPhysicsCharacterController(hero, 0.0f, 0.0f, 40);
  EXPECT_TRUE(Controller().GetWalkDirection().isZero());
  // Also where the squares of the direction overflow or vanish.
  const btVector3 diagonal(std::sqrt(0.5f), 0, -std::sqrt(0.5f));
  for (const float size : {1e30f, 1e-30f}) {
    zyr::Move3DPhysicsCharacterController(hero, size, -size, 40);
    EXPECT_LT((Controller().GetWalkDirection() - diagonal).length(), 1e-6) << size;
  }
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
  Step(2);  // 16 ms, then 17: the first internal step comes with the second frame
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
  // Half height 30 units, crouch scale 0.5: down 15 at once, and there in the frames after.
  for (const float crouched : {15.0f, 0.0f}) {
    if (crouched != 0) zyr::Crouch3DPhysicsCharacterController(hero);
    else zyr::Stand3DPhysicsCharacterController(hero);
    for (int frame = 0; frame < 5; ++frame) {
      EXPECT_NEAR(Centre().y(), standing - crouched, 1e-3) << "crouched by " << crouched << ", frame " << frame;
      Step(1);
    }
  }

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

TEST_F(Controllers, ValuesThatAreNoNumbersAreRefused) {
  zyr::Create3DPhysicsCharacterController(hero, 1, zyr::CreateVector3(), zyr::CreateVector3(0, 0, 1), NAN);
  zyr::Create3DPhysicsCharacterController(hero, 1, zyr::CreateVector3(0, NAN, 0), zyr::CreateVector3(0, 0, 1), 0.5f);
  // A finite crouch scale whose crouching height overflows.
  zyr::Create3DPhysicsCharacterController(hero, 1, zyr::CreateVector3(), zyr::CreateVector3(0, 0, 1), 1e38f);
  const std::string refused = Line("Create3DPhysicsCharacterController: The values must be finite numbers");
  EXPECT_EQ(TakeMessages(), refused + refused + refused);
  EXPECT_EQ(zyr::Get3DPhysicsCharacterControllerExists(hero), 0);
  Create();
  const btVector3 centre = Centre();
  const struct {
    const char* command;
    std::function<void()> call;
  } cases[] = {
      {"Set3DPhysicsCharacterControllerGravity", [&] { zyr::Set3DPhysicsCharacterControllerGravity(hero, NAN); }},
      {"Set3DPhysicsCharacterControllerFallSpeed", [&] { zyr::Set3DPhysicsCharacterControllerFallSpeed(hero, INFINITY); }},
      {"Set3DPhysicsCharacterControllerJumpSpeed", [&] { zyr::Set3DPhysicsCharacterControllerJumpSpeed(hero, NAN); }},
      {"Set3DPhysicsCharacterControllerMaxSlope", [&] { zyr::Set3DPhysicsCharacterControllerMaxSlope(hero, NAN); }},
      {"Set3DPhysicsCharacterControllerStepHeight", [&] { zyr::Set3DPhysicsCharacterControllerStepHeight(hero, NAN); }},
      {"Set3DPhysicsCharacterControllerPosition", [&] { zyr::Set3DPhysicsCharacterControllerPosition(hero, 0, NAN, 0); }},
      {"Rotate3DPhysicsCharacterController", [&] { zyr::Rotate3DPhysicsCharacterController(hero, INFINITY); }},
      {"Move3DPhysicsCharacterController", [&] { zyr::Move3DPhysicsCharacterController(hero, 1, NAN); }},
      {"Move3DPhysicsCharacterController", [&] { zyr::Move3DPhysicsCharacterController(hero, NAN, 1.0f, 10); }},
  };
  for (const auto& c : cases) {
    c.call();
    EXPECT_EQ(TakeMessages(), Line(std::string(c.command) + ": The values must be finite numbers"));
  }
  Step(30);
  EXPECT_TRUE(std::isfinite(Centre().length()));
  EXPECT_NEAR(Centre().x(), centre.x(), 1e-3);
  EXPECT_NEAR(Centre().z(), centre.z(), 1e-3);
  EXPECT_NEAR(zyr::Get3DPhysicsCharacterControllerGravity(hero), 29.4, 1e-4);
}

// However large, finite values keep the controller and its object at finite places: standing and
// walking on the floor, up in the air after a jump, far ahead at a walk faster than the world is
// wide.
TEST_F(Controllers, ExtremeFiniteValuesKeepItFiniteAndSensible) {
  enum Where { kOnTheFloor, kAbove, kAhead };
  const struct {
    const char* what;
    std::function<void()> set;
    float speed;
    Where where;
  } cases[] = {
      {"jump speed 1e38",
       [&] {
         zyr::Set3DPhysicsCharacterControllerJumpSpeed(hero, 1e38f);
         zyr::Jump3DPhysicsCharacterController(hero);
       },
       100, kAbove},
      {"step height 1e38", [&] { zyr::Set3DPhysicsCharacterControllerStepHeight(hero, 1e38f); }, 100, kOnTheFloor},
      {"step height -1e38", [&] { zyr::Set3DPhysicsCharacterControllerStepHeight(hero, -1e38f); }, 100, kOnTheFloor},
      {"gravity and fall speed 1e38",
       [&] {
         zyr::Set3DPhysicsCharacterControllerGravity(hero, 1e38f);
         zyr::Set3DPhysicsCharacterControllerFallSpeed(hero, 1e38f);
       },
       100, kOnTheFloor},
      {"walk speed 1e38", [] {}, 1e38f, kAhead},
  };
  for (const auto& c : cases) {
    zyr::Delete3DPhysicsCharacterController(hero);
    zyr::SetObjectPosition(hero, 0, 40, 0);
    Create();
    Step(30);
    c.set();
    Walk(1, 60, 1, c.speed);
    const btVector3 object(zyr::GetObjectX(hero), zyr::GetObjectY(hero), zyr::GetObjectZ(hero));
    EXPECT_TRUE(std::isfinite(object.x()) && std::isfinite(object.y()) && std::isfinite(object.z())) << c.what;
    if (c.where == kOnTheFloor) {
      EXPECT_NEAR(object.y(), 30, 1) << c.what;
      EXPECT_NEAR(object.z(), 100, 100.0 / 60 + 1) << c.what;
    }
    if (c.where == kAbove) {
      EXPECT_GT(object.y(), 100) << c.what;
    }
    if (c.where == kAhead) {
      EXPECT_GT(object.z(), 1000) << c.what;
    }
  }
  EXPECT_EQ(TakeMessages(), "");
}

// In a world of a small scale, where the values in physics units are far larger still.
TEST_F(Controllers, ExtremeFiniteValuesInASmallScaleWorld) {
  zyr::Delete3DPhysicsWorld();
  zyr::Create3DPhysicsWorld(0.01f);
  BoxWithBody(4000, 20, 4000, zyr::Create3DPhysicsStaticBody, -10);
  Create();
  Step(30);
  Walk(1, 60, 1, 1e37f);
  EXPECT_TRUE(std::isfinite(Centre().length())) << "walk speed 1e37";
  zyr::Set3DPhysicsCharacterControllerPosition(hero, 0, 1e38f, 0);
  EXPECT_EQ(TakeMessages(), Line("Set3DPhysicsCharacterControllerPosition: The values must be finite numbers"));
  Step(1);
  EXPECT_TRUE(std::isfinite(Centre().length())) << "position 1e38";
}

// Neither a jump nor the rise of a step goes through a ceiling, and a rise higher than the room
// does not stop the walk.
TEST_F(Controllers, RisesNoFurtherThanACeiling) {
  const uint32_t ceiling = BoxWithBody(400, 2, 400, zyr::Create3DPhysicsStaticBody, 71);  // 70 to 72
  const struct {
    const char* what;
    float jumpSpeed, stepHeight;
  } cases[] = {{"jump speed 100", 100, 2}, {"jump speed 1e38", 1e38f, 2}, {"step height 50", 10, 50},
               {"step height 1e38", 10, 1e38f}};
  for (const auto& c : cases) {
    zyr::Delete3DPhysicsCharacterController(hero);
    zyr::SetObjectPosition(hero, 0, 40, 0);
    Create();
    Step(30);
    zyr::Set3DPhysicsCharacterControllerJumpSpeed(hero, c.jumpSpeed);
    zyr::Set3DPhysicsCharacterControllerStepHeight(hero, c.stepHeight);
    zyr::Jump3DPhysicsCharacterController(hero);
    float highest = 0;
    Frames(60, 1.0 / 60, [&] {
      zyr::Move3DPhysicsCharacterController(hero, 1, 60);
      highest = std::max(highest, Centre().y());
    });
    // The capsule's top reaches the ceiling's underside with its centre at 40.
    EXPECT_LT(highest, 40.5f) << c.what;
    EXPECT_NEAR(Centre().y(), 30, 1) << c.what;
    EXPECT_NEAR(Centre().z(), 60, 2) << c.what;
  }
  zyr::DeleteObject(ceiling);
}

// A crouching capsule no taller than it is thick is a ball of the standing capsule's radius.
TEST_F(Controllers, CrouchingBelowTheCapsulesThicknessLowersOntoTheFloor) {
  for (const float crouchScale : {0.0f, 0.1f}) {
    zyr::Delete3DPhysicsCharacterController(hero);
    zyr::SetObjectPosition(hero, 0, 40, 0);
    zyr::Create3DPhysicsCharacterController(hero, 1, zyr::CreateVector3(), zyr::CreateVector3(0, 0, 1), crouchScale);
    Step(30);
    zyr::Crouch3DPhysicsCharacterController(hero);
    EXPECT_NEAR(Centre().y(), 10, 1e-3) << crouchScale;
    const float start = Centre().z();
    Walk(1, 60, 1, 100);
    EXPECT_NEAR(Centre().y(), 10, 1e-3) << crouchScale;
    EXPECT_GT(Centre().z() - start, 90) << crouchScale;
  }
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
