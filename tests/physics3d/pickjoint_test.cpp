// The pick joint: refused bodies, the pivot, dragging, moving the target, points that are no
// numbers refused, and letting go.
#include "physics3d/joint3d.h"
#include "physics3d_fixture.h"

namespace physics3dtest {
namespace {

// Follows pick joints from creation through dragging to deletion, using the public commands and
// comparing with Bullet's own state. Such a joint ties one dynamic body to a point in the world:
// the constraint's frame A holds the target and frame B the grabbed point on the body. Creation
// returns a joint ID, which the update, query and delete commands then take, or this value with
// all bits set when it fails. Moving the target does not move the body by itself; the world has to
// be stepped for it to follow.
constexpr uint32_t kFailed = 0xFFFFFFFF;

// At scale 40 a point 40 object units away is 1 Bullet unit away, which the frame checks below
// rely on.
class PickJoints : public Physics {
 protected:
  void SetUp() override { zyr::Create3DPhysicsWorld(40); }

  // The cast is unchecked, so the ID must belong to a live pick joint. The reference is good only
  // until that joint is deleted.
  static btGeneric6DofConstraint& Constraint(uint32_t jointID) {
    return *static_cast<btGeneric6DofConstraint*>(zyr::joints3D.GetItem(jointID)->GetConstraint());
  }
};

TEST_F(PickJoints, StaticOrKinematicBodiesAreRefusedSilently) {
  const uint32_t pos = zyr::CreateVector3(0, 0, 0);
  // Asking for the free ID does not reserve it, so it can be compared with the ID of the first
  // joint that succeeds.
  const uint32_t firstID = zyr::joints3D.GetFreeID(zyr::cIdRegistry<zyr::Joint>::kMaxID);
  // Both commands share one signature, so a single loop covers them. Unlike the other failures,
  // these give the failure value without a message.
  for (auto create : {zyr::Create3DPhysicsStaticBody, zyr::Create3DPhysicsKinematicBody}) {
    const uint32_t obj = BoxWithBody(20, 20, 20, create);
    EXPECT_EQ(zyr::Create3DPhysicsPickJoint(obj, pos), kFailed);
  }
  EXPECT_EQ(TakeMessages(), "");
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 100);
  EXPECT_EQ(zyr::Create3DPhysicsPickJoint(box, pos), firstID);  // no ID was used up
}

TEST_F(PickJoints, FailuresReturnAllBitsSet) {
  const uint32_t bare = zyr::CreateObjectBox(10, 10, 10);
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  EXPECT_EQ(zyr::Create3DPhysicsPickJoint(999, zyr::CreateVector3()), kFailed);
  EXPECT_EQ(zyr::Create3DPhysicsPickJoint(bare, zyr::CreateVector3()), kFailed);
  EXPECT_EQ(zyr::Create3DPhysicsPickJoint(box, 999), kFailed);
  // The messages come in call order: an unknown object, an object without a body, and a good body
  // with an unknown vector.
  EXPECT_EQ(TakeMessages(), Line("Create3DPhysicsPickJoint: Object ID Is Not Valid") +
                                Line("Create3DPhysicsPickJoint: Object does not have a Physics body") +
                                Line("Create3DPhysicsPickJoint: positionVec3 ID not valid"));
}

TEST_F(PickJoints, PivotIsThePointInTheBodysFrameWithSoftStops) {
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  const uint32_t joint = zyr::Create3DPhysicsPickJoint(box, zyr::CreateVector3(40, 0, 0));
  btGeneric6DofConstraint& c = Constraint(joint);
  // The box sits unrotated at the origin, so the point 40 / 40 = 1 along x is the same in the
  // body's frame and in the world's.
  EXPECT_LT((c.getFrameOffsetB().getOrigin() - btVector3(1, 0, 0)).length(), 1e-6);
  EXPECT_LT((c.getFrameOffsetA().getOrigin() - btVector3(1, 0, 0)).length(), 1e-6);
  EXPECT_EQ(&c.getRigidBodyB(), Body(box));
  // Axes 0 to 2 are linear and 3 to 5 angular. An ERP of 0.1 corrects about a tenth of the error
  // per step, so the body is drawn to the target rather than snapped to it.
  for (int axis = 0; axis < 6; ++axis) {
    EXPECT_FLOAT_EQ(c.getParam(BT_CONSTRAINT_STOP_CFM, axis), 0.8f);
    EXPECT_FLOAT_EQ(c.getParam(BT_CONSTRAINT_STOP_ERP, axis), 0.1f);
  }
  // A sleeping body would not react when the target moves, so sleep is disabled while it is held.
  EXPECT_EQ(Body(box)->getActivationState(), DISABLE_DEACTIVATION);
}

TEST_F(PickJoints, DraggedBodyFollowsTheTargetAndTheQueryReportsIt) {
  // Without gravity nothing pulls the body away from the target against the soft stops.
  zyr::Set3DPhysicsGravity(0, 0, 0);
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  const uint32_t joint = zyr::Create3DPhysicsPickJoint(box, zyr::CreateVector3(0, 0, 0));
  zyr::Update3DPhysicsPickJoint(joint, zyr::CreateVector3(200, 80, 0));
  StepFixed(1);
  // The query gives the target, not the body's centre: it must read 200, 80 after a single step,
  // while the body gets two seconds to arrive.
  const uint32_t where = zyr::Get3DPhysicsJointPositionVector(joint);
  EXPECT_NEAR(zyr::GetVector3X(where), 200, 1e-3);
  EXPECT_NEAR(zyr::GetVector3Y(where), 80, 1e-3);
  // Within two seconds the body's centre is within a unit of the point.
  StepFixed(120);
  EXPECT_NEAR(zyr::GetObjectX(box), 200, 1);
  EXPECT_NEAR(zyr::GetObjectY(box), 80, 1);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(PickJoints, DeletingLetsTheBodySleepAgain) {
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  const uint32_t joint = zyr::Create3DPhysicsPickJoint(box, zyr::CreateVector3(0, 0, 0));
  // Starts from a non-zero time so that the reset to 0 can be seen.
  Body(box)->setDeactivationTime(3);
  zyr::Delete3DPhysicsPickJoint(joint);
  // Bullet's setActivationState does not leave DISABLE_DEACTIVATION, so the deletion has to force
  // the state.
  EXPECT_EQ(Body(box)->getActivationState(), ACTIVE_TAG);
  EXPECT_EQ(Body(box)->getDeactivationTime(), 0);
  EXPECT_EQ(zyr::joints3D.GetItemCount(), 0u);
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 0);
  zyr::Delete3DPhysicsPickJoint(joint);
  EXPECT_EQ(TakeMessages(), Line("Delete3DPhysicsPickJoint: Joint Id is not valid"));
}

TEST_F(PickJoints, UpdateRefusesBadIDsVectorsAndJointsWithoutAWorldFrame) {
  const uint32_t a = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  const uint32_t b = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 80);
  const uint32_t pos = zyr::CreateVector3(0, 40, 0);
  const uint32_t hinge = zyr::Create3DPhysicsHingeJoint(a, b, pos, zyr::CreateVector3(0, 0, 1), 0);
  const uint32_t pick = zyr::Create3DPhysicsPickJoint(a, pos);
  zyr::Update3DPhysicsPickJoint(999, pos);
  zyr::Update3DPhysicsPickJoint(pick, 999);
  // The hinge's ID exists, but it joins two bodies and has no target in the world to move, so it
  // gets the same message as an unknown ID.
  zyr::Update3DPhysicsPickJoint(hinge, pos);
  EXPECT_EQ(TakeMessages(), Line("Update3DPhysicsPickJoint: Joint Id is not valid") +
                                Line("Update3DPhysicsPickJoint: positionVec3 ID not valid") +
                                Line("Update3DPhysicsPickJoint: Joint Id is not valid"));
}

TEST_F(PickJoints, PointsThatAreNoNumbersAreRefused) {
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  const uint32_t nan = zyr::CreateVector3(NAN, 0, 0), infinite = zyr::CreateVector3(0, 0, -INFINITY);
  const uint32_t pick = zyr::Create3DPhysicsPickJoint(box, zyr::CreateVector3(0, 0, 0));
  // A copy, not a reference, so that it still holds the old target after the refused updates.
  const btTransform frame = Constraint(pick).getFrameOffsetA();
  EXPECT_EQ(zyr::Create3DPhysicsPickJoint(box, nan), kFailed);
  EXPECT_EQ(zyr::Create3DPhysicsPickJoint(box, infinite), kFailed);
  zyr::Update3DPhysicsPickJoint(pick, nan);
  zyr::Update3DPhysicsPickJoint(pick, infinite);
  EXPECT_EQ(TakeMessages(), Line("Create3DPhysicsPickJoint: The values must be finite numbers") +
                                Line("Create3DPhysicsPickJoint: The values must be finite numbers") +
                                Line("Update3DPhysicsPickJoint: The values must be finite numbers") +
                                Line("Update3DPhysicsPickJoint: The values must be finite numbers"));
  // Only the first joint counts: the two refused creations added none.
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 1);
  EXPECT_TRUE(Constraint(pick).getFrameOffsetA() == frame);
}

TEST_F(PickJoints, DeletingThePickedBodyDeletesTheJoint) {
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  const uint32_t joint = zyr::Create3DPhysicsPickJoint(box, zyr::CreateVector3(0, 0, 0));
  // Bullet's constraint refers to its bodies, so the joint has to leave the world along with the
  // body; otherwise the next step would use freed memory.
  zyr::Delete3DPhysicsBody(box);
  EXPECT_EQ(zyr::joints3D.GetItem(joint), nullptr);
  StepFixed(2);  // no freed body is touched (ASan)
  zyr::Delete3DPhysicsPickJoint(joint);
  EXPECT_EQ(TakeMessages(), Line("Delete3DPhysicsPickJoint: Joint Id is not valid"));
}

}  // namespace
}  // namespace physics3dtest
