// Motors and limits of 3D joints: degrees and scale on the way in, the slider angle range, the
// twist target in radians, and the kind and ID messages.
#include "physics3d/joint3d.h"
#include "physics3d_fixture.h"

namespace physics3dtest {
namespace {

// Drives the motor and limit commands of three joint kinds and reads the outcome straight from
// Bullet's constraints. SetUp must build in order: the world at scale 40, two dynamic boxes, then
// a hinge, a slider and a cone twist joint on that same pair. The tests pass the stored joint IDs
// to the commands and look at the constraint behind each ID through typed accessors. The expected
// numbers rest on the scale, so 40 object units are one Bullet unit. Tests that step the world
// move the fixture's clock first, because the hinge velocity command depends on the time since the
// last step.
class JointMotors : public Physics {
 protected:
  // The boxes stand at y 0 and y 80, so the joint position at y 40 is midway between their
  // centres.
  void SetUp() override {
    zyr::Create3DPhysicsWorld(40);
    const uint32_t a = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
    const uint32_t b = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 80);
    const uint32_t pos = zyr::CreateVector3(0, 40, 0);
    const uint32_t rot = zyr::CreateVector3(1, 0, 0);
    hingeID = zyr::Create3DPhysicsHingeJoint(a, b, pos, rot, 1);
    sliderID = zyr::Create3DPhysicsSliderJoint(a, b, pos, rot);
    coneID = zyr::Create3DPhysicsConeTwistJoint(a, b, pos, rot, 1);
  }

  template <class T>
  static T& Get(uint32_t jointID) {
    // The cast is unchecked: T must be the Bullet class of the joint under this ID, and the joint
    // must still exist, since GetItem gives null for an ID that is not in the registry.
    return *static_cast<T*>(zyr::joints3D.GetItem(jointID)->GetConstraint());
  }
  btHingeConstraint& Hinge() const { return Get<btHingeConstraint>(hingeID); }
  btSliderConstraint& Slider() const { return Get<btSliderConstraint>(sliderID); }
  btConeTwistConstraint& Cone() const { return Get<btConeTwistConstraint>(coneID); }

  uint32_t hingeID = 0, sliderID = 0, coneID = 0;
};

TEST_F(JointMotors, HingeLimitsInDegreesWithSoftness) {
  // Degrees go in and radians come out: 90 becomes half of pi. The command takes no softness, yet
  // Bullet must end up with 0.9.
  zyr::Set3DPhysicsJointHingeLimits(hingeID, -90, 90);
  EXPECT_NEAR(Hinge().getLowerLimit(), -1.5707963, 1e-6);
  EXPECT_NEAR(Hinge().getUpperLimit(), 1.5707963, 1e-6);
  EXPECT_FLOAT_EQ(Hinge().getLimitSoftness(), 0.9f);
}

TEST_F(JointMotors, SliderAnglesAreBroughtIntoAHalfTurnEitherWay) {
  // The angles are wrapped, not clamped: 270 - 360 = -90 and -270 + 360 = 90. The lower limit
  // given as 270 therefore ends below the upper one.
  zyr::Set3DPhysicsSliderJointAngularLimits(sliderID, 270, -270);
  EXPECT_NEAR(Slider().getLowerAngLimit(), -1.5707963, 1e-5);
  EXPECT_NEAR(Slider().getUpperAngLimit(), 1.5707963, 1e-5);
}

TEST_F(JointMotors, LengthsForcesAndImpulsesAreDividedByTheScale) {
  // Each value is divided by 40: limits of 40 become 1, the force 120 becomes 3, the velocity 20
  // becomes 0.5, and the impulses 80 and 4 become 2 and 0.1.
  zyr::Set3DPhysicsSliderJointLinearLimits(sliderID, -40, 40);
  zyr::Set3DPhysicsSliderJointMaxLinearMotorForce(sliderID, 120);
  zyr::Set3DPhysicsSliderJointTargetLinearMotorVelocity(sliderID, 20);
  zyr::Set3DPhysicsSliderJointPoweredLinearMotorIsEnabled(sliderID, 1);
  zyr::Set3DPhysicsHingeJointMaxMotorImpulse(hingeID, 80);
  zyr::Set3DPhysicsHingeJointMotorIsEnabled(hingeID, 1);
  zyr::Set3DPhysicsTwistJointMaxMotorImpulse(coneID, 4);
  zyr::Set3DPhysicsTwistJointMotorIsEnabled(coneID, 1);
  EXPECT_FLOAT_EQ(Slider().getLowerLinLimit(), -1);
  EXPECT_FLOAT_EQ(Slider().getUpperLinLimit(), 1);
  EXPECT_FLOAT_EQ(Slider().getMaxLinMotorForce(), 3);
  EXPECT_FLOAT_EQ(Slider().getTargetLinMotorVelocity(), 0.5f);
  EXPECT_TRUE(Slider().getPoweredLinMotor());
  EXPECT_FLOAT_EQ(Hinge().getMaxMotorImpulse(), 2);
  EXPECT_TRUE(Hinge().getEnableAngularMotor());
  EXPECT_FLOAT_EQ(Cone().getMaxMotorImpulse(), 0.1f);
  EXPECT_TRUE(Cone().isMotorEnabled());
}

TEST_F(JointMotors, ConeTwistLimitsAndTwistTargetInRadians) {
  // Three different angles show that each argument reaches its own span; equal ones would hide a
  // swap.
  zyr::Set3DPhysicsJointConeTwistLimits(coneID, 10, 20, 30);
  EXPECT_NEAR(Cone().getSwingSpan1(), 10 * SIMD_RADS_PER_DEG, 1e-6);
  EXPECT_NEAR(Cone().getSwingSpan2(), 20 * SIMD_RADS_PER_DEG, 1e-6);
  EXPECT_NEAR(Cone().getTwistSpan(), 30 * SIMD_RADS_PER_DEG, 1e-6);
  EXPECT_FLOAT_EQ(Cone().getLimitSoftness(), 1);

  // Bullet clamps a cone twist motor target to the joint's limits, so these are opened fully
  // first. With the 30 degree twist from above a quarter turn could be cut short.
  zyr::Set3DPhysicsJointConeTwistLimits(coneID, 180, 180, 180);
  zyr::Set3DPhysicsTwistJointMotorRotationTarget(coneID, zyr::CreateVector3(0, 0, 1.5707963f));
  const btQuaternion target = Cone().getMotorTarget();
  const btQuaternion quarterYaw(btVector3(0, 0, 1), SIMD_HALF_PI);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::fabs(target.dot(quarterYaw)), 1, 1e-5);
}

TEST_F(JointMotors, HingeMotorVelocityWithinTheStepsMillisecondKeepsTheTarget) {
  zyr::Set3DPhysicsHingeJointMotorIsEnabled(hingeID, 1);
  // The clock moves without a step, so the first command finds 5 ms elapsed since the world's last
  // time.
  clock.Advance(0.005);
  zyr::Set3DPhysicsHingeJointMotorVelocity(hingeID, 40);
  const float velocity = Hinge().getMotorTargetVelocity();
  // Needed beside the check for non-zero, which infinity and NaN would pass too.
  EXPECT_TRUE(std::isfinite(velocity));
  EXPECT_NE(velocity, 0);
  // A frame of 0 seconds steps the world with the clock standing still. The next command then
  // finds no time elapsed and must leave the velocity as it was, although it asks for 80 instead
  // of 40.
  Frames(1, 0);
  zyr::Set3DPhysicsHingeJointMotorVelocity(hingeID, 80);
  EXPECT_EQ(Hinge().getMotorTargetVelocity(), velocity);
}

// A game steering a motor every frame: the world's clock, and so every body, runs on.
TEST_F(JointMotors, SteeringAHingeMotorEveryFrameLeavesTheClockAlone) {
  const uint32_t free = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 1000);
  zyr::Set3DPhysicsHingeJointMotorIsEnabled(hingeID, 1);
  // The command runs after the clock has moved and before the world steps. If it used up the
  // elapsed time, the step would have none left and the free box would fall short.
  Frames(60, 1.0 / 60, [&] { zyr::Set3DPhysicsHingeJointMotorVelocity(hingeID, 40); });
  // About 1 s of free fall at 10 physics units per second squared, s 40: about 200 units.
  EXPECT_NEAR(1000 - zyr::GetObjectY(free), 200, 10);
}

TEST_F(JointMotors, WrongKindsAndBadIDsReportAndChangeNothing) {
  using Command = void (*)(uint32_t);
  // The lambdas capture nothing, which is what lets them convert to the plain function pointer.
  const struct {
    Command command;
    // Compared exactly, so the space that opens some of these texts is part of what is expected.
    const char* kindMessage;
    const char* idMessage;
  } cases[] = {
      {[](uint32_t j) { zyr::Set3DPhysicsHingeJointMotorIsEnabled(j, 1); },
       "Set3DPhysicsHingeJointMotorIsEnabled: Joint is not a hinge joint",
       "Set3DPhysicsHingeJointMotorIsEnabled: Joint Id is not valid"},
      {[](uint32_t j) { zyr::Set3DPhysicsHingeJointMotorVelocity(j, 1); },
       "Set3DPhysicsHingeJointMotorVelocity: Joint is not a hinge joint",
       "Set3DPhysicsHingeJointMotorVelocity: Joint Id is not valid"},
      {[](uint32_t j) { zyr::Set3DPhysicsJointHingeLimits(j, -1, 1); },
       " Set3DPhysicsJointHingeLimits: JointID is not a hinge joint",
       "Set3DPhysicsJointHingeLimits: Joint Id is not valid"},
      {[](uint32_t j) { zyr::Set3DPhysicsSliderJointLinearLimits(j, -1, 1); },
       " Set3DPhysicsSliderJointLinearLimits: JointID is not a slider joint",
       "Set3DPhysicsSliderJointLinearLimits: Joint Id is not valid"},
      {[](uint32_t j) { zyr::Set3DPhysicsSliderJointAngularLimits(j, -1, 1); },
       " Set3DPhysicsSliderJointAngularLimits: JointID is not a slider joint",
       "Set3DPhysicsSliderJointAngularLimits: Joint Id is not valid"},
      {[](uint32_t j) { zyr::Set3DPhysicsSliderJointMaxLinearMotorForce(j, 1); },
       "Set3DPhysicsSliderJointMaxLinearMotorForce: Joint is not a slider joint",
       "Set3DPhysicsSliderJointMaxLinearMotorForce: Joint Id is not valid"},
      {[](uint32_t j) { zyr::Set3DPhysicsJointConeTwistLimits(j, 1, 1, 1); },
       " Set3DPhysicsJointConeTwistLimits: JointID is not a cone twist joint",
       "Set3DPhysicsJointConeTwistLimits: Joint Id is not valid"},
      {[](uint32_t j) { zyr::Set3DPhysicsTwistJointMotorIsEnabled(j, 1); },
       "Set3DPhysicsTwistJointMotorIsEnabled: Joint is not a Twist joint",
       "Set3DPhysicsTwistJointMotorIsEnabled: Joint Id is not valid"},
      {[](uint32_t j) { zyr::Set3DPhysicsTwistJointMaxMotorImpulse(j, 1); },
       "Set3DPhysicsTwistJointMaxMotorImpulse: Joint is not a twist joint",
       "Set3DPhysicsTwistJointMaxMotorImpulse: Joint Id is not valid"},
  };
  // A fixed joint is none of the three kinds, so one wrong joint serves every row. Its bodies are
  // found through the hinge, as SetUp keeps only the joint IDs.
  const uint32_t fixed = zyr::Create3DPhysicsFixedJoint(zyr::GetBodyObjectID3D(&Hinge().getRigidBodyA()),
                                                        zyr::GetBodyObjectID3D(&Hinge().getRigidBodyB()),
                                                        zyr::CreateVector3(0, 40, 0));
  for (const auto& c : cases) {
    c.command(fixed);
    EXPECT_EQ(TakeMessages(), Line(c.kindMessage));
    c.command(999);
    EXPECT_EQ(TakeMessages(), Line(c.idMessage));
  }
  // The hinge was never named in a command here, so it must still be as created, with neither
  // limit nor motor.
  EXPECT_FALSE(Hinge().hasLimit());
  EXPECT_FALSE(Hinge().getEnableAngularMotor());
}

TEST_F(JointMotors, TwistTargetChecksItsVectorBeforeTheKind) {
  // Both arguments are wrong here, and only the vector is reported. With a valid vector the same
  // hinge then gets as far as the kind check.
  zyr::Set3DPhysicsTwistJointMotorRotationTarget(hingeID, 999);
  EXPECT_EQ(TakeMessages(), Line("Set3DPhysicsTwistJointMotorRotationTarget: Vector ID not valid"));
  zyr::Set3DPhysicsTwistJointMotorRotationTarget(hingeID, zyr::CreateVector3(0, 0, 1));
  EXPECT_EQ(TakeMessages(), Line("Set3DPhysicsTwistJointMotorRotationTarget: Joint is not a twist joint"));
}

}  // namespace
}  // namespace physics3dtest
