// Vectors without a world, their arithmetic and messages; static planes as floors and walls.
#include <functional>

#include "physics3d_fixture.h"

namespace physics3dtest {
namespace {

using Vectors = Physics;
using Planes = Physics;

// Reads the components back through the public getters. The comparison allows a few units in the
// last place, so rounded results still pass.
void ExpectVector(uint32_t v, float x, float y, float z) {
  EXPECT_FLOAT_EQ(zyr::GetVector3X(v), x);
  EXPECT_FLOAT_EQ(zyr::GetVector3Y(v), y);
  EXPECT_FLOAT_EQ(zyr::GetVector3Z(v), z);
}

// No world is created here. The final check for an empty message list shows that creating,
// reading, overwriting and scaling vectors never asks for one.
TEST_F(Vectors, WorkWithoutAWorld) {
  const uint32_t v = zyr::CreateVector3(1, 2, 3);
  EXPECT_GT(v, 100000u);
  // 1 + 4 + 9 = 14. The distance to the zero vector further down must give the same root.
  EXPECT_FLOAT_EQ(zyr::GetVector3Length(v), std::sqrt(14.0f));
  const uint32_t zero = zyr::CreateVector3();
  ExpectVector(zero, 0, 0, 0);
  EXPECT_FLOAT_EQ(zyr::GetVector3Distance(v, zero), std::sqrt(14.0f));
  EXPECT_FLOAT_EQ(zyr::GetVector3Dot(v, v), 14);
  // From here on the variable no longer holds a zero vector. Scaling works in place and returns
  // nothing through another ID: (-1, 0, 2) times 3 is (-3, 0, 6).
  zyr::SetVector3(zero, -1, 0, 2);
  zyr::GetVector3Multiply(zero, 3);
  ExpectVector(zero, -3, 0, 6);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Vectors, ArithmeticInPlace) {
  const uint32_t u = zyr::CreateVector3(1, 0, 0);
  const uint32_t v = zyr::CreateVector3(0, 1, 0);
  const uint32_t w = zyr::CreateVector3();
  // The sign is the reverse of the textbook right-handed product: x cross y gives (0, 0, -1) here,
  // not (0, 0, 1). Callers depend on this, so swapping the operands would be a visible change.
  zyr::GetVector3Cross(w, u, v);
  ExpectVector(w, 0, 0, -1);
  // The result may be an input: both are read first.
  zyr::GetVector3Cross(u, u, v);
  ExpectVector(u, 0, 0, -1);
  // Now the second input doubles as the result. Writing a component before all inputs were read
  // would spoil one of these two aliased calls.
  zyr::GetVector3Cross(v, zyr::CreateVector3(1, 0, 0), v);
  ExpectVector(v, 0, 0, -1);

  const uint32_t a = zyr::CreateVector3(1, -2, 3);
  // Target and addend are the same vector, so each component must double exactly once.
  zyr::GetVector3Add(a, a);
  ExpectVector(a, 2, -4, 6);
}

// The texts are compared exactly, including small differences such as "ID not valid" against "ID
// is not valid". Cases with two bad IDs fix the order of checks: the dot product reports VectorU
// first, and the cross product reports its inputs before resultVec. Commands without a return
// value use the comma operator to yield 0, so they fit the same table.
TEST_F(Vectors, BadIDsReportAndGiveZero) {
  const uint32_t ok = zyr::CreateVector3(1, 2, 3);
  const uint32_t gone = zyr::CreateVector3(1, 2, 3);
  zyr::DeleteVector3(gone);
  const struct {
    std::function<float()> command;
    const char* message;
  } cases[] = {
      {[&] { return zyr::GetVector3X(gone); }, "GetVector3X: Vector ID not valid"},
      {[&] { return zyr::GetVector3Y(gone); }, "GetVector3Y: Vector ID not valid"},
      {[&] { return zyr::GetVector3Z(gone); }, "GetVector3Z: Vector ID not valid"},
      {[&] { return zyr::GetVector3Length(gone); }, "GetVector3Length: Vector ID is not valid"},
      {[&] { return zyr::GetVector3Distance(gone, ok); }, "GetVector3Distance: VectorU ID not valid"},
      {[&] { return zyr::GetVector3Distance(ok, gone); }, "GetVector3Distance: VectorV ID not valid"},
      {[&] { return zyr::GetVector3Dot(gone, gone); }, "GetVector3Dot: VectorU ID not valid"},
      {[&] { return zyr::GetVector3Dot(ok, gone); }, "GetVector3Dot: VectorV ID not valid"},
      {[&] { return (zyr::DeleteVector3(gone), 0.0f); }, "DeleteVector3: Vector ID not valid"},
      {[&] { return (zyr::SetVector3(gone, 1, 1, 1), 0.0f); }, "SetVector3: Vector ID not valid"},
      {[&] { return (zyr::GetVector3Add(gone, ok), 0.0f); }, "GetVector3Add: resultVec ID not valid"},
      {[&] { return (zyr::GetVector3Add(ok, gone), 0.0f); }, "GetVector3Add: addVec ID not valid"},
      {[&] { return (zyr::GetVector3Multiply(gone, 2), 0.0f); }, "GetVector3Multiply: Vector ID not valid"},
      {[&] { return (zyr::GetVector3Cross(gone, gone, ok), 0.0f); }, "GetVector3Cross: vectorU ID not valid"},
      {[&] { return (zyr::GetVector3Cross(gone, ok, gone), 0.0f); }, "GetVector3Cross: vectorV ID not valid"},
      {[&] { return (zyr::GetVector3Cross(gone, ok, ok), 0.0f); }, "GetVector3Cross: resultVec ID not valid"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.command(), 0) << c.message;
    // Taking the messages after each case keeps them apart: a second line from one command would
    // fail that case.
    EXPECT_EQ(TakeMessages(), Line(c.message));
  }
  // One case adds a bad vector to this one, so a refused addition must leave its target untouched.
  ExpectVector(ok, 1, 2, 3);
}

TEST_F(Vectors, SurviveTheWorld) {
  const uint32_t v = zyr::CreateVector3(4, 5, 6);
  zyr::Create3DPhysicsWorld();
  zyr::Reset3DPhysicsWorld();
  zyr::Delete3DPhysicsWorld();
  ExpectVector(v, 4, 5, 6);
  // Created while no world exists, yet usable as gravity in the world made afterwards. The value
  // reaches Bullet unscaled: -3 stays -3, whereas positions are divided by the world scale.
  const uint32_t gravity = zyr::CreateVector3(0, 0, -3);
  zyr::Create3DPhysicsWorld();
  zyr::Set3DPhysicsGravity(gravity);
  EXPECT_EQ(zyr::GetCurrentDynamicsWorld3D()->getGravity(), btVector3(0, 0, -3));
}

// The normal has length 2 on purpose. The offset of 40 must count along the unit normal, putting
// the floor at height 40; dividing the offset by the length as well would put it at 20. The box is
// 20 high, so its centre comes to rest 10 above the floor, at 50.
TEST_F(Planes, FloorOffsetAlongItsNormal) {
  zyr::Create3DPhysicsWorld();
  const uint32_t plane = zyr::Create3DPhysicsStaticPlane(0, 2, 0, 40);
  EXPECT_GT(plane, 100000u);
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 120);
  StepFixed(240);
  EXPECT_NEAR(zyr::GetObjectY(box), 40 + 10, 0.5);  // one physics unit up
  // A plane belongs to no object, and -1 marks that in its body.
  EXPECT_EQ(zyr::GetBodyObjectID3D(zyr::staticPlanes3D.GetItem(plane)->GetBody()), -1);
}

TEST_F(Planes, PositionAndRotation) {
  zyr::Create3DPhysicsWorld();
  const uint32_t plane = zyr::Create3DPhysicsStaticPlane(0, 1, 0, 0);
  btRigidBody* body = zyr::staticPlanes3D.GetItem(plane)->GetBody();
  zyr::Set3DPhysicsStaticPlaneRotation(plane, 0, 0, 90);
  // Turning the up vector by 90 degrees about z gives (-1, 0, 0), which fixes both the unit
  // (degrees) and the direction of the rotation.
  const btVector3 normal = body->getWorldTransform().getBasis() * btVector3(0, 1, 0);
  EXPECT_NEAR(normal.x(), -1, 1e-6);
  EXPECT_NEAR(normal.y(), 0, 1e-6);
  EXPECT_NEAR(normal.z(), 0, 1e-6);
  zyr::Set3DPhysicsStaticPlanePosition(plane, 40, 80, 120);
  // At the default scale of 40 object units to one physics unit, (40, 80, 120) becomes (1, 2, 3).
  EXPECT_EQ(body->getWorldTransform().getOrigin(), btVector3(1, 2, 3));
  EXPECT_EQ(TakeMessages(), "");

  zyr::Delete3DPhysicsStaticPlane(plane);
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 0);
  // The ID is stale from here on. Each of the three commands must report it under its own name, in
  // call order, and do nothing else.
  zyr::Delete3DPhysicsStaticPlane(plane);
  zyr::Set3DPhysicsStaticPlanePosition(plane, 0, 0, 0);
  zyr::Set3DPhysicsStaticPlaneRotation(plane, 0, 0, 0);
  EXPECT_EQ(TakeMessages(), Line("Delete3DPhysicsStaticPlane: Plane ID is not valid") +
                                Line("Set3DPhysicsStaticPlanePosition: Plane ID is not valid") +
                                Line("Set3DPhysicsStaticPlaneRotation: Plane ID is not valid"));
}

// A zero vector has no direction and cannot be normalised. Refusal returns 0, which is not a
// usable ID, and adds no body to the world.
TEST_F(Planes, ZeroNormalIsRefused) {
  zyr::Create3DPhysicsWorld();
  EXPECT_EQ(zyr::Create3DPhysicsStaticPlane(0, 0, 0, 10), 0u);
  EXPECT_EQ(TakeMessages(), Line("Create3DPhysicsStaticPlane: The normal must not be (0, 0, 0)"));
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 0);
}

TEST_F(Planes, ValuesThatAreNoNumbersAreRefused) {
  zyr::Create3DPhysicsWorld();
  const uint32_t plane = zyr::Create3DPhysicsStaticPlane(0, 1, 0, 0);
  // A copy, not a reference: Bullet returns the transform by reference, and comparing that with
  // itself at the end would prove nothing.
  const btTransform before = zyr::staticPlanes3D.GetItem(plane)->GetBody()->getWorldTransform();
  const struct {
    const char* command;
    std::function<void()> call;
  } cases[] = {
      {"Create3DPhysicsStaticPlane", [] { EXPECT_EQ(zyr::Create3DPhysicsStaticPlane(0, NAN, 0, 0), 0u); }},
      {"Create3DPhysicsStaticPlane", [] { EXPECT_EQ(zyr::Create3DPhysicsStaticPlane(0, 1, 0, INFINITY), 0u); }},
      {"Set3DPhysicsStaticPlanePosition", [&] { zyr::Set3DPhysicsStaticPlanePosition(plane, 0, NAN, 0); }},
      {"Set3DPhysicsStaticPlaneRotation", [&] { zyr::Set3DPhysicsStaticPlaneRotation(plane, 0, 0, -INFINITY); }},
  };
  // The creation cases check their returned 0 inside the lambda, because the table only holds
  // calls without a result.
  for (const auto& c : cases) {
    c.call();
    EXPECT_EQ(TakeMessages(), Line(std::string(c.command) + ": The values must be finite numbers"));
  }
  // Only the plane from the start remains, so neither refused creation left a body behind.
  EXPECT_EQ(zyr::Get3DPhysicsTotalObjects(), 1);
  // The comparison is exact, and a NaN that slipped into the transform would also fail it, since
  // NaN equals nothing.
  EXPECT_TRUE(zyr::staticPlanes3D.GetItem(plane)->GetBody()->getWorldTransform() == before);
}

}  // namespace
}  // namespace physics3dtest
