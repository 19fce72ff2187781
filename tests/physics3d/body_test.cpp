// Rigid bodies: boxes coming to rest on a mesh floor and a plane, kinematic bodies following
// their objects, replacement, deletion, objects deleted under their bodies and the broadphase
// limit.
#include "physics3d_fixture.h"

namespace physics3dtest {
namespace {

using Bodies = Physics;

TEST_F(Bodies, DynamicBoxComesToRestOnAStaticMeshFloor) {
  zyr::Create3DPhysicsWorld();
  // Centred at y = -10 with a height of 20, the floor has its top at 0; a box of side 20 then
  // rests with its centre at 10.
  const uint32_t floor = BoxWithBody(800, 20, 800, zyr::Create3DPhysicsStaticBody, -10);
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 100);
  StepFixed(300);
  // A cube rests at the same height on any face; the floor's top is y 0.
  EXPECT_NEAR(zyr::GetObjectY(box), 10, 0.5);
  // One Bullet unit is 40 object units, so the body's origin times 40 must agree with the object's
  // position.
  const btVector3 origin = Body(box)->getWorldTransform().getOrigin() * 40;
  EXPECT_NEAR(zyr::GetObjectX(box), origin.x(), 0.01);
  EXPECT_NEAR(zyr::GetObjectZ(box), origin.z(), 0.01);
  EXPECT_EQ(zyr::GetObjectY(floor), -10);
  // Bullet calls the contact-added callback just for contacts in which a body carries this flag.
  EXPECT_TRUE(Body(floor)->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Bodies, DynamicBoxComesToRestOnAStaticPlane) {
  zyr::Create3DPhysicsWorld();
  // The normal (0, 1, 0) with offset 0 puts the plane at y = 0, the height of the mesh floor's
  // top, so the box rests at 10 here too.
  zyr::Create3DPhysicsStaticPlane(0, 1, 0, 0);
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 100);
  StepFixed(300);
  EXPECT_NEAR(zyr::GetObjectY(box), 10, 0.5);
}

TEST_F(Bodies, KinematicBodyFollowsItsObject) {
  zyr::Create3DPhysicsWorld();
  const uint32_t obj = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsKinematicBody);
  // The object moves after its body was made, so the body can learn of it only through the step.
  // At 40 units to one, (80, 40, -120) becomes (2, 1, -3).
  zyr::SetObjectPosition(obj, 80, 40, -120);
  zyr::SetObjectRotation(obj, 0, 0, 90);
  StepFixed(1);
  const btTransform& t = Body(obj)->getWorldTransform();
  EXPECT_NEAR((t.getOrigin() - btVector3(2, 1, -3)).length(), 0, 1e-5);
  // A turn of 90 degrees about z takes the x axis to the y axis.
  EXPECT_NEAR((t.getBasis() * btVector3(1, 0, 0) - btVector3(0, 1, 0)).length(), 0, 1e-5);
  EXPECT_EQ(zyr::GetObjectX(obj), 80);  // Bullet does not move it back
  // In this state Bullet does not put the body to sleep while its object stands still.
  EXPECT_EQ(Body(obj)->getActivationState(), DISABLE_DEACTIVATION);
}

TEST_F(Bodies, ANewBodyReplacesTheOld) {
  zyr::Create3DPhysicsWorld();
  const uint32_t obj = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  zyr::Create3DPhysicsDynamicBody(obj);
  zyr::Create3DPhysicsStaticBody(obj);
  // The world and the registry are counted separately, since a replaced body has to leave both.
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 1);
  EXPECT_EQ(zyr::rigidBodies3D.GetItemCount(), 1u);
  EXPECT_TRUE(Body(obj)->isStaticObject());
  // The way back from body to object must lead to the same id after two replacements.
  EXPECT_EQ(zyr::GetBodyObjectID3D(Body(obj)), int32_t(obj));
}

TEST_F(Bodies, BadObjectsAndMissingBodies) {
  zyr::Create3DPhysicsWorld();
  const uint32_t bare = zyr::CreateObjectBox(10, 10, 10);
  zyr::Delete3DPhysicsBody(bare);  // no body: nothing, silently
  EXPECT_EQ(TakeMessages(), "");
  const struct {
    void (*command)(uint32_t);
    const char* message;
  } cases[] = {
      {zyr::Create3DPhysicsDynamicBody, "Create3DPhysicsDynamicBody: Object ID Is Not Valid"},
      {zyr::Create3DPhysicsStaticBody, "Create3DPhysicsStaticBody: Object ID Is Not Valid"},
      {zyr::Create3DPhysicsKinematicBody, "Create3DPhysicsKinematicBody: Object ID Is Not Valid"},
  };
  for (const auto& c : cases) {
    // bare is the one object created here, so the next id names none.
    c.command(bare + 1);
    EXPECT_EQ(TakeMessages(), Line(c.message));
  }
  // A missing object has no body to delete: a deleted object's body went with it.
  zyr::Delete3DPhysicsBody(bare + 1);
  EXPECT_EQ(TakeMessages(), "");
  // The object exists but has no body, which the shape command reports, while deleting its body
  // above was silent.
  zyr::SetObjectShapeSphere(bare);
  EXPECT_EQ(TakeMessages(), Line("SetObjectShapeSphere: Object does not have a Physics body"));
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 0);
}

TEST_F(Bodies, StaticBodyFromAnObjectWithoutFacesIsRefusedAndTheOldBodyStays) {
  zyr::Create3DPhysicsWorld();
  const uint32_t obj = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  // Clearing the flag on the box's mesh leaves the object without collision faces; its existing
  // body is not touched by this.
  zyr::GetObjectPtr(obj)->GetMesh(0)->flags &= ~zyr::cMesh::kCollision;
  btRigidBody* body = Body(obj);
  zyr::Create3DPhysicsStaticBody(obj);
  EXPECT_EQ(TakeMessages(), Line("Create3DPhysicsStaticBody: Object has no collision faces"));
  // The same pointer shows that the faces are checked before the old body is given up; a refusal
  // must not cost the object its body.
  EXPECT_EQ(Body(obj), body);
  // Dynamic bodies of such objects are boxes of 1 x 1 x 1.
  zyr::Create3DPhysicsDynamicBody(obj);
  const btVector3 half = static_cast<btBoxShape*>(Shape(obj))->getHalfExtentsWithMargin();
  // A side of 1 is 1 / 40 in Bullet units and half of that is 1 / 80. btBoxShape keeps its half
  // extents less the margin, so the variant with margin is the one to compare.
  EXPECT_NEAR((half - btVector3(1, 1, 1) / 80).length(), 0, 1e-7);
}

TEST_F(Bodies, ABodyGoesWithItsObject) {
  zyr::Create3DPhysicsWorld();
  const uint32_t kinematic = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsKinematicBody, 40);
  const uint32_t dynamic = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 400);
  zyr::DeleteObject(kinematic);
  zyr::DeleteObject(dynamic);
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 0);
  EXPECT_EQ(zyr::rigidBodies3D.GetItemCount(), 0u);
  // Stepping after the deletions would touch freed bodies if the world still held them.
  StepFixed(10);
  // The ids are stale by now; deleting through them must do nothing and report nothing.
  zyr::Delete3DPhysicsBody(kinematic);
  zyr::Delete3DPhysicsBody(dynamic);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Bodies, NoMoreCollisionObjectsThanTheBroadphaseHolds) {
  zyr::Create3DPhysicsWorld();
  constexpr int kBodies = 1100;
  for (int i = 0; i < kBodies; ++i) {
    const uint32_t obj = zyr::CreateObjectBox(10, 10, 10);
    // Boxes of side 10 stand 20 apart, 40 to a row, so none overlap and no contacts arise while
    // the world fills.
    zyr::SetObjectPosition(obj, float(i % 40) * 20, float(i / 40) * 20, 0);
    zyr::Create3DPhysicsDynamicBody(obj);
  }
  const std::string refused = Line("Create3DPhysicsDynamicBody: The physics world cannot hold more than 1048 objects");
  std::string expected;
  // One refusal is due for each body past the limit: 1100 - 1048 = 52 messages. The number in the
  // text is written out, so a change of kMaxCollisionObjects needs the messages here changed too.
  for (int i = zyr::PhysicsWorld3D::kMaxCollisionObjects; i < kBodies; ++i) expected += refused;
  EXPECT_EQ(TakeMessages(), expected);
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), zyr::PhysicsWorld3D::kMaxCollisionObjects);
  // Planes count towards the same limit as bodies, and a refused plane returns the id 0.
  EXPECT_EQ(zyr::Create3DPhysicsStaticPlane(0, 1, 0, 0), 0u);
  EXPECT_EQ(TakeMessages(), Line("Create3DPhysicsStaticPlane: The physics world cannot hold more than 1048 objects"));

  // The full world must still step, and the reset must then empty it.
  StepFixed(5);
  zyr::Reset3DPhysicsWorld();
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 0);
}

}  // namespace
}  // namespace physics3dtest
