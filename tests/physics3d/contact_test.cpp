// Contacts: new points of the landing step only, the other object, walking the list, the
// getters without a report, units, the pair test's threshold and reports outliving their world.
#include <vector>

#include "physics3d_fixture.h"

namespace physics3dtest {
namespace {

using Contacts = Physics;

// A static box floor with its top at y 0; box against box gives all points in one pass.
uint32_t BoxFloor() {
  const uint32_t floor = zyr::CreateObjectBox(400, 20, 400);
  zyr::SetObjectPosition(floor, 0, -10, 0);
  // The body is made dynamic and then given mass 0, which Bullet treats as immovable, so the floor
  // stays in place while the other box lands on it.
  zyr::Create3DPhysicsDynamicBody(floor);
  zyr::SetObject3DPhysicsMass(floor, 0);
  return floor;
}

// The box's underside starts 1 unit above the floor (11 - 10), so it lands early in the 60 steps
// and rests for the remainder. Points that merely persist while it rests must not be reported
// again, or landingSteps would go past 1.
TEST_F(Contacts, PointsAreReportedOnlyInTheStepThatMadeThem) {
  zyr::Create3DPhysicsWorld();
  const uint32_t floor = BoxFloor();
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 11);
  int landingSteps = 0;
  int points = 0;
  for (int step = 0; step < 60; ++step) {
    StepFixed(1);
    if (!zyr::GetObject3DPhysicsFirstContact(box)) continue;
    ++landingSteps;
    // A successful first-contact call already makes a report current, so the body has to run
    // before the next one is asked for. A plain while loop would leave out one point in each
    // landing step.
    do {
      ++points;
      EXPECT_EQ(zyr::GetObject3DPhysicsContactObjectB(), int32_t(floor));
      // Contact positions come in physics units, so the tolerance of 0.05 is 2 object units at a
      // scale of 40.
      EXPECT_NEAR(zyr::GetObject3DPhysicsContactY(), 0, 0.05);
    } while (zyr::GetObject3DPhysicsNextContact());
  }
  EXPECT_EQ(landingSteps, 1);
  // One point for each corner of the box's lower face.
  EXPECT_EQ(points, 4);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Contacts, APlaneIsNoObject) {
  zyr::Create3DPhysicsWorld();
  zyr::Create3DPhysicsStaticPlane(0, 1, 0, 0);
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 10.5f);
  int reports = 0;
  // Ends early once a single step has brought three reports, otherwise after 60 steps with the
  // count of the last step that had any.
  for (int step = 0; step < 60 && reports < 3; ++step) {
    StepFixed(1);
    if (!zyr::GetObject3DPhysicsFirstContact(box)) continue;
    // Set, not added to, so that the count belongs to one step and does not build up over several.
    reports = 1;
    while (zyr::GetObject3DPhysicsNextContact()) ++reports;
  }
  ASSERT_GE(reports, 1);
  // The walk has run to its end by now, and the last report is still the current one. A plane has
  // no object ID to give, hence -1.
  EXPECT_EQ(zyr::GetObject3DPhysicsContactObjectB(), -1);
}

TEST_F(Contacts, ThreeReportsWalkAsOneOneZeroAndTheThirdStaysCurrent) {
  zyr::Create3DPhysicsWorld();
  // Without gravity the planes alone act on the box, and no direction is favoured over the others.
  zyr::Set3DPhysicsGravity(0, 0, 0);
  // A box pressed into the corner of three planes: one new point with each in the first pass.
  for (const btVector3 n : {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)})
    zyr::Create3DPhysicsStaticPlane(n.x(), n.y(), n.z(), 0);
  const uint32_t centre = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  zyr::SetObjectPosition(centre, 9.9f, 9.9f, 9.9f);
  // Creating the body again replaces the one made at the first position, so that it starts in the
  // corner. With a half size of 10 and a centre at 9.9, the box reaches 0.1 units into each plane.
  zyr::Create3DPhysicsDynamicBody(centre);
  StepFixed(1);
  ASSERT_EQ(zyr::GetObject3DPhysicsFirstContact(centre), 1);
  // Folds x and z into one number to tell the three points apart. The list ends up with four
  // entries: the first report, then whatever is current after each of the three calls for the
  // next.
  std::vector<float> xs{zyr::GetObject3DPhysicsContactX() + 2 * zyr::GetObject3DPhysicsContactZ()};
  std::vector<int> walked;
  for (int i = 0; i < 3; ++i) {
    walked.push_back(zyr::GetObject3DPhysicsNextContact());
    xs.push_back(zyr::GetObject3DPhysicsContactX() + 2 * zyr::GetObject3DPhysicsContactZ());
    EXPECT_EQ(zyr::GetObject3DPhysicsContactObjectB(), -1);
  }
  EXPECT_EQ(walked, (std::vector<int>{1, 1, 0}));
  // The third call returned 0 and moved nothing, so the last two entries are the same report and
  // must match exactly.
  EXPECT_EQ(xs[3], xs[2]);
  EXPECT_NE(xs[2], xs[1]);
  EXPECT_NE(xs[1], xs[0]);
}

TEST_F(Contacts, WithoutReports) {
  zyr::Create3DPhysicsWorld();
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 200);
  const uint32_t v = zyr::CreateVector3(7, 7, 7);
  EXPECT_EQ(zyr::GetObject3DPhysicsFirstContact(box), 0);
  EXPECT_EQ(zyr::GetObject3DPhysicsNextContact(), 0);
  EXPECT_EQ(zyr::GetObject3DPhysicsContactX(), 0);
  EXPECT_EQ(zyr::GetObject3DPhysicsContactY(), 0);
  EXPECT_EQ(zyr::GetObject3DPhysicsContactZ(), 0);
  EXPECT_EQ(zyr::GetObject3DPhysicsContactVector(v), 0);
  // v is the newest vector, so v + 1 names none. This call brings only the message about the ID,
  // not the one about the missing contact, so the ID is checked first.
  EXPECT_EQ(zyr::GetObject3DPhysicsContactVector(v + 1), 0);
  EXPECT_EQ(TakeMessages(), Line("GetObject3DPhysicsContactX: No Contact Exists") +
                                Line("GetObject3DPhysicsContactY: No Contact Exists") +
                                Line("GetObject3DPhysicsContactZ: No Contact Exists") +
                                Line("GetObject3DPhysicsContactVector: No Contact Exists") +
                                Line("GetObject3DPhysicsContactVector: Vector ID not valid"));
  // Unlike the position getters, this one returns its -1 without a message. The vector passed
  // above must also still hold its 7s.
  EXPECT_EQ(zyr::GetObject3DPhysicsContactObjectB(), -1);
  EXPECT_EQ(zyr::GetVector3X(v), 7);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Contacts, ReportsOutliveTheirBodyAndWorldAndConvertToObjectUnits) {
  zyr::Create3DPhysicsWorld();
  const uint32_t floor = BoxFloor();
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 10.5f);
  zyr::SetObjectPosition(box, 30, 10.5f, 0);
  // Made anew so that the body starts at x 30 and not at the place of the first one.
  zyr::Create3DPhysicsDynamicBody(box);
  int found = 0;
  for (int step = 0; step < 60 && !found; ++step) {
    StepFixed(1);
    found = zyr::GetObject3DPhysicsFirstContact(box);
  }
  ASSERT_EQ(found, 1);
  const float x = zyr::GetObject3DPhysicsContactX();
  const uint32_t v = zyr::CreateVector3();
  EXPECT_EQ(zyr::GetObject3DPhysicsContactVector(v), 1);
  EXPECT_FLOAT_EQ(zyr::GetVector3X(v), x * 40);
  // The point is a corner of the box, 10 units to either side of its centre at x 30, so x * 40 is
  // near 20 or 40.
  EXPECT_NEAR(std::abs(x * 40 - 30), 10, 0.5);
  zyr::Delete3DPhysicsBody(box);
  zyr::Delete3DPhysicsWorld();
  // The new world has another scale, 10 instead of 40. The stored position is in physics units and
  // must read back unchanged, with the floor's ID still attached.
  zyr::Create3DPhysicsWorld(10);
  EXPECT_EQ(zyr::GetObject3DPhysicsContactX(), x);
  EXPECT_EQ(zyr::GetObject3DPhysicsContactObjectB(), int32_t(floor));
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Contacts, PairTestCountsPointsWithinTheThresholdOnObjectA) {
  zyr::Create3DPhysicsWorld();
  const uint32_t a = BoxWithBody(10, 10, 10, zyr::Create3DPhysicsDynamicBody);
  const uint32_t b = BoxWithBody(10, 10, 10, zyr::Create3DPhysicsDynamicBody);
  zyr::SetObjectShapeSphere(a, 40);  // radius 0.5
  zyr::SetObjectShapeSphere(b, 40);
  const uint32_t v = zyr::CreateVector3(7, 7, 7);
  const struct {
    float gap;  // physics units between the spheres
    int result;
  } cases[] = {{-0.1f, 1}, {0.04f, 1}, {0.06f, 0}, {1, 0}};
  for (const auto& c : cases) {
    // Moves the body directly and takes no step, so the pair test has to work from the current
    // transforms. Two radii of 0.5 make the centres 1 apart when the spheres touch, and the cases
    // at 0.04 and 0.06 close in on the threshold from both sides.
    Body(b)->getWorldTransform().setOrigin(btVector3(1 + c.gap, 0, 0));
    EXPECT_EQ(zyr::GetObjects3DPhysicsContactPositionVector(a, b, v), c.result) << c.gap;
    if (c.result) {
      EXPECT_NEAR(zyr::GetVector3X(v), 20, 1e-3) << c.gap;  // on the surface of a
    }
  }
  EXPECT_EQ(TakeMessages(), "");
  const uint32_t bare = zyr::CreateObjectBox(10, 10, 10);
  const struct {
    uint32_t a, b, v;
    const char* message;
  } failures[] = {
      {bare + 1, b, v, "Object A ID Is Not Valid"},
      {bare, b, v, "Object A does not have a Physics body"},
      {a, bare + 1, v, "Object B ID Is Not Valid"},
      {a, bare, v, "Object B does not have a Physics body"},
      {a, b, v + 1, "positionVec3 ID not valid"},
  };
  // Each row spoils one argument and leaves the others valid, so the message shows which check
  // refused it.
  for (const auto& f : failures) {
    EXPECT_EQ(zyr::GetObjects3DPhysicsContactPositionVector(f.a, f.b, f.v), 0);
    EXPECT_EQ(TakeMessages(), Line(std::string("GetObjects3DPhysicsContactPositionVector: ") + f.message));
  }
}

}  // namespace
}  // namespace physics3dtest
