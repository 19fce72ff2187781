// 2D joints: the conversions each kind gets, the four forms and their reports, the pending pulley,
// joints leaving with their sprites and gear joints with their joints, the joint settings, and
// numbers that are not finite refused by the commands that would hand them to the library.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dynamics/b2ropejoint.h"
#include "frame/display_internal.h"
#include "sprite_physics_fixture.h"

namespace {

using physicstest::SpritePhysics;

// Shared by the joint tests: looks joints up by ID, and reads a joint's spring back from the
// library so that it can be compared with one worked out from the settings. Tests create joints
// through the zyr commands, compare the library's joint with the arguments, and take the reports,
// which gather until TakeReports empties them, so a check for "" covers the calls since the last
// take.
class Joints : public SpritePhysics {
 protected:
  void TearDown() override {
    // A pulley left pending by a test would outlive it, for FinishPulleyJoint takes no sprites and
    // uses whatever was set last; zeros clear it.
    zyr::CreatePulleyJoint2(0, 0, 0, 0);
    SpritePhysics::TearDown();
  }
  static b2Joint* Joint(uint32_t id) { return zyr::physicsJoint2DRegistry.GetItem(id); }
  static std::string Id(uint32_t id) { return std::to_string(id); }
  // The type decides the cast, as b2Joint itself has no spring getters. Kinds not listed give
  // zeros, which cannot equal a spring of positive stiffness.
  static std::pair<float, float> StiffnessAndDamping(b2Joint* joint) {
    switch (joint->GetType()) {
      case e_distanceJoint: {
        auto* distance = static_cast<b2DistanceJoint*>(joint);
        return {distance->GetStiffness(), distance->GetDamping()};
      }
      case e_wheelJoint: {
        auto* wheel = static_cast<b2WheelJoint*>(joint);
        return {wheel->GetStiffness(), wheel->GetDamping()};
      }
      case e_weldJoint: {
        auto* weld = static_cast<b2WeldJoint*>(joint);
        return {weld->GetStiffness(), weld->GetDamping()};
      }
      default: return {0.0f, 0.0f};
    }
  }
};

// Points become library units by a factor of 0.2, with y also divided by the aspect: (100, 150) at
// 1.5 gives 100 * 0.2 = 20 and 150 * 0.2 / 1.5 = 20. A length has no direction to stretch, so the
// rope's 100 gives 20.
TEST_F(Joints, PointsScaleAndStretchLengthsOnlyScaleAndTheLineAxisIsNotNormalised) {
  const uint32_t a = Body(20, 20), b = Body(60, 20);
  // Set after the bodies are placed, so that only the joints' numbers are converted with it.
  zyr::EditDisplayState().physicsAspect = 1.5f;
  const uint32_t revolute = zyr::CreateRevoluteJoint(a, b, 100, 150, 0);
  EXPECT_EQ(Joint(revolute)->GetAnchorA(), b2Vec2(20, 20));
  const uint32_t rope = zyr::CreateRopeJoint(a, b, 100, 150, 60, 15, 100, 0);
  EXPECT_FLOAT_EQ(static_cast<b2RopeJoint*>(Joint(rope))->GetMaxLength(), 20);
  EXPECT_EQ(Joint(rope)->GetAnchorA(), b2Vec2(20, 20));
  const uint32_t line = zyr::CreateLineJoint(a, b, 40, 20, 1, 0, 0);
  // The line's axis (1, 0) is scaled like a point and stays 0.2 long, whereas the prismatic's (3,
  // 0) below comes back with length 1.
  EXPECT_EQ(static_cast<b2WheelJoint*>(Joint(line))->GetLocalAxisA(), b2Vec2(0.2f, 0));
  const uint32_t prismatic = zyr::CreatePrismaticJoint(a, b, 40, 20, 3, 0, 0);
  EXPECT_EQ(static_cast<b2PrismaticJoint*>(Joint(prismatic))->GetLocalAxisA(), b2Vec2(1, 0));
  const uint32_t mouse = zyr::CreateMouseJoint(a, 100, 150, 50);
  EXPECT_EQ(static_cast<b2MouseJoint*>(Joint(mouse))->GetTarget(), b2Vec2(20, 20));
  EXPECT_EQ(Joint(mouse)->GetBodyA(), zyr::g_pGroundBody);
  EXPECT_EQ(Joint(revolute)->GetUserData().pointer, revolute);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(Joints, TheFormsCheckSpritesThenTheJointIDThenTheBodies) {
  const uint32_t a = Body(20, 20), b = Body(60, 20), bare = Box(40, 60);
  zyr::CreateWeldJoint(500, a, b, 40, 20, 0);
  ASSERT_NE(Joint(500), nullptr);
  struct Case {
    const char* name;
    void (*create)(uint32_t a, uint32_t b, uint32_t bare);
    std::string report;
  };
  // Some rows are wrong in two ways to pin which check comes first: ID 0 with sprite 999 reports
  // the sprite alone, and a bare sprite joined to itself reports the missing body, not the shared
  // one. The pulley's 1e-8 is above 0 yet refused, since the library needs a ratio above its
  // epsilon of about 1.2e-7.
  const std::vector<Case> cases = {
      {"ID 0 with both bodies", [](uint32_t a, uint32_t b, uint32_t) { zyr::CreateRevoluteJoint(0, a, b, 0, 0, 0); },
       "Invalid joint ID, must be greater than 0\n"},
      {"ID in use", [](uint32_t a, uint32_t b, uint32_t) { zyr::CreateDistanceJoint(500, a, b, 0, 0, 1, 1, 0); },
       "Joint 500 already exists\n"},
      {"missing sprite before the ID", [](uint32_t a, uint32_t, uint32_t) { zyr::CreateRevoluteJoint(0, a, 999, 0, 0, 0); },
       "Sprite 999 does not exist\n"},
      {"distance", [](uint32_t a, uint32_t, uint32_t bare) { zyr::CreateDistanceJoint(a, bare, 0, 0, 1, 1, 0); },
       "Failed to create distance joint on sprite - sprite not set up for physics\n"},
      {"revolute", [](uint32_t, uint32_t, uint32_t bare) { zyr::CreateRevoluteJoint(bare, bare, 0, 0, 0); },
       "Failed to create revolute joint on sprite - sprite not set up for physics\n"},
      {"prismatic", [](uint32_t a, uint32_t, uint32_t bare) { zyr::CreatePrismaticJoint(a, bare, 0, 0, 1, 0, 0); },
       "Failed to create prismatic joint on sprite - sprite not set up for physics\n"},
      {"pulley", [](uint32_t a, uint32_t, uint32_t bare) { zyr::CreatePulleyJoint(a, bare, 0, 0, 9, 0, 0, 5, 9, 5, 1, 0); },
       "Failed to create pulley joint on sprite - sprite not set up for physics\n"},
      {"rope", [](uint32_t a, uint32_t, uint32_t bare) { zyr::CreateRopeJoint(a, bare, 0, 0, 1, 1, 5, 0); },
       "Failed to create rope joint on sprite - sprite not set up for physics\n"},
      {"line", [](uint32_t a, uint32_t, uint32_t bare) { zyr::CreateLineJoint(a, bare, 0, 0, 1, 0, 0); },
       "Failed to create joint on sprite - sprite not set up for physics\n"},
      {"weld", [](uint32_t a, uint32_t, uint32_t bare) { zyr::CreateWeldJoint(7, a, bare, 0, 0, 0); },
       "Failed to create joint on sprite - sprite not set up for physics\n"},
      {"mouse", [](uint32_t, uint32_t, uint32_t bare) { zyr::CreateMouseJoint(bare, 0, 0, 5); },
       "Failed to create mouse joint on sprite - sprite not set up for physics\n"},
      {"one body twice", [](uint32_t a, uint32_t, uint32_t) { zyr::CreateRevoluteJoint(a, a, 20, 20, 0); },
       "Failed to create joint, both sprites are on the same body\n"},
      {"pulley ratio", [](uint32_t a, uint32_t b, uint32_t) { zyr::CreatePulleyJoint(a, b, 20, 0, 60, 0, 20, 20, 60, 20, 1e-8f, 0); },
       "Failed to create pulley joint, the ratio must be greater than 0\n"},
      {"mouse force", [](uint32_t a, uint32_t, uint32_t) { zyr::CreateMouseJoint(a, 0, 0, -1); },
       "Failed to create mouse joint, the maximum force must be a finite number of 0 or more\n"},
  };
  const int32 joints = World().GetJointCount();
  for (const Case& c : cases) {
    c.create(a, b, bare);
    EXPECT_EQ(TakeReports(), c.report) << c.name;
  }
  EXPECT_EQ(World().GetJointCount(), joints);
  // The form taking pointers returns 0 for a null sprite in silence, where the forms taking IDs
  // report a missing one.
  EXPECT_EQ(zyr::CreateRevoluteJoint(static_cast<zyr::cSprite*>(nullptr), zyr::GetSpritePtr(b), 0, 0, 0), 0u);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(Joints, GearJointsJoinTheSecondBodiesOfRevoluteOrPrismaticJoints) {
  const uint32_t ground = Body(50, 80, 1), a = Body(30, 50), b = Body(70, 50);
  // The static body comes first in both hinges, because a gear links the second body of each
  // joint, here a and b; with the order turned round it would link ground to itself.
  const uint32_t hingeA = zyr::CreateRevoluteJoint(ground, a, 30, 50, 0);
  const uint32_t hingeB = zyr::CreateRevoluteJoint(ground, b, 70, 50, 0);
  const uint32_t weld = zyr::CreateWeldJoint(a, b, 50, 50, 0);
  const uint32_t gear = zyr::CreateGearJoint(hingeA, hingeB, 2);
  ASSERT_NE(gear, 0u);
  EXPECT_EQ(Joint(gear)->GetBodyA(), BodyOf(a));
  EXPECT_EQ(Joint(gear)->GetBodyB(), BodyOf(b));
  EXPECT_FALSE(Joint(gear)->GetCollideConnected());
  EXPECT_EQ(zyr::CreateGearJoint(hingeA, 12345, 1), 0u);
  EXPECT_EQ(zyr::CreateGearJoint(hingeA, weld, 1), 0u);
  EXPECT_EQ(TakeReports(), "Joint 12345 does not exist\nFailed to create gear joint, joint " + Id(weld) +
                               " is not a revolute or prismatic joint\n");
  // A gear goes before its joint.
  zyr::DeleteJoint(hingeB);
  // The library's gear keeps pointers to its two joints, so deleting a hinge alone would leave one
  // dangling. The one command therefore removes both.
  EXPECT_EQ(zyr::GetJointExists(gear), 0);
  EXPECT_EQ(zyr::GetJointExists(hingeB), 0);
  const uint32_t hingeB2 = zyr::CreateRevoluteJoint(ground, b, 70, 50, 0);
  const uint32_t gear2 = zyr::CreateGearJoint(hingeA, hingeB2, 1);
  zyr::DeleteSprite(a);  // hinge A, the weld and the gear go with a's body
  for (uint32_t id : {hingeA, weld, gear2}) EXPECT_EQ(zyr::GetJointExists(id), 0) << id;
  EXPECT_EQ(zyr::GetJointExists(hingeB2), 1);
  // Deleting joints that are already gone is silent: the single report taken below comes from
  // asking for the torque.
  zyr::DeleteJoint(gear2);
  zyr::DeleteJoint(hingeA);
  Steps(5);
  EXPECT_EQ(zyr::GetJointReactionTorque(hingeA), 0.0f);
  EXPECT_EQ(TakeReports(), "Joint " + Id(hingeA) + " does not exist\n");
}

// CreatePulleyJoint2 keeps the sprites, ratio and collision flag; FinishPulleyJoint adds the
// points and makes the joint. A failed finish keeps what is pending, a successful one uses it up.
TEST_F(Joints, ThePulleyInTwoSteps) {
  const uint32_t a = Body(20, 50), b = Body(80, 50);
  EXPECT_EQ(zyr::FinishPulleyJoint(20, 10, 80, 10, 20, 50, 80, 50), 0u);
  // All zeros count as nothing pending, which TearDown relies on.
  zyr::CreatePulleyJoint2(0, 0, 0, 0);
  EXPECT_EQ(zyr::FinishPulleyJoint(20, 10, 80, 10, 20, 50, 80, 50), 0u);
  const std::string nothing = "You must call CreatePulleyJoint2 before calling FinishPulleyJoint\n";
  EXPECT_EQ(TakeReports(), nothing + nothing);
  // Sprite 999 is not reported here but by each finish, hence two reports for two finishes.
  zyr::CreatePulleyJoint2(a, 999, 1, 0);
  EXPECT_EQ(zyr::FinishPulleyJoint(20, 10, 80, 10, 20, 50, 80, 50), 0u);
  EXPECT_EQ(zyr::FinishPulleyJoint(20, 10, 80, 10, 20, 50, 80, 50), 0u);  // still pending
  EXPECT_EQ(TakeReports(), "Sprite 999 does not exist\nSprite 999 does not exist\n");
  zyr::CreatePulleyJoint2(a, b, 1, 0);
  const uint32_t pulley = zyr::FinishPulleyJoint(20, 10, 80, 10, 20, 50, 80, 50);
  EXPECT_EQ(Joint(pulley)->GetType(), e_pulleyJoint);
  EXPECT_EQ(zyr::FinishPulleyJoint(20, 10, 80, 10, 20, 50, 80, 50), 0u);
  EXPECT_EQ(TakeReports(), nothing);
}

TEST_F(Joints, PointsAxesLengthsAndRatiosThatAreNotFiniteAreRefused) {
  const uint32_t a = Body(30, 50), b = Body(70, 50), ground = Body(50, 90, 1);
  const uint32_t hingeA = zyr::CreateRevoluteJoint(ground, a, 30, 50, 0);
  const uint32_t hingeB = zyr::CreateRevoluteJoint(ground, b, 70, 50, 0);
  const float nan = NAN, inf = INFINITY;
  struct Case {
    const char* kind;
    std::function<uint32_t()> create;
  } cases[] = {
      {"distance", [&] { return zyr::CreateDistanceJoint(a, b, nan, 50, 70, 50, 0); }},
      {"revolute", [&] { return zyr::CreateRevoluteJoint(a, b, 50, inf, 0); }},
      {"prismatic", [&] { return zyr::CreatePrismaticJoint(a, b, 50, 50, nan, 0, 0); }},
      {"line", [&] { return zyr::CreateLineJoint(a, b, 50, 50, 0, -inf, 0); }},
      {"pulley", [&] { return zyr::CreatePulleyJoint(a, b, 30, 10, nan, 10, 30, 50, 70, 50, 1, 0); }},
      {"pulley", [&] { return zyr::CreatePulleyJoint(a, b, 30, 10, 70, 10, 30, 50, 70, 50, inf, 0); }},
      {"weld", [&] { return zyr::CreateWeldJoint(a, b, nan, nan, 0); }},
      {"rope", [&] { return zyr::CreateRopeJoint(a, b, 30, 50, 70, 50, nan, 0); }},
      {"rope", [&] { return zyr::CreateRopeJoint(a, b, 30, 50, 70, inf, 40, 0); }},
      {"mouse", [&] { return zyr::CreateMouseJoint(a, nan, 50, 100); }},
      {"gear", [&] { return zyr::CreateGearJoint(hingeA, hingeB, nan); }},
      {"gear", [&] { return zyr::CreateGearJoint(hingeA, hingeB, inf); }},
  };
  TakeReports();
  for (const Case& c : cases) {
    EXPECT_EQ(c.create(), 0u) << c.kind;
    EXPECT_EQ(TakeReports(), std::string("Failed to create ") + c.kind +
                                 " joint, its points, axes, lengths and ratios must be finite numbers\n");
  }
  // A NaN that got through to a joint would reach the positions of its bodies within a few steps.
  Steps(10);
  for (uint32_t id : {a, b}) EXPECT_TRUE(BodyOf(id)->GetPosition().IsValid()) << id;
}

TEST_F(Joints, TheMouseSettersRefuseWhatCreatingTheJointRefuses) {
  const uint32_t a = Body(50, 50);
  const uint32_t mouse = zyr::CreateMouseJoint(a, 50, 50, 100);
  auto* joint = static_cast<b2MouseJoint*>(Joint(mouse));
  for (float force : {-1.0f, float(NAN), float(INFINITY)}) {
    zyr::SetJointMouseMaxForce(mouse, force);
    EXPECT_EQ(TakeReports(), "Failed to set mouse max force, the maximum force must be a finite number of 0 or more\n") << force;
    EXPECT_EQ(joint->GetMaxForce(), 100) << force;
  }
  for (auto [x, y] : {std::pair{float(NAN), 50.0f}, std::pair{50.0f, float(-INFINITY)}}) {
    zyr::SetJointMouseTarget(mouse, x, y);
    EXPECT_EQ(TakeReports(), "Failed to set mouse target, the target must be finite numbers\n") << x << ", " << y;
    // Still the point the joint was made with: (50, 50) * 0.2 = (10, 10).
    EXPECT_EQ(joint->GetTarget(), b2Vec2(10, 10));
  }
  zyr::SetJointMouseMaxForce(mouse, 0);
  EXPECT_EQ(joint->GetMaxForce(), 0);
  Steps(10);
  EXPECT_TRUE(BodyOf(a)->GetPosition().IsValid());
}

TEST_F(Joints, AWorldStartedAgainIssuesIDsAbove100000Again) {
  const uint32_t a = Body(20, 20), b = Body(60, 20);
  const uint32_t first = zyr::CreateWeldJoint(a, b, 40, 20, 0);
  // Moves the counter on to 100002, so the 100001 seen after the restart shows that it was set
  // back and did not simply stand still.
  zyr::CreateWeldJoint(a, b, 40, 20, 0);
  EXPECT_EQ(first, 100001u);
  zyr::DeleteAllSprites();
  zyr::InitPhysics2D();
  const uint32_t c = Body(20, 20), d = Body(60, 20);
  EXPECT_EQ(zyr::CreateWeldJoint(c, d, 40, 20, 0), 100001u);
  EXPECT_EQ(zyr::GetJointExists(0), 0);
}

TEST_F(Joints, SettersDispatchOnTheKindWithTheirMessages) {
  const uint32_t ground = Body(50, 80, 1), a = Body(30, 50), b = Body(70, 50);
  const uint32_t revolute = zyr::CreateRevoluteJoint(ground, a, 30, 50, 0);
  const uint32_t distance = zyr::CreateDistanceJoint(a, b, 30, 50, 70, 50, 0);
  const uint32_t line = zyr::CreateLineJoint(ground, b, 70, 50, 0, 1, 0);
  const uint32_t weld = zyr::CreateWeldJoint(a, b, 50, 50, 0);
  zyr::SetJointLimitOff(revolute);
  // Limits reach the hinge as given, with no conversion: -45 goes in and -45 comes out. So do the
  // motor's speed and torque further down.
  zyr::SetJointLimitOn(revolute, -45, 45);
  auto* hinge = static_cast<b2RevoluteJoint*>(Joint(revolute));
  EXPECT_TRUE(hinge->IsLimitEnabled());
  EXPECT_EQ(hinge->GetLowerLimit(), -45.0f);
  EXPECT_EQ(hinge->GetUpperLimit(), 45.0f);
  zyr::SetJointMotorOn(line, 3, 40);
  auto* wheel = static_cast<b2WheelJoint*>(Joint(line));
  EXPECT_TRUE(wheel->IsMotorEnabled());
  EXPECT_EQ(wheel->GetMotorSpeed(), 3.0f);
  EXPECT_EQ(wheel->GetMaxMotorTorque(), 40.0f);
  EXPECT_EQ(TakeReports(), "");

  // From here each call is wrong for its joint. None is checked on its own: the reports gather and
  // are compared in one piece, so calls and messages must keep the same order.
  zyr::SetJointLimitOff(distance);
  zyr::SetJointLimitOn(distance, 0, 1);
  zyr::SetJointMotorOn(weld, 1, 1);
  zyr::SetJointMotorOff(weld);
  zyr::SetJointDamping(revolute, 0.5f, 2);
  zyr::SetJointMouseMaxForce(weld, 1);
  zyr::SetJointMouseTarget(weld, 1, 1);
  zyr::SetJointLimitOn(revolute, 1, -1);
  zyr::SetJointMotorOn(999, 1, 1);
  EXPECT_EQ(TakeReports(),
            "Attempted to remove joint limit on a joint that doesn't support limits ID:" + Id(distance) +
                "\nAttempted to set joint limit on a joint that doesn't support limits ID:" + Id(distance) +
                "\nAttempted to set joint motor on a joint that doesn't support motors, ID:" + Id(weld) +
                "\nAttempted to remove joint motor on a joint that doesn't support motors ID:" + Id(weld) +
                "\nAttempted to set joint damping ratio on a joint that doesn't support it, JointIndex:" + Id(revolute) +
                "\nAttempted to set mouse max force on a non-mouse joint ID:" + Id(weld) +
                "\nAttempted to set mouse target on a non-mouse joint ID:" + Id(weld) +
                "\nFailed to set joint limit, the lower limit must not be above the upper limit ID:" + Id(revolute) +
                "\nJoint 999 does not exist\n");
  // The reversed range, 1 to -1, was refused without touching the limits set earlier.
  EXPECT_EQ(hinge->GetLowerLimit(), -45.0f);
}

TEST_F(Joints, SpringsFollowFrequencyAndRatioEachStep) {
  const uint32_t ground = Body(50, 80, 1), a = Body(30, 50), b = Body(70, 50);
  const uint32_t line = zyr::CreateLineJoint(ground, b, 70, 50, 0, 1, 0);
  const uint32_t distance = zyr::CreateDistanceJoint(a, b, 30, 50, 70, 50, 0);
  // Stiffness and damping are worked out when the world steps, so each change needs a step before
  // it can be read.
  Steps(1);
  float stiffness, damping;
  // A line joint starts with 2 Hz and ratio 0.7. The stiffness is mass * (2 * pi * 2)^2, about 158
  // * mass, and the damping 2 * 0.7 * mass * 2 * pi * 2, about 17.6 * mass; as the ground is
  // static, the mass is b's alone.
  b2LinearStiffness(stiffness, damping, 2, 0.7f, BodyOf(ground), BodyOf(b));
  EXPECT_FLOAT_EQ(static_cast<b2WheelJoint*>(Joint(line))->GetStiffness(), stiffness);
  // A distance joint starts without a spring: stiffness 0 means a rigid rod.
  EXPECT_EQ(static_cast<b2DistanceJoint*>(Joint(distance))->GetStiffness(), 0.0f);
  // Ratio first, then frequency, the reverse of b2LinearStiffness.
  zyr::SetJointDamping(distance, 0.3f, 4);
  zyr::SetSpritePhysicsMass(b, 10);  // the spring follows the new mass
  Steps(1);
  b2LinearStiffness(stiffness, damping, 4, 0.3f, BodyOf(a), BodyOf(b));
  EXPECT_FLOAT_EQ(static_cast<b2DistanceJoint*>(Joint(distance))->GetStiffness(), stiffness);
  EXPECT_FLOAT_EQ(static_cast<b2DistanceJoint*>(Joint(distance))->GetDamping(), damping);
  const float before = static_cast<b2WheelJoint*>(Joint(line))->GetStiffness();
  zyr::SetSpritePhysicsMass(b, 20);  // the same spring, a new mass
  Steps(1);
  b2LinearStiffness(stiffness, damping, 2, 0.7f, BodyOf(ground), BodyOf(b));
  // Without a real change of mass the equality below would hold even for a spring that was never
  // updated.
  EXPECT_NE(stiffness, before);
  EXPECT_EQ(static_cast<b2WheelJoint*>(Joint(line))->GetStiffness(), stiffness);
  EXPECT_EQ(static_cast<b2WheelJoint*>(Joint(line))->GetDamping(), damping);
}

// Run under AddressSanitizer too: the springs of joints that went are never stepped again. The
// others follow their settings and any way a body's mass changes.
TEST_F(Joints, SpringsOfJointsThatGoLeaveTheOthersFollowingTheirs) {
  // Joints are removed in both ways, by command and with a sprite, from among those made earlier,
  // and a new weld is added afterwards, so the springs left have to stay matched with the right
  // joints.
  const uint32_t ground = Body(50, 80, 1), a = Body(20, 50), b = Body(40, 50), c = Body(60, 50), d = Body(80, 50);
  const uint32_t first = zyr::CreateDistanceJoint(a, b, 20, 50, 40, 50, 0);
  zyr::CreateWeldJoint(b, c, 50, 50, 0);
  const uint32_t line = zyr::CreateLineJoint(ground, d, 80, 50, 0, 1, 0);
  const uint32_t last = zyr::CreateDistanceJoint(c, d, 60, 50, 80, 50, 0);
  zyr::DeleteJoint(first);
  zyr::DeleteSprite(b);  // the weld goes with b's body
  const uint32_t weld = zyr::CreateWeldJoint(c, d, 70, 50, 0);
  zyr::SetJointDamping(last, 0.3f, 4);
  zyr::SetJointDamping(weld, 0.5f, 3);
  struct Spring {
    uint32_t joint, bodyA, bodyB;
    float frequency, ratio;
  };
  const auto expectSprings = [&] {
    // The expected numbers are worked out afresh from the bodies' present masses. A weld's spring
    // resists turning, so it goes by b2AngularStiffness and the bodies' inertia; the other two act
    // along a line and go by mass.
    for (const Spring& spring : {Spring{last, c, d, 4, 0.3f}, Spring{line, ground, d, 2, 0.7f}, Spring{weld, c, d, 3, 0.5f}}) {
      SCOPED_TRACE(spring.joint);
      b2Joint* joint = Joint(spring.joint);
      float stiffness, damping;
      (joint->GetType() == e_weldJoint ? b2AngularStiffness : b2LinearStiffness)(
          stiffness, damping, spring.frequency, spring.ratio, BodyOf(spring.bodyA), BodyOf(spring.bodyB));
      // Keeps the comparison from passing as 0 against 0.
      EXPECT_GT(stiffness, 0.0f);
      EXPECT_EQ(StiffnessAndDamping(joint), std::make_pair(stiffness, damping));
    }
  };
  Steps(1);
  expectSprings();
  // d is a body of all three joints, so each spring has to follow the change.
  zyr::SetSpritePhysicsMass(d, 10);  // mass data set
  Steps(1);
  expectSprings();
  zyr::CalculateSpritePhysicsCOM(d);  // mass data from the shape again
  Steps(1);
  expectSprings();
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(Joints, ReactionsAreOverTheLastFrameTimeInVirtualUnits) {
  zyr::EditDisplayState().physicsAspect = 1.5f;
  const uint32_t ground = Body(50, 20, 1), bob = Body(50, 40);
  const uint32_t hinge = zyr::CreateRevoluteJoint(ground, bob, 50, 20, 0);
  Steps(3);
  // The library keeps impulses; times one over the frame time they become forces, so the test must
  // use the same frame time as the commands.
  const b2Vec2 force = Joint(hinge)->GetReactionForce(1 / zyr::GetFrameTime());
  ASSERT_NE(force.y, 0.0f);
  EXPECT_FLOAT_EQ(zyr::GetJointReactionForceX(hinge), force.x / 0.2f);
  // The way back from library units: divide by 0.2, and for y multiply by the aspect, so a force
  // of 2 along y reads 2 * 1.5 / 0.2 = 15. The torque below is passed on unconverted.
  EXPECT_FLOAT_EQ(zyr::GetJointReactionForceY(hinge), force.y * 1.5f / 0.2f);
  EXPECT_FLOAT_EQ(zyr::GetJointReactionTorque(hinge), Joint(hinge)->GetReactionTorque(1 / zyr::GetFrameTime()));
}

// A chain of 20 links hinged to a static sprite and to each other, 300 steps: the positions, angles
// and velocities of every link, as bytes.
std::vector<float> SwingChain(int workers) {
  // A new world for each call, so that both runs start from the same state.
  zyr::InitPhysics2D();
  zyr::SetPhysicsThreads(workers);
  std::vector<uint32_t> links = {zyr::CreateSprite(0)};
  zyr::SetSpriteSize(links[0], 4, 4);
  zyr::SetSpritePositionByOffset(links[0], 10, 10);
  zyr::SetSpritePhysicsOn(links[0], 1);
  for (int i = 1; i <= 20; ++i) {
    links.push_back(zyr::CreateSprite(0));
    zyr::SetSpriteSize(links[i], 4, 1);
    zyr::SetSpritePositionByOffset(links[i], 10 + 4.0f * i, 10);
    zyr::SetSpritePhysicsOn(links[i], 2);
    // The links are 4 wide and 4 apart, so each hinge sits on the shared edge: for i = 1, 8 + 4 =
    // 12 is the right edge of link 0 (centre 10) and the left edge of link 1 (centre 14).
    zyr::CreateRevoluteJoint(links[i - 1], links[i], 8 + 4.0f * i, 10, 0);
  }
  // A fixed time step, 5 seconds in all, since measured frame times would differ between runs.
  for (int step = 0; step < 300; ++step) zyr::StepPhysics(1.0f / 60.0f);
  std::vector<float> state;
  for (uint32_t id : links) {
    const b2Body* body = zyr::GetSpritePtr(id)->GetBody();
    state.insert(state.end(), {body->GetPosition().x, body->GetPosition().y, body->GetAngle(),
                               body->GetLinearVelocity().x, body->GetLinearVelocity().y, body->GetAngularVelocity()});
  }
  zyr::DeleteAllSprites();
  return state;
}

TEST_F(Joints, AHangingChainStepsTheSameWithOneAndEightWorkers) {
  // The two runs follow one another, as declarators are evaluated in order, so the second begins
  // once the first's sprites are gone.
  const std::vector<float> one = SwingChain(1), eight = SwingChain(8);
  ASSERT_EQ(one.size(), eight.size());
  EXPECT_EQ(0, std::memcmp(one.data(), eight.data(), one.size() * sizeof(float)));
  // Index 6 * 20 + 1 is the y of link 20. At aspect 1 it starts at 10 * 0.2 = 2; hanging straight
  // down it would be 19.5 links of 0.8 lower, near 17.6, so passing 15 means that the chain has
  // really swung.
  EXPECT_GT(one[6 * 20 + 1], 15.0f);  // the last link swung down
}

// Run under AddressSanitizer too: the gear's joint goes with its sprite.
TEST_F(Joints, AGearWhoseJointsSpriteIsDeletedLeavesNothingBehind) {
  const uint32_t ground = Body(50, 80, 1), a = Body(30, 50), b = Body(70, 50);
  const uint32_t hingeA = zyr::CreateRevoluteJoint(ground, a, 30, 50, 0);
  const uint32_t hingeB = zyr::CreateRevoluteJoint(ground, b, 70, 50, 0);
  const uint32_t gear = zyr::CreateGearJoint(hingeA, hingeB, 1);
  // Takes hinge A and the gear, both of which hold a's body; a gear left in the world would be
  // solved in the steps that follow.
  zyr::DeleteSprite(a);
  Steps(10);
  for (uint32_t id : {hingeA, gear}) {
    EXPECT_EQ(zyr::GetJointExists(id), 0);
    // The stale IDs are used on purpose: each of these commands has to accept an ID whose joint is
    // gone.
    zyr::GetJointReactionForceX(id);
    zyr::SetJointMotorOn(id, 1, 1);
    zyr::DeleteJoint(id);
  }
  EXPECT_EQ(World().GetJointCount(), 1);
  zyr::GetJointReactionForceY(hingeB);
  TakeReports();
}

}  // namespace
