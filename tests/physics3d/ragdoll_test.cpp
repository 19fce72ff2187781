// Rag dolls on a small skinned model: building checks and numbering, capsules between bones,
// the mass spread, hinge and twist limits, the joint frame, the skeleton driven after each step
// and released on delete, diameters and vectors that are no numbers refused, the by-ID settings,
// and what outlives what.
#include <functional>
#include <string>
#include <vector>

#include "physics3d/joint3d.h"
#include "physics3d/ragdoll3d.h"
#include "ragdoll_model.h"
#include "scene3d/cobject3d.h"
#include "scene3d/skeleton3d.h"

namespace physics3dtest {
namespace {

using zyr::Bone3D;

// World units to one physics unit. Positions read from objects and skeleton bones are divided by
// it before they meet a Bullet transform: a height of 440 is 11 there.
constexpr float kScale = 40;
constexpr float kPi = 3.14159265f;
// Radians in one degree: the commands take their limits in degrees, while Bullet reports them in
// radians.
constexpr float kDegrees = 0.017453292f;

btVector3 Bt(const zyr::ZYRVector& v) { return btVector3(v.x, v.y, v.z); }
// btQuaternion takes w last, whereas SetNodeRotation takes it first, so the components must be
// reordered here by name.
btMatrix3x3 Basis(const zyr::ZYRQuaternion& q) { return btMatrix3x3(btQuaternion(q.x, q.y, q.z, q.w)); }
// Adds up the lengths of the three row differences, so equal rotations give 0. Comparing matrices
// rather than quaternions avoids the sign question: q and -q are the same rotation and give the
// same matrix.
float Distance(const btMatrix3x3& a, const btMatrix3x3& b) {
  float d = 0;
  for (int i = 0; i < 3; ++i) d += (a[i] - b[i]).length();
  return d;
}

// Each test starts with a fresh world and one skinned model that has no rag doll yet. The tests
// build the rag doll themselves, as many of them check the building.
class RagDolls : public RagDollModel {
 protected:
  void SetUp() override {
    zyr::Create3DPhysicsWorld(kScale);
    model = SkinnedModel();
    // Drops whatever the set-up reported, so that a test compares only the messages of its own
    // calls.
    TakeMessages();
  }

  // Takes a ModelBone, numbered from 1, while the skeleton counts from 0: kHead (1) is bone 0
  // there. The object is looked up at each call, so the model must still exist.
  Bone3D& SkeletonBone(int index) const { return *zyr::GetObjectPtr(model)->skeleton->GetBone(uint32_t(index - 1)); }
  // The lookup is dereferenced unchecked: call it only while the object has a rag doll.
  static zyr::RagDoll& Doll(uint32_t id) { return *zyr::ragDolls3D.GetItem(id); }
  static btRigidBody& BoneBody(uint32_t id, int i) { return *Doll(id).GetBone(i)->GetBody(); }
  // The joints of the rag dolls, in registry order.
  static std::vector<btTypedConstraint*> Constraints() {
    std::vector<btTypedConstraint*> all;
    // GetNext takes no argument, so the registry itself holds the position of the walk. Nothing in
    // the loop may start another walk over the joints.
    for (zyr::Joint* j = zyr::joints3D.GetFirst(); j; j = zyr::joints3D.GetNext()) all.push_back(j->GetConstraint());
    return all;
  }

  uint32_t model = 0;
};

TEST_F(RagDolls, CommandsCheckTheWorldTheObjectAndTheCurrentRagDoll) {
  const uint32_t rot = zyr::CreateVector3();
  EXPECT_EQ(zyr::Add3DPhysicsRagDollBone(kHead, kChest, 1, 1, -1), -1);
  zyr::Add3DPhysicsRagDollHingeJoint(0, 1, kChest, rot, 0, 1);
  // The same call with a vector ID that does not exist reports the vector, not the missing rag
  // doll: the vector IDs are checked first. The twist joint below does likewise for its limits.
  zyr::Add3DPhysicsRagDollHingeJoint(0, 1, kChest, 999, 0, 1);
  zyr::Add3DPhysicsRagDollTwistJoint(0, 1, kChest, rot, rot);
  zyr::Add3DPhysicsRagDollTwistJoint(0, 1, kChest, rot, 999);
  zyr::AssignTo3DPhysicsRagollBoneObjectBone(0, kHead);
  zyr::Set3DPhysicsRagdollDamping(0, 0);
  zyr::Set3DPhysicsRagdollDeactivationTime(1);
  zyr::Set3DPhysicsRagdollSleepingThresholds(1, 1);
  zyr::Finalize3DPhysicsRagDoll();
  // One line for each call above, in call order, which also shows that a refused command reports
  // once and stops.
  EXPECT_EQ(TakeMessages(),
            Line("You Must Call Create3DPhysicsRagDoll before Add3DPhysicsRagDollBone") +
                Line("Can not call Add3DPhysicsRagDollHingeJoint before Create3DPhysicsRagDoll") +
                Line("Add3DPhysicsRagDollHingeJoint: jointRotationVec3 ID not valid") +
                Line("Can not call Add3DPhysicsRagDollTwistJoint before Create3DPhysicsRagDoll") +
                Line("Add3DPhysicsRagDollTwistJoint: limitsVec3 ID not valid") +
                Line("You Must Call Create3DPhysicsRagDoll before AssignTo3DPhysicsRagollBoneObjectBone") +
                Line("Set3DPhysicsRagdollDamping: Ragdoll does not exist ") +
                Line("Set3DPhysicsRagdollDeactivationTime: Ragdoll does not exist ") +
                Line("Set3DPhysicsRagdollSleepingThresholds: Ragdoll does not exist ") +
                Line("Can not call Finalize3DPhysicsRagDoll before Create3DPhysicsRagDoll"));

  // Two cases side by side: 999 is no object at all, while this box exists but has no rag doll.
  // Queries and settings report both, whereas deleting is silent for both.
  const uint32_t plain = zyr::CreateObjectBox(1, 1, 1);
  zyr::Create3DPhysicsRagDoll(999, 1);
  zyr::Delete3DPhysicsRagdoll(999);
  EXPECT_EQ(zyr::Get3DPhysicsRagdollExist(999), 0);
  EXPECT_EQ(zyr::Is3dPhysicsRagdollStatic(plain), 0);
  zyr::Set3DphysicsRagdollStatic(plain, 1);
  zyr::Set3DPhysicsRagdollDeactivation(plain, 1);
  zyr::Set3DPhysicsRagdollBonesVisible(plain, 1);
  zyr::Delete3DPhysicsRagdoll(plain);  // no rag doll: nothing, silently
  // A missing object has no rag doll to delete: a deleted object's rag doll went with it.
  EXPECT_EQ(TakeMessages(), Line("Create3DPhysicsRagDoll: Object ID Is Not Valid") +
                                Line("Get3DPhysicsRagdollExist: Object ID Is Not Valid") +
                                Line("Is3dPhysicsRagdollStatic: Ragdoll does not exist ") +
                                Line("Set3DphysicsRagdollStatic: Ragdoll does not exist ") +
                                Line("Set3DPhysicsRagdollDeactivation: Ragdoll does not exist ") +
                                Line("Set3DPhysicsRagdollBonesVisible: Ragdoll does not exist "));

  zyr::Create3DPhysicsRagDoll(model, 1);
  // An object carries one rag doll at most. The second creation is refused and the first rag doll
  // stays, as the existence check below confirms.
  zyr::Create3DPhysicsRagDoll(model, 1);
  EXPECT_EQ(TakeMessages(), Line("Create3DPhysicsRagDoll: Ragdoll already exists "));
  EXPECT_EQ(zyr::Get3DPhysicsRagdollExist(model), 1);

  zyr::Delete3DPhysicsWorld();
  EXPECT_EQ(zyr::Add3DPhysicsRagDollBone(kHead, kChest, 1, 1, -1), -1);
  EXPECT_EQ(zyr::Get3DPhysicsRagdollExist(model), 0);
  // Without a world the answer is 0, not the -1 that an object without a rag doll gets while the
  // world exists.
  EXPECT_EQ(zyr::Get3DPhysicsRagdollFromBoneObject(model), 0);
  EXPECT_EQ(TakeMessages(), Line("The physics world does not exist ") + Line("The physics world does not exist ") +
                                Line("The physics world does not exist "));
}

TEST_F(RagDolls, BonesAreNumberedFromZeroAndBadBonesAreRefused) {
  const std::string id = std::to_string(model);
  zyr::Create3DPhysicsRagDoll(model, 10);
  // The returned numbers count rag doll bones from 0 and are what the joint and assign commands
  // take. They are not the skeleton bone numbers, which start at 1.
  EXPECT_EQ(zyr::Add3DPhysicsRagDollBone(kHead, kChest, 1, 1, -1), 0);
  EXPECT_EQ(zyr::Add3DPhysicsRagDollBone(kChest, kHips, 2, 1, -1), 1);
  EXPECT_EQ(TakeMessages(), "");
  // Counted before the refused calls, so that a capsule body left behind by one of them would
  // show.
  const int total = zyr::Get3DPhysicsTotalObjects();
  EXPECT_EQ(zyr::Add3DPhysicsRagDollBone(0, kChest, 1, 1, -1), -1);
  EXPECT_EQ(zyr::Add3DPhysicsRagDollBone(kHead, kBoneCount + 1, 1, 1, -1), -1);
  // The bone number is handled as unsigned on the way to the message, so -1 is reported as
  // 4294967295.
  EXPECT_EQ(zyr::Add3DPhysicsRagDollBone(-1, kChest, 1, 1, -1), -1);
  // Chest and neck both stand at (0, 440, 0). A bone of length zero would leave no axis to lay the
  // capsule along.
  EXPECT_EQ(zyr::Add3DPhysicsRagDollBone(kChest, kNeck, 1, 1, -1), -1);  // one place: no direction
  EXPECT_EQ(TakeMessages(),
            Line("Failed to get bone name for object " + id + " bone 0 - bone index is out of bounds") +
                Line("Failed to get bone name for object " + id + " bone 7 - bone index is out of bounds") +
                Line("Failed to get bone name for object " + id + " bone 4294967295 - bone index is out of bounds") +
                Line("Add3DPhysicsRagDollBone: The start and end bones lie at the same place"));
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), total);
  // The four refused bones used up no numbers: the next good one is 2.
  EXPECT_EQ(zyr::Add3DPhysicsRagDollBone(kHand, kChest, 1, 1, -1), 2);

  // A rag doll on an object without a skeleton builds nothing.
  const uint32_t plain = zyr::CreateObjectBox(1, 1, 1);
  // The model's rag doll was not finalised. Creating another one makes that the current rag doll,
  // so the next bone is looked for on the plain box, as the ID in the message shows.
  zyr::Create3DPhysicsRagDoll(plain, 10);
  EXPECT_EQ(zyr::Add3DPhysicsRagDollBone(1, 2, 1, 1, -1), -1);
  EXPECT_EQ(TakeMessages(), Line("Failed to get bone name for object " + std::to_string(plain) +
                                 " - object does not have any bones"));
}

TEST_F(RagDolls, ABoneIsAHiddenCapsuleBodyAlongItsSkeletonBones) {
  zyr::Create3DPhysicsRagDoll(model, 10);
  // Hand (40, 440, 0) to chest (0, 440, 0), and head (0, 480, 0) to chest.
  ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kHand, kChest, 8, 3, 0x10005), 0);
  ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kHead, kChest, 8, 3, 5), 1);
  // The axis points from the end bone back to the start bone: hand (40) minus chest (0) gives +X,
  // head (480) minus chest (440) gives +Y. The body sits halfway between the two.
  const struct {
    btVector3 axis, middle;
  } cases[] = {{{1, 0, 0}, {20, 440, 0}}, {{0, 1, 0}, {0, 460, 0}}};
  for (int i = 0; i < 2; ++i) {
    const zyr::RagDollBone& bone = *Doll(model).GetBone(i);
    const btTransform& t = bone.GetBody()->getWorldTransform();
    EXPECT_LT((bone.GetAxis() - cases[i].axis).length(), 1e-5f) << i;
    // The capsule's Z axis runs along the bone.
    EXPECT_LT(t.getBasis().getColumn(2).cross(cases[i].axis).length(), 1e-4f) << i;
    // In physics units the first middle, (20, 440, 0), is (0.5, 11, 0).
    EXPECT_LT((t.getOrigin() - cases[i].middle / kScale).length(), 1e-5f) << i;
    const auto* shape = static_cast<const btCapsuleShapeZ*>(bone.GetBody()->getCollisionShape());
    EXPECT_EQ(shape->getUpAxis(), 2);
    // Half the diameter, scaled: 8 / 2 / 40 = 0.1.
    EXPECT_FLOAT_EQ(shape->getRadius(), 0.1f);
    // The round caps add a radius at each end, so the cylinder is the bone length less the
    // diameter: 40 - 8 = 32 units, or 0.8 scaled. The whole capsule then reaches exactly from bone
    // to bone.
    EXPECT_FLOAT_EQ(shape->getHalfHeight() * 2, (40 - 8) / kScale);
    EXPECT_EQ(bone.GetBody()->getInvMass(), 1);
    const uint32_t capsule = uint32_t(bone.GetCapsuleObjectID());
    EXPECT_EQ(zyr::GetObjectVisible(capsule), 0);
    // The capsule body is registered under the ID of its own hidden object, so the by-ID body
    // commands can find it.
    EXPECT_EQ(zyr::Find3DPhysicsBody(capsule), bone.GetBody());
    // The fourth argument of the bone command is the collision group, the fifth the mask. The mask
    // 0x10005 loses its upper bits and ends as 5, the same as the plain 5 of the second bone.
    EXPECT_EQ(bone.GetBody()->getBroadphaseProxy()->m_collisionFilterGroup, 3);
    EXPECT_EQ(bone.GetBody()->getBroadphaseProxy()->m_collisionFilterMask, 5);  // cut to 16 bits
  }
  // A bone shorter than thick is a sphere, never a negative cylinder.
  ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kHead, kChest, 60, 1, -1), 2);
  // Diameter 60 on a length of 40 would give a cylinder of -20. It is held at 0, which leaves a
  // ball.
  const auto* shape = static_cast<const btCapsuleShapeZ*>(Doll(model).GetBone(2)->GetBody()->getCollisionShape());
  EXPECT_EQ(shape->getHalfHeight(), 0);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(RagDolls, FinalizingSpreadsTheMassAndAppliesTheSettings) {
  BuildTwoBoneDoll(model, 10);
  // Until finalised the bodies keep mass 1 and Bullet's defaults.
  EXPECT_EQ(BoneBody(model, 0).getInvMass(), 1);
  zyr::Set3DPhysicsRagdollDamping(0.25f, 0.5f);
  zyr::Set3DPhysicsRagdollDeactivationTime(3);
  zyr::Set3DPhysicsRagdollSleepingThresholds(4, 5);
  // The settings are only stored on the rag doll for now. The bodies receive them in
  // Finalize3DPhysicsRagDoll, so the damping here is still 0.
  EXPECT_EQ(BoneBody(model, 0).getLinearDamping(), 0);
  zyr::Finalize3DPhysicsRagDoll();
  // A bone's share goes with the square of its diameter: 1 and 4 make 5 parts, and a total mass of
  // 10 gives 2 per part, so 2 and 8.
  const float masses[2] = {2, 8};  // diameters 1 and 2, equal lengths
  for (int i = 0; i < 2; ++i) {
    const btRigidBody& body = BoneBody(model, i);
    // Bullet keeps the inverse of the mass, hence the reciprocal. A body of mass 0 must not come
    // here.
    EXPECT_NEAR(1 / body.getInvMass(), masses[i], 1e-5f) << i;
    EXPECT_FLOAT_EQ(body.getFriction(), 0.5f);
    EXPECT_FLOAT_EQ(body.getLinearDamping(), 0.25f);
    EXPECT_FLOAT_EQ(body.getAngularDamping(), 0.5f);
    EXPECT_FLOAT_EQ(body.getDeactivationTime(), 3);
    EXPECT_FLOAT_EQ(body.getLinearSleepingThreshold(), 4);
    EXPECT_FLOAT_EQ(body.getAngularSleepingThreshold(), 5);
  }
  EXPECT_EQ(TakeMessages(), "");

  // The settings act on the rag doll under construction only.
  zyr::Set3DPhysicsRagdollDamping(0, 0);
  zyr::Set3DPhysicsRagdollDeactivationTime(1);
  zyr::Set3DPhysicsRagdollSleepingThresholds(1, 1);
  EXPECT_EQ(TakeMessages(), Line("Set3DPhysicsRagdollDamping: Ragdoll does not exist ") +
                                Line("Set3DPhysicsRagdollDeactivationTime: Ragdoll does not exist ") +
                                Line("Set3DPhysicsRagdollSleepingThresholds: Ragdoll does not exist "));

  EXPECT_EQ(zyr::Is3dPhysicsRagdollStatic(model), 0);
  // Unlike the settings above, this one takes the object ID and so works after finalising. Static
  // bodies have an inverse mass of 0 in Bullet.
  zyr::Set3DphysicsRagdollStatic(model, 1);
  EXPECT_EQ(zyr::Is3dPhysicsRagdollStatic(model), 1);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(BoneBody(model, i).getInvMass(), 0);
  zyr::Set3DphysicsRagdollStatic(model, 0);
  // Going back to dynamic restores each bone's own share, not the mass of 1 the bodies were
  // created with.
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(1 / BoneBody(model, i).getInvMass(), masses[i], 1e-5f);
}

TEST_F(RagDolls, UnknownMassPerWeightGivesMassOneNeverADivisionByZero) {
  zyr::Create3DPhysicsRagDoll(model, 10);
  // With no bones the weights add up to 0, so the total mass can't be divided by them. The rag
  // doll must survive this.
  zyr::Finalize3DPhysicsRagDoll();  // no bones
  EXPECT_EQ(zyr::Get3DPhysicsRagdollExist(model), 1);

  // A second model is needed, as the first already has its rag doll and another creation on it
  // would be refused.
  const uint32_t other = SkinnedModel();
  zyr::Create3DPhysicsRagDoll(other, 10);
  ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kHead, kChest, 1, 1, -1), 0);
  zyr::Set3DphysicsRagdollStatic(other, 1);
  // The mass per weight is known only once the rag doll is finalised. Becoming dynamic before that
  // falls back to mass 1.
  zyr::Set3DphysicsRagdollStatic(other, 0);  // before finalisation
  EXPECT_EQ(BoneBody(other, 0).getInvMass(), 1);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(RagDolls, HingeLimitsCountFromTheAngleBetweenTheBones) {
  zyr::Create3DPhysicsRagDoll(model, 10);
  ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kHead, kChest, 1, 1, -1), 0);  // +Y
  ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kChest, kHips, 1, 1, -1), 1);  // +Y
  ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kHand, kChest, 1, 1, -1), 2);  // +X
  ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kChest, kHead, 1, 1, -1), 3);  // -Y
  // The angle between the axis of bone 0 (+Y) and that of bones 1, 2 and 3: none for +Y, a quarter
  // turn for +X, a half turn for -Y.
  const float offsets[] = {0, kPi / 2, kPi};
  for (int b = 1; b <= 3; ++b) zyr::Add3DPhysicsRagDollHingeJoint(0, b, kChest, zyr::CreateVector3(), -30, 60);
  const std::vector<btTypedConstraint*> joints = Constraints();
  ASSERT_EQ(joints.size(), 3u);
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 3);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(joints[i]->getConstraintType(), HINGE_CONSTRAINT_TYPE);
    const auto& hinge = *static_cast<btHingeConstraint*>(joints[i]);
    // The angle is taken off both limits and the result wrapped into -180 to 180 degrees. For +X,
    // -30 and 60 become -120 and -30. For -Y they become -210, wrapped to 150, and -120: the lower
    // limit is then the larger number, yet the range still spans 90 degrees.
    EXPECT_NEAR(hinge.getLowerLimit(), btNormalizeAngle(-30 * kDegrees - offsets[i]), 1e-5f) << i;
    EXPECT_NEAR(hinge.getUpperLimit(), btNormalizeAngle(60 * kDegrees - offsets[i]), 1e-5f) << i;
    // Softness, bias and relaxation are the default values of Bullet's hinge setLimit.
    EXPECT_FLOAT_EQ(hinge.getLimitSoftness(), 0.9f);
    EXPECT_FLOAT_EQ(hinge.getLimitBiasFactor(), 0.3f);
    EXPECT_FLOAT_EQ(hinge.getLimitRelaxationFactor(), 1.0f);
  }
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(RagDolls, TheJointFrameTurnsAboutTheSkeletonBonesOwnAxes) {
  zyr::Create3DPhysicsRagDoll(model, 10);
  ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kHead, kChest, 1, 1, -1), 0);
  ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kHand, kChest, 1, 1, -1), 1);
  // The hand bone is turned with a roll: its own axes, not those of its Euler angles.
  const btMatrix3x3 hand = Basis(SkeletonBone(kHand).GetWorldRotation());
  // A Bullet hinge turns about the Z axis of its frame. Unrotated, that is the bone's Z; a quarter
  // turn about the bone's Y carries Z onto X, and one about its X carries Z onto -Y.
  const struct {
    btVector3 rotation, axis;
  } cases[] = {
      {{0, 0, 0}, hand.getColumn(2)},
      {{90, 0, 0}, hand.getColumn(0)},   // x turns about the bone's Y
      {{0, 90, 0}, -hand.getColumn(1)},  // y turns about the bone's X
  };
  for (const auto& c : cases) {
    const uint32_t rotation = zyr::CreateVector3(c.rotation.x(), c.rotation.y(), c.rotation.z());
    // The three hinges join the same two bodies at the same place and differ only in the rotation
    // vector, so the axis found depends on that alone.
    zyr::Add3DPhysicsRagDollHingeJoint(0, 1, kHand, rotation, 0, 0);
  }
  const std::vector<btTypedConstraint*> joints = Constraints();
  ASSERT_EQ(joints.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const auto& hinge = *static_cast<btHingeConstraint*>(joints[i]);
    // The hinge stores its frame twice, once relative to each body. Both must come out as the same
    // frame in the world, or the solver would pull the bodies together on the first step.
    for (const btTransform& world : {hinge.getRigidBodyA().getWorldTransform() * hinge.getAFrame(),
                                     hinge.getRigidBodyB().getWorldTransform() * hinge.getBFrame()}) {
      EXPECT_LT((world.getBasis().getColumn(2) - cases[i].axis).length(), 1e-4f) << i;
      // The pivot is the hand bone, (1, 11, 0) in physics units, although it lies off the axis of
      // rag doll bone 0.
      EXPECT_LT((world.getOrigin() - btVector3(40, 440, 0) / kScale).length(), 1e-5f) << i;
    }
  }
}

TEST_F(RagDolls, TwistLimitsAreTwistSwingTwoSwingOne) {
  zyr::Create3DPhysicsRagDoll(model, 10);
  ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kHead, kChest, 1, 1, -1), 0);
  ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kChest, kHips, 1, 1, -1), 1);
  // Three different values, so that a swapped pair shows: x is the twist, y the second swing and z
  // the first. Bullet's own setLimit takes them the other way round, first swing first.
  zyr::Add3DPhysicsRagDollTwistJoint(0, 1, kChest, zyr::CreateVector3(), zyr::CreateVector3(10, 20, 30));
  const std::vector<btTypedConstraint*> joints = Constraints();
  ASSERT_EQ(joints.size(), 1u);
  ASSERT_EQ(joints[0]->getConstraintType(), CONETWIST_CONSTRAINT_TYPE);
  const auto& twist = *static_cast<btConeTwistConstraint*>(joints[0]);
  EXPECT_FLOAT_EQ(twist.getTwistSpan(), 10 * kDegrees);
  EXPECT_FLOAT_EQ(twist.getSwingSpan2(), 20 * kDegrees);
  EXPECT_FLOAT_EQ(twist.getSwingSpan1(), 30 * kDegrees);
  EXPECT_FLOAT_EQ(twist.getLimitSoftness(), 1.0f);
  EXPECT_FLOAT_EQ(twist.getBiasFactor(), 0.3f);
  EXPECT_FLOAT_EQ(twist.getRelaxationFactor(), 1.0f);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(RagDolls, DiametersAndJointVectorsThatAreNoNumbersAreRefused) {
  zyr::Create3DPhysicsRagDoll(model, 10);
  ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kHead, kChest, 1, 1, -1), 0);
  ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kChest, kHips, 1, 1, -1), 1);
  // Counted after the two good bones, which the joint commands below need to get as far as the
  // vector check.
  const int objects = zyr::Get3DPhysicsTotalObjects();
  // One bad component is enough for a refusal, and each bad vector has it in a different place
  // beside valid zeros.
  const uint32_t sound = zyr::CreateVector3(10, 20, 30), nan = zyr::CreateVector3(0, NAN, 0),
                 infinite = zyr::CreateVector3(0, 0, INFINITY);
  const struct {
    const char* command;
    // std::function rather than a plain function pointer, because the joint cases capture the
    // vector IDs.
    std::function<void()> call;
  } cases[] = {
      {"Add3DPhysicsRagDollBone", [] { EXPECT_EQ(zyr::Add3DPhysicsRagDollBone(kHips, kHand, NAN, 1, -1), -1); }},
      {"Add3DPhysicsRagDollBone", [] { EXPECT_EQ(zyr::Add3DPhysicsRagDollBone(kHips, kHand, INFINITY, 1, -1), -1); }},
      {"Add3DPhysicsRagDollHingeJoint", [&] { zyr::Add3DPhysicsRagDollHingeJoint(0, 1, kChest, nan, -45, 45); }},
      {"Add3DPhysicsRagDollTwistJoint", [&] { zyr::Add3DPhysicsRagDollTwistJoint(0, 1, kChest, infinite, sound); }},
      {"Add3DPhysicsRagDollTwistJoint", [&] { zyr::Add3DPhysicsRagDollTwistJoint(0, 1, kChest, sound, nan); }},
  };
  for (const auto& c : cases) {
    c.call();
    // Taken after each call, so every refusal is tied to the command that made it and must consist
    // of one message.
    EXPECT_EQ(TakeMessages(), Line(std::string(c.command) + ": The values must be finite numbers"));
  }
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), objects);
  EXPECT_TRUE(Constraints().empty());
}

TEST_F(RagDolls, BadRagDollAndSkeletonBoneIndicesAreRefused) {
  const std::string id = std::to_string(model);
  zyr::Create3DPhysicsRagDoll(model, 10);
  ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kHead, kChest, 1, 1, -1), 0);
  const uint32_t rot = zyr::CreateVector3();
  // The rag doll has only bone 0, so 1 is just past the end; the next call tries the other side
  // with -1.
  zyr::Add3DPhysicsRagDollHingeJoint(0, 1, kChest, rot, 0, 0);
  zyr::Add3DPhysicsRagDollTwistJoint(-1, 0, kChest, rot, rot);
  // Both rag doll bones are valid here, which lets the call get as far as the skeleton bone: 7,
  // one past the last.
  zyr::Add3DPhysicsRagDollHingeJoint(0, 0, kBoneCount + 1, rot, 0, 0);
  zyr::AssignTo3DPhysicsRagollBoneObjectBone(1, kHead);
  // 0 is a valid rag doll bone but not a valid skeleton bone, as those count from 1.
  zyr::AssignTo3DPhysicsRagollBoneObjectBone(0, 0);
  const std::string outOfBounds = " - bone index is out of bounds";
  EXPECT_EQ(TakeMessages(), Line("Add3DPhysicsRagDollHingeJoint: Ragdoll bone index is not valid") +
                                Line("Add3DPhysicsRagDollTwistJoint: Ragdoll bone index is not valid") +
                                Line("Failed to get bone name for object " + id + " bone 7" + outOfBounds) +
                                Line("AssignTo3DPhysicsRagollBoneObjectBone: Ragdoll bone index is not valid") +
                                Line("Failed to get bone name for object " + id + " bone 0" + outOfBounds));
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 0);
}

TEST_F(RagDolls, AwakeBonesDriveTheSkeletonAndDeletingReleasesIt) {
  BuildTwoBoneDoll(model, 10);
  zyr::Finalize3DPhysicsRagDoll();
  Bone3D& head = SkeletonBone(kHead);
  const btVector3 headAtStart = Bt(head.GetWorldPosition());
  // The pose before falling. With it the test can work out where the body must carry the head,
  // without asking the code under test.
  const btTransform start = BoneBody(model, 0).getWorldTransform();
  StepFixed(20);
  zyr::UpdateRagDolls3D();
  const btTransform now = BoneBody(model, 0).getWorldTransform();
  EXPECT_LT(now.getOrigin().y(), start.getOrigin().y());  // falling
  // invXform gives the head's place relative to the body at the start, and the new pose carries it
  // along. The head starts at 480 and the body's centre at 460, so in physics units the head stays
  // 0.5 from the centre, however the body turns.
  const btVector3 expected = now(start.invXform(headAtStart / kScale)) * kScale;
  EXPECT_LT((Bt(head.GetWorldPosition()) - expected).length(), 1e-3f);
  // The head starts unturned, so its rotation must equal the turn the body has made since the
  // start. The transpose is the inverse of the start rotation and cancels the capsule's own tilt.
  EXPECT_LT(Distance(Basis(head.GetWorldRotation()), now.getBasis() * start.getBasis().transpose()), 1e-4f);
  for (int b = kHead; b <= kBoneCount; ++b) {
    const uint32_t flags = SkeletonBone(b).GetNodeFlags();
    // Hand and finger were assigned to no capsule. The finger still moves, as a child of the head,
    // but keeps its own local pose.
    const bool assigned = b != kHand && b != kFinger;
    EXPECT_EQ((flags & Bone3D::kPositionOverridden) != 0, assigned) << b;
    EXPECT_EQ((flags & Bone3D::kRotationOverridden) != 0, assigned) << b;
  }

  // Asleep: the skeleton stays as it is.
  const btVector3 headBefore = Bt(head.GetWorldPosition());
  // The bodies are put to sleep by hand and then shifted by 5 physics units, which is 200 world
  // units, so an update that did not skip them would plainly move the head.
  for (int i = 0; i < 2; ++i) {
    btRigidBody& body = BoneBody(model, i);
    body.setActivationState(ISLAND_SLEEPING);
    body.getWorldTransform().setOrigin(body.getWorldTransform().getOrigin() + btVector3(0, -5, 0));
  }
  zyr::UpdateRagDolls3D();
  // Compared exactly: a skeleton that was left alone has not changed by even a rounding error.
  EXPECT_EQ(Bt(head.GetWorldPosition()), headBefore);
  // The world step drives it once a bone wakes.
  BoneBody(model, 1).activate();
  zyr::Step3DPhysicsWorld();
  // The head belongs to bone 0 but bone 1 was the one woken: one awake bone drives the whole
  // skeleton. The shift was 200; asking for 100 leaves room for the motion of the step itself.
  EXPECT_LT(head.GetWorldPosition().y, headBefore.y() - 100);

  std::vector<uint32_t> capsules;
  // Collected now, since the rag doll that knows these IDs is about to be deleted.
  for (int i = 0; i < 2; ++i) capsules.push_back(uint32_t(Doll(model).GetBone(i)->GetCapsuleObjectID()));
  const btVector3 headLast = Bt(head.GetWorldPosition());
  // The finger follows the head; its world values are out of date until read.
  const btVector3 fingerLast = headLast + quatRotate(btQuaternion(head.GetWorldRotation().x, head.GetWorldRotation().y,
                                                                  head.GetWorldRotation().z, head.GetWorldRotation().w),
                                                     btVector3(0, 10, 0));
  zyr::Delete3DPhysicsRagdoll(model);
  EXPECT_EQ(zyr::Get3DPhysicsRagdollExist(model), 0);
  // All bones are checked, including hand and finger, which were never driven.
  for (int b = kHead; b <= kBoneCount; ++b) EXPECT_EQ(SkeletonBone(b).GetNodeFlags() & Bone3D::kAllOverridden, 0u) << b;
  // Released where they stood.
  EXPECT_LT((Bt(head.GetWorldPosition()) - headLast).length(), 1e-3f);
  // The finger's place comes from its parent, so this fails if the head were released with the
  // right position but the wrong rotation.
  EXPECT_LT((Bt(SkeletonBone(kFinger).GetWorldPosition()) - fingerLast).length(), 1e-3f);
  for (uint32_t capsule : capsules) {
    EXPECT_EQ(zyr::GetObjectExists(capsule), 0);
    EXPECT_EQ(zyr::Find3DPhysicsBody(capsule), nullptr);
  }
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 0);
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 0);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(RagDolls, ABoneLessRagDollIsNeverDriven) {
  zyr::Create3DPhysicsRagDoll(model, 10);
  // With no bone awake it counts as asleep, the state in which the update leaves the skeleton
  // alone.
  EXPECT_TRUE(Doll(model).IsAsleep());
}

TEST_F(RagDolls, DeactivationVisibilityAndTheRagDollOfACapsule) {
  BuildTwoBoneDoll(model, 10);
  zyr::Finalize3DPhysicsRagDoll();
  // The flag reads the other way round from the name: 1 keeps the bodies from ever falling asleep,
  // 0 allows it again.
  zyr::Set3DPhysicsRagdollDeactivation(model, 1);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(BoneBody(model, i).getActivationState(), DISABLE_DEACTIVATION);
  zyr::Set3DPhysicsRagdollDeactivation(model, 0);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(BoneBody(model, i).getActivationState(), WANTS_DEACTIVATION);

  const uint32_t capsule = uint32_t(Doll(model).GetBone(1)->GetCapsuleObjectID());
  zyr::Set3DPhysicsRagdollBonesVisible(model, 1);
  EXPECT_EQ(zyr::GetObjectVisible(capsule), 1);
  zyr::Set3DPhysicsRagdollBonesVisible(model, 0);
  EXPECT_EQ(zyr::GetObjectVisible(capsule), 0);

  const uint32_t plain = zyr::CreateObjectBox(1, 1, 1);
  // The object that carries the rag doll is accepted as well as any of its capsules; both lead to
  // the carrier's ID.
  EXPECT_EQ(zyr::Get3DPhysicsRagdollFromBoneObject(model), int(model));
  EXPECT_EQ(zyr::Get3DPhysicsRagdollFromBoneObject(capsule), int(model));
  EXPECT_EQ(TakeMessages(), "");
  // -1 means the object exists but belongs to no rag doll; 0 means there is no such object. Both
  // are reported.
  EXPECT_EQ(zyr::Get3DPhysicsRagdollFromBoneObject(plain), -1);
  EXPECT_EQ(zyr::Get3DPhysicsRagdollFromBoneObject(999), 0);
  EXPECT_EQ(TakeMessages(), Line("Get3DPhysicsRagdollFromBoneObject: Ragdoll does not exist ") +
                                Line("Get3DPhysicsRagdollFromBoneObject: Bone Object ID Is Not Valid"));
}

TEST_F(RagDolls, ACapsuleBodyGoesOnlyWithItsRagDoll) {
  BuildTwoBoneDoll(model, 10);
  zyr::Finalize3DPhysicsRagDoll();
  const uint32_t capsule = uint32_t(Doll(model).GetBone(0)->GetCapsuleObjectID());
  // Kept to show further down that the very same body is still there, not a new one under the same
  // ID.
  btRigidBody* body = zyr::Find3DPhysicsBody(capsule);
  zyr::Delete3DPhysicsBody(capsule);
  zyr::Create3DPhysicsDynamicBody(capsule);
  zyr::Create3DPhysicsKinematicBody(capsule);
  zyr::Create3DPhysicsStaticBody(capsule);
  EXPECT_EQ(TakeMessages(), Line("Delete3DPhysicsBody: The body belongs to a rag doll") +
                                Line("Create3DPhysicsDynamicBody: The body belongs to a rag doll") +
                                Line("Create3DPhysicsKinematicBody: The body belongs to a rag doll") +
                                Line("Create3DPhysicsStaticBody: The body belongs to a rag doll"));
  EXPECT_EQ(zyr::Find3DPhysicsBody(capsule), body);
  // The hinge at the chest is still there too: none of the refused commands detached it.
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 1);

  // Its object deleted, the capsule body stays the rag doll's under no object ID: it still steps,
  // is hit as no object, and goes with the rag doll.
  zyr::DeleteObject(capsule);
  EXPECT_EQ(zyr::Find3DPhysicsBody(capsule), nullptr);
  EXPECT_EQ(zyr::GetBodyObjectID3D(body), -1);
  // The ID no longer leads to a body, so this does nothing and reports nothing; the message check
  // at the end covers it.
  zyr::Delete3DPhysicsBody(capsule);
  // One of the two capsules has lost its object, and showing the bones must cope with that.
  zyr::Set3DPhysicsRagdollBonesVisible(model, 1);
  StepFixed(5);
  zyr::Step3DPhysicsWorld();
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 1);
  zyr::Delete3DPhysicsRagdoll(model);
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 0);
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 0);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(RagDolls, ARagDollGoesWithItsObject) {
  BuildTwoBoneDoll(model, 10);
  // The rag doll was not finalised, so it is also the current one, and that pointer must be
  // cleared along with it.
  zyr::DeleteObject(model);
  EXPECT_EQ(zyr::ragDolls3D.GetItemCount(), 0u);
  EXPECT_EQ(zyr::currentRagDoll3D, nullptr);
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 0);
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 0);
  EXPECT_EQ(zyr::object3DRegistry.GetItemCount(), 0u);  // the capsule objects too
  // Frames run after the deletion would touch any body, joint or rag doll still registered but
  // already freed.
  Frames(10, 1.0 / 60);
  zyr::Delete3DPhysicsRagdoll(model);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(RagDolls, ARagDollDeletesOnlyJointsStillItsOwn) {
  BuildTwoBoneDoll(model, 10);
  zyr::Finalize3DPhysicsRagDoll();
  const uint32_t jointID = uint32_t(zyr::joints3D.GetFirst()->GetID());
  // The rag doll made this joint and may still remember its ID, which is now free for others.
  zyr::Delete3DPhysicsJoint(jointID);
  // Another joint comes to carry the freed ID.
  const uint32_t a = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  const uint32_t b = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 80);
  btTransform frame;
  frame.setIdentity();
  btHingeConstraint* other = zyr::CreateHingeConstraint(*Body(a), *Body(b), frame, frame, false);
  // Registered by hand under the freed ID, so that the stale ID now leads to a joint the rag doll
  // did not make.
  zyr::joints3D.AddItem(new zyr::Joint(int32_t(jointID), other, zyr::JointKind3D::Hinge), jointID);
  // The ID alone is not enough to decide here: the joint must also be recognised as the rag doll's
  // own before it is deleted.
  zyr::Delete3DPhysicsRagdoll(model);
  // An assertion, not an expectation, because the next line dereferences the joint.
  ASSERT_NE(zyr::joints3D.GetItem(jointID), nullptr);
  EXPECT_EQ(zyr::joints3D.GetItem(jointID)->GetConstraint(), other);
  EXPECT_EQ(zyr::Get3DPhysicsTotalJoints(), 1);
}

TEST_F(RagDolls, DeletingTheRagDollUnderConstructionEndsTheConstruction) {
  const struct {
    const char* name;
    void (*end)(uint32_t model);
  } cases[] = {
      {"delete", [](uint32_t m) { zyr::Delete3DPhysicsRagdoll(m); }},
      {"world reset", [](uint32_t) { zyr::Reset3DPhysicsWorld(); }},
      {"delete all", [](uint32_t) { zyr::DeleteAll3DPhysicsRagDolls(); }},
  };
  // Every round uses the same model, so the creation only succeeds if the round before really
  // removed its rag doll; otherwise an unexpected message would fail the comparison below.
  for (const auto& c : cases) {
    zyr::Create3DPhysicsRagDoll(model, 10);
    ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kHead, kChest, 1, 1, -1), 0);
    zyr::AssignTo3DPhysicsRagollBoneObjectBone(0, kHead);
    // Lets the head be driven while the rag doll is still being built, so that the check of the
    // flags has something to find released.
    zyr::UpdateRagDolls3D();
    c.end(model);
    EXPECT_EQ(zyr::currentRagDoll3D, nullptr) << c.name;
    EXPECT_EQ(SkeletonBone(kHead).GetNodeFlags() & Bone3D::kAllOverridden, 0u) << c.name;
    // With the construction ended, both building commands must refuse instead of reaching a
    // deleted rag doll through the current pointer.
    EXPECT_EQ(zyr::Add3DPhysicsRagDollBone(kHead, kChest, 1, 1, -1), -1);
    zyr::Finalize3DPhysicsRagDoll();
    EXPECT_EQ(TakeMessages(), Line("You Must Call Create3DPhysicsRagDoll before Add3DPhysicsRagDollBone") +
                                  Line("Can not call Finalize3DPhysicsRagDoll before Create3DPhysicsRagDoll"))
        << c.name;
    EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 0) << c.name;
    // The world outlives each of the three endings and must still step without the rag doll's
    // bodies.
    zyr::Step3DPhysicsWorld();
  }
}

}  // namespace
}  // namespace physics3dtest
