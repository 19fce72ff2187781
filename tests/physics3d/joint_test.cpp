// 3D joints: frames from position and rotation vectors, the queries, enabling, the breaking
// threshold, the messages, vectors that are no numbers refused, and joints deleted with the
// bodies they hold.
#include <functional>
#include <string>

#include "physics3d/joint3d.h"
#include "physics3d_fixture.h"

namespace physics3dtest {
namespace {

// Two boxes with dynamic bodies, a at y 0 and b at y 80, so the position (0, 40, 0) used by many
// tests lies midway between them. Most tests never step the world and look at the constraints as
// they were created.
class Joints : public Physics {
 protected:
  void SetUp() override {
    zyr::Create3DPhysicsWorld();
    a = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
    b = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 80);
  }

  // Only for IDs of existing joints: GetItem gives nullptr for a deleted one, and the result is
  // dereferenced here without a check.
  static btTypedConstraint* Constraint(uint32_t jointID) { return zyr::joints3D.GetItem(jointID)->GetConstraint(); }

  // The world frame of the joint's A side.
  static btTransform FrameA(uint32_t jointID) {
    // Bullet keeps the hinge's frame relative to body A, so it is multiplied by the body's world
    // transform, while the slider and the 6DOF constraint hand out a frame already in world space.
    // The default branch casts whatever is left to btGeneric6DofConstraint. Cone twist and fixed
    // joints are not of that class and must not be passed in.
    btTypedConstraint* c = Constraint(jointID);
    switch (c->getConstraintType()) {
      case HINGE_CONSTRAINT_TYPE:
        return c->getRigidBodyA().getWorldTransform() * static_cast<btHingeConstraint*>(c)->getAFrame();
      case SLIDER_CONSTRAINT_TYPE:
        return static_cast<btSliderConstraint*>(c)->getCalculatedTransformA();
      default:
        return static_cast<btGeneric6DofConstraint*>(c)->getCalculatedTransformA();
    }
  }

  static void ExpectVector(uint32_t vectorID, const btVector3& expected, float tolerance = 1e-4f) {
    // ID 0 is what a refused query returns. The assertion leaves only this helper, so the calling
    // test goes on after a failure.
    ASSERT_NE(vectorID, 0u);
    EXPECT_NEAR(zyr::GetVector3X(vectorID), expected.x(), tolerance);
    EXPECT_NEAR(zyr::GetVector3Y(vectorID), expected.y(), tolerance);
    EXPECT_NEAR(zyr::GetVector3Z(vectorID), expected.z(), tolerance);
  }

  uint32_t a = 0;
  uint32_t b = 0;
};

TEST_F(Joints, HingeAxisIsTheRotationVectorWithYNegated) {
  const uint32_t pos = zyr::CreateVector3(0, 40, 0);
  const struct {
    btVector3 rotation, axis;
  } cases[] = {
      {{0, 1, 0}, {0, -1, 0}},
      {{1, 1, 0}, btVector3(1, -1, 0).normalized()},
      {{0, 0, -3}, {0, 0, -1}},  // opposite to the reference axis: a half turn
  };
  // A hinge turns about the Z axis of its frame, which is why column 2 is compared. The vector's
  // length does not count: (0, 0, -3) gives the unit axis (0, 0, -1). The three joints share one
  // pair of bodies, which does no harm as the world is not stepped.
  for (const auto& c : cases) {
    const uint32_t rot = zyr::CreateVector3(c.rotation.x(), c.rotation.y(), c.rotation.z());
    const uint32_t joint = zyr::Create3DPhysicsHingeJoint(a, b, pos, rot, 1);
    ASSERT_NE(joint, 0u);
    EXPECT_LT((FrameA(joint).getBasis().getColumn(2) - c.axis).length(), 1e-5) << c.rotation.y();
    EXPECT_EQ(Constraint(joint)->getConstraintType(), HINGE_CONSTRAINT_TYPE);
  }
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Joints, OppositeRotationVectorTurnsSliderAndSixDOFHalfATurnAboutY) {
  const uint32_t pos = zyr::CreateVector3(0, 40, 0);
  const uint32_t rot = zyr::CreateVector3(-1, 0, 0);
  // These two kinds line up the frame's X axis with the vector. For -X the half turn could go
  // about any axis perpendicular to X, and the columns pin it to Y: X and Z change sign while Y
  // stays.
  for (const uint32_t joint :
       {zyr::Create3DPhysicsSliderJoint(a, b, pos, rot), zyr::Create3DPhysics6DOFJoint(a, b, pos, rot)}) {
    const btMatrix3x3 basis = FrameA(joint).getBasis();
    EXPECT_LT((basis.getColumn(0) - btVector3(-1, 0, 0)).length(), 1e-5);
    EXPECT_LT((basis.getColumn(1) - btVector3(0, 1, 0)).length(), 1e-5);
    EXPECT_LT((basis.getColumn(2) - btVector3(0, 0, -1)).length(), 1e-5);
  }
}

TEST_F(Joints, PositionIsScaledInAndOut) {
  const uint32_t pos = zyr::CreateVector3(40, 80, 0);
  const uint32_t joint = zyr::Create3DPhysicsHingeJoint(a, b, pos, zyr::CreateVector3(0, 0, 1), 0);
  // At a scale of 40, (40, 80, 0) becomes (1, 2, 0) inside Bullet, and the query below multiplies
  // it back.
  EXPECT_LT((FrameA(joint).getOrigin() - btVector3(1, 2, 0)).length(), 1e-5);
  ExpectVector(zyr::Get3DPhysicsJointPositionVector(joint), {40, 80, 0});
}

TEST_F(Joints, RotationQueryReadsQuaternionPartsTimes57) {
  // Y is negated on the way in: (0, -1, 0) turns the X reference a quarter turn about +Z.
  const uint32_t joint = zyr::Create3DPhysics6DOFJoint(a, b, zyr::CreateVector3(0, 40, 0), zyr::CreateVector3(0, -1, 0));
  // The query gives quaternion parts, not angles. A quarter turn about Z has the part sin(45
  // degrees) = 0.70711, and times 57.29578 that makes 40.51423, not 90.
  ExpectVector(zyr::Get3DPhysicsJointRotationVector(joint), {0, 0, 40.51423f});
}

TEST_F(Joints, BreakingThresholdIsTheSumOfTheMassesTimesTheValue) {
  zyr::SetBodyMass3D(Body(a), 2);
  zyr::SetBodyMass3D(Body(b), 3);
  const uint32_t pos = zyr::CreateVector3(0, 40, 0);
  const uint32_t rot = zyr::CreateVector3(0, 0, 1);
  const uint32_t joint = zyr::Create3DPhysicsHingeJoint(a, b, pos, rot, 0);
  // The masses are 2 and 3, so a value of 10 gives (2 + 3) * 10 = 50.
  zyr::Set3DPhysicsJointBreakingThreshold(joint, 10);
  EXPECT_FLOAT_EQ(Constraint(joint)->getBreakingImpulseThreshold(), 50);

  const uint32_t wall = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsStaticBody, 200);
  const uint32_t pinned = zyr::Create3DPhysicsHingeJoint(a, wall, pos, rot, 0);
  // With a static body on one side the call leaves the threshold as it was and prints no message,
  // so the value from before is kept to compare with exactly.
  const float before = Constraint(pinned)->getBreakingImpulseThreshold();
  zyr::Set3DPhysicsJointBreakingThreshold(pinned, 10);
  EXPECT_EQ(Constraint(pinned)->getBreakingImpulseThreshold(), before);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Joints, FixedJointKeepsItsKindAndHasNoPositionOrRotation) {
  const uint32_t joint = zyr::Create3DPhysicsFixedJoint(a, b, zyr::CreateVector3(0, 40, 0));
  ASSERT_NE(joint, 0u);
  EXPECT_EQ(zyr::joints3D.GetItem(joint)->GetKind(), zyr::JointKind3D::Fixed);
  // Bullet builds its fixed constraint on the 6DOF spring constraint and reports that type. The
  // kind has to be stored with the joint, since the constraint type alone does not say that it is
  // fixed.
  EXPECT_EQ(Constraint(joint)->getConstraintType(), D6_SPRING_2_CONSTRAINT_TYPE);
  // The queries answer with a newly created vector when they succeed. The count is taken first to
  // show that a refused query leaves none behind.
  const uint32_t vectors = zyr::vectors3D.GetItemCount();
  EXPECT_EQ(zyr::Get3DPhysicsJointPositionVector(joint), 0u);
  EXPECT_EQ(zyr::Get3DPhysicsJointRotationVector(joint), 0u);
  EXPECT_EQ(zyr::vectors3D.GetItemCount(), vectors);
  EXPECT_EQ(TakeMessages(), Line("Get3DPhysicsJointPositionVector: Fixed Joint Position does not change") +
                                Line("Get3DPhysicsJointRotationVector: Fixed Joint Position does not change"));
}

TEST_F(Joints, EnabledReadsBack) {
  const uint32_t joint = zyr::Create3DPhysicsFixedJoint(a, b, zyr::CreateVector3(0, 40, 0));
  EXPECT_EQ(zyr::Get3DPhysicsJointEnabled(joint), 1);
  zyr::Set3DPhysicsJointEnabled(joint, 0);
  EXPECT_EQ(zyr::Get3DPhysicsJointEnabled(joint), 0);
  zyr::Set3DPhysicsJointEnabled(joint, 1);
  EXPECT_EQ(zyr::Get3DPhysicsJointEnabled(joint), 1);
  // Switching the joint off and on again has neither removed it nor added a second constraint to
  // the world.
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 1);
}

TEST_F(Joints, CreationChecksInOrderAndCreatesNothingOnFailure) {
  const uint32_t bare = zyr::CreateObjectBox(10, 10, 10);
  const uint32_t pos = zyr::CreateVector3(0, 0, 0);
  const uint32_t rot = zyr::CreateVector3(1, 0, 0);
  const uint32_t zero = zyr::CreateVector3(0, 0, 0);
  const struct {
    uint32_t objA, objB, pos, rot;
    const char* message;
  } cases[] = {
      {999, b, pos, rot, "Object A ID Is Not Valid"},
      {bare, b, pos, rot, "Object A does not have a Physics body"},
      {a, 999, 999, 999, "Object B ID Is Not Valid"},
      {a, bare, pos, rot, "Object B does not have a Physics body"},
      {a, b, 999, 999, "positionVec3 ID not valid"},
      {a, b, pos, 999, "rotationVec3 ID not valid"},
      {a, b, pos, zero, "The rotation vector must not be (0, 0, 0)"},
  };
  // Some rows have several bad arguments to fix the order of the checks: with 999 for object B,
  // position and rotation, only object B is reported, and with both vectors bad, only the
  // position. The zero vector is a valid ID but has no direction to build a frame from.
  for (const auto& c : cases) {
    EXPECT_EQ(zyr::Create3DPhysicsConeTwistJoint(c.objA, c.objB, c.pos, c.rot, 1), 0u);
    EXPECT_EQ(TakeMessages(), Line(std::string("Create3DPhysicsConeTwistJoint: ") + c.message));
  }
  EXPECT_EQ(zyr::Create3DPhysicsFixedJoint(a, b, 999), 0u);
  EXPECT_EQ(TakeMessages(), Line("Create3DPhysicsFixedJoint: positionVec3 ID not valid"));
  // Both counts matter: the first covers the registry of joint IDs, the second the joints that the
  // physics world reports.
  EXPECT_EQ(zyr::joints3D.GetItemCount(), 0u);
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 0);

  // No joint was ever created in this test, so 7 is an unknown ID for each of the calls.
  zyr::Delete3DPhysicsJoint(7);
  zyr::Set3DPhysicsJointEnabled(7, 1);
  EXPECT_EQ(zyr::Get3DPhysicsJointEnabled(7), 0);
  zyr::Set3DPhysicsJointBreakingThreshold(7, 1);
  EXPECT_EQ(zyr::Get3DPhysicsJointPositionVector(7), 0u);
  EXPECT_EQ(TakeMessages(), Line("Delete3DPhysicsJoint: Joint Id is not valid") +
                                Line("Set3DPhysicsJointEnabled: Joint Id is not valid") +
                                Line("Get3DPhysicsJointEnabled: Joint Id is not valid") +
                                Line("Set3DPhysicsJointBreakingThreshold: Joint Id is not valid") +
                                Line("Get3DPhysicsJointPositionVector: Joint Id is not valid"));
}

TEST_F(Joints, VectorsThatAreNoNumbersAreRefused) {
  const uint32_t pos = zyr::CreateVector3(0, 40, 0), rot = zyr::CreateVector3(1, 0, 0);
  const uint32_t nan = zyr::CreateVector3(0, NAN, 0), infinite = zyr::CreateVector3(INFINITY, 0, 0);
  // Made from good vectors, this is the one joint that should exist at the end. It also serves as
  // the target of the motor case, which needs a valid joint to get as far as checking its vector.
  const uint32_t cone = zyr::Create3DPhysicsConeTwistJoint(a, b, pos, rot, 1);
  // Held as a copy, not as a reference into the constraint, because a reference would follow a
  // change and the comparison at the end could not fail.
  const btQuaternion target = static_cast<btConeTwistConstraint*>(Constraint(cone))->getMotorTarget();
  const struct {
    const char* command;
    std::function<uint32_t()> call;
  } cases[] = {
      {"Create3DPhysicsHingeJoint", [&] { return zyr::Create3DPhysicsHingeJoint(a, b, nan, rot, 1); }},
      {"Create3DPhysicsHingeJoint", [&] { return zyr::Create3DPhysicsHingeJoint(a, b, pos, infinite, 1); }},
      {"Create3DPhysicsConeTwistJoint", [&] { return zyr::Create3DPhysicsConeTwistJoint(a, b, pos, nan, 1); }},
      {"Create3DPhysicsSliderJoint", [&] { return zyr::Create3DPhysicsSliderJoint(a, b, infinite, rot); }},
      {"Create3DPhysics6DOFJoint", [&] { return zyr::Create3DPhysics6DOFJoint(a, b, pos, nan); }},
      {"Create3DPhysicsFixedJoint", [&] { return zyr::Create3DPhysicsFixedJoint(a, b, nan); }},
      {"Set3DPhysicsTwistJointMotorRotationTarget",
       [&] { return zyr::Set3DPhysicsTwistJointMotorRotationTarget(cone, infinite), 0u; }},
  };
  for (const auto& c : cases) {
    // The motor command returns nothing, so its lambda supplies the 0 itself. For that row only
    // the message and the unchanged target below prove the refusal.
    EXPECT_EQ(c.call(), 0u) << c.command;
    EXPECT_EQ(TakeMessages(), Line(std::string(c.command) + ": The values must be finite numbers"));
  }
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 1);
  EXPECT_EQ(static_cast<btConeTwistConstraint*>(Constraint(cone))->getMotorTarget(), target);
}

TEST_F(Joints, DeletingOrReplacingABodyDeletesItsJoints) {
  const uint32_t pos = zyr::CreateVector3(0, 40, 0);
  const uint32_t rot = zyr::CreateVector3(0, 0, 1);
  const uint32_t c = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 160);
  const uint32_t ab = zyr::Create3DPhysicsHingeJoint(a, b, pos, rot, 0);
  const uint32_t bc = zyr::Create3DPhysicsHingeJoint(b, c, pos, rot, 0);
  // The bodies form a chain a-b-c. Removing a must take the joint ab with it and leave bc alone,
  // as neither b nor c was touched.
  zyr::Delete3DPhysicsBody(a);
  EXPECT_EQ(zyr::joints3D.GetItem(ab), nullptr);
  EXPECT_NE(zyr::joints3D.GetItem(bc), nullptr);
  // c already has a body, so this replaces it. The joint bc refers to the old body and has to go
  // before that body is freed.
  zyr::Create3DPhysicsDynamicBody(c);
  EXPECT_EQ(zyr::joints3D.GetItemCount(), 0u);
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 0);
  StepFixed(10);  // no freed body is touched (ASan)
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Joints, DeleteAndResetRemoveTheConstraints) {
  const uint32_t pos = zyr::CreateVector3(0, 40, 0);
  const uint32_t joint = zyr::Create3DPhysicsFixedJoint(a, b, pos);
  // A second joint over the same pair and position, so that deleting the first by its ID can be
  // seen to leave the other for the reset to remove.
  zyr::Create3DPhysicsFixedJoint(a, b, pos);
  zyr::Delete3DPhysicsJoint(joint);
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 1);
  zyr::Reset3DPhysicsWorld();
  EXPECT_EQ(zyr::joints3D.GetItemCount(), 0u);
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 0);
}

TEST_F(Joints, HingeHoldsABodyUnderAStaticOne) {
  const uint32_t ceiling = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsStaticBody, 200);
  const uint32_t joint =
      zyr::Create3DPhysicsHingeJoint(ceiling, b, zyr::CreateVector3(0, 200, 0), zyr::CreateVector3(0, 0, 1), 1);
  // Time enough for a body that is not held to fall far below the tolerance of 2 units. Box a has
  // no joint in this test and plays no part.
  StepFixed(120);
  // Hanging 120 units under the pivot, not fallen.
  EXPECT_NEAR(zyr::GetObjectY(b), 80, 2);
  // Bullet disables a constraint whose impulse goes over its breaking threshold, so this shows
  // that the joint has not broken under the load.
  EXPECT_EQ(zyr::Get3DPhysicsJointEnabled(joint), 1);
}

}  // namespace
}  // namespace physics3dtest
