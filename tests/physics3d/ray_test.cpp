// Rays: closest and all hits, fractions and positions, truncated indices, the sphere's radius
// in physics units, testing one object, planes, missing hits and the checks.
#include "physics3d/ray3d.h"
#include "physics3d_fixture.h"

namespace physics3dtest {
namespace {

using Rays = Physics;

// Holds the IDs of two engine vectors, not coordinates, because the cast commands take vector IDs.
struct Segment {
  uint32_t from, to;
};

// Creates two new vectors on each call, in object units, so a segment made earlier keeps its ends
// when another is made.
Segment MakeSegment(float x0, float y0, float z0, float x1, float y1, float z1) {
  return {zyr::CreateVector3(x0, y0, z0), zyr::CreateVector3(x1, y1, z1)};
}

// Copies an engine vector into Bullet's type so that the tests can subtract it, take its length or
// compare it whole.
btVector3 Read(uint32_t v) { return btVector3(zyr::GetVector3X(v), zyr::GetVector3Y(v), zyr::GetVector3Z(v)); }

// One line passes through three stacked boxes. The test compares what mode 0 (closest) and mode 1
// (all hits) record for it, then casts past the boxes to see which results a miss clears.
TEST_F(Rays, ClosestAndAllHitsThroughThreeBodies) {
  zyr::Create3DPhysicsWorld();
  uint32_t boxes[3];
  // The boxes stand at heights 200, 100 and 0, so boxes[0] is the first one met from above and the
  // array's order is the expected order of the hits.
  for (int i = 0; i < 3; ++i) boxes[i] = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsKinematicBody, 100.0f * float(2 - i));
  // The step lets the broadphase take up the bodies' places before the casts search it.
  StepFixed(1);
  const uint32_t ray = zyr::Create3DPhysicsRay();
  const Segment down = MakeSegment(0, 400, 0, 0, -400, 0);
  zyr::RayCast3DPhysics(ray, down.from, down.to, 0);
  EXPECT_EQ(zyr::Get3DPhysicsRayCastNumHits(ray), 1);
  EXPECT_EQ(zyr::Get3DPhysicsRayCastClosestObjectHit(ray), int32_t(boxes[0]));
  zyr::RayCast3DPhysics(ray, down.from, down.to, 1);
  ASSERT_EQ(zyr::Get3DPhysicsRayCastNumHits(ray), 3);
  // Hits must be listed by distance from the ray's start: the tops lie at 210, 110 and 10, so
  // index 0 is the highest box.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(zyr::Get3DPhysicsRayCastObjectHit(ray, float(i)), int32_t(boxes[i]));
  // After an all-hits cast the fraction reads 1, not that of the nearest hit, which would be (400
  // - 210) / 800 = 0.2375.
  EXPECT_EQ(zyr::Get3DPhysicsRayCastFraction(ray), 1);
  // Index 1.7 reads hit 1: the top of the middle box.
  const uint32_t v = zyr::CreateVector3();
  EXPECT_EQ(zyr::Get3DPhysicsRayCastContactPosition(ray, 1.7f, v), 1);
  EXPECT_NEAR((Read(v) - btVector3(0, 110, 0)).length(), 0, 0.05);
  // Three hits have the indices 0 to 2, so 3 is the first index past the end.
  EXPECT_EQ(zyr::Get3DPhysicsRayCastObjectHit(ray, 3), -1);
  EXPECT_EQ(zyr::Get3DPhysicsRayCastObjectHit(ray, -1), -1);
  // A miss leaves no hits and the fraction of the last cast that hit.
  const Segment aside = MakeSegment(100, 400, 0, 100, -400, 0);
  // The boxes reach 10 units from the axis and this line runs at x = 100, so it passes all of
  // them.
  zyr::RayCast3DPhysics(ray, aside.from, aside.to, 0);
  EXPECT_EQ(zyr::Get3DPhysicsRayCastNumHits(ray), 0);
  EXPECT_EQ(zyr::Get3DPhysicsRayCastClosestObjectHit(ray), -1);
  EXPECT_EQ(zyr::Get3DPhysicsRayCastFraction(ray), 1);
  EXPECT_EQ(TakeMessages(), "");
}

// The floor's centre is at -10 and its half height is 10, so its top is at y = 0. The ray from 10
// to -10 meets it halfway.
TEST_F(Rays, AFloorHalfwayAndAPlaneThatIsNoObject) {
  zyr::Create3DPhysicsWorld();
  const uint32_t floor = BoxWithBody(400, 20, 400, zyr::Create3DPhysicsKinematicBody, -10);
  StepFixed(1);
  const uint32_t ray = zyr::Create3DPhysicsRay();
  // Off the diagonal where a plane's two triangles meet.
  const Segment down = MakeSegment(5, 10, 3, 5, -10, 3);
  // Starts at 7, 7, 7 so that a getter which wrote nothing would fail the comparison with the hit
  // point.
  const uint32_t v = zyr::CreateVector3(7, 7, 7);
  zyr::RayCast3DPhysics(ray, down.from, down.to, 0);
  EXPECT_NEAR(zyr::Get3DPhysicsRayCastFraction(ray), 0.5f, 1e-4);
  EXPECT_EQ(zyr::Get3DPhysicsRayCastClosestContactPosition(ray, v), 1);
  EXPECT_NEAR((Read(v) - btVector3(5, 0, 3)).length(), 0, 1e-3);
  zyr::Get3DPhysicsRayCastNormalVector(ray, v);
  EXPECT_NEAR((Read(v) - btVector3(0, 1, 0)).length(), 0, 1e-5);
  EXPECT_EQ(zyr::Get3DPhysicsRayCastClosestObjectHit(ray), int32_t(floor));
  zyr::Delete3DPhysicsBody(floor);
  EXPECT_EQ(TakeMessages(), "");
}

// A static plane is met once, from either side, by either cast, and reports -1 as the object.
TEST_F(Rays, AStaticPlaneIsMetOnceFromAboveOrBelow) {
  zyr::Create3DPhysicsWorld();
  // Normal 0, 1, 0 and distance 0 put the plane at y = 0, facing up.
  zyr::Create3DPhysicsStaticPlane(0, 1, 0, 0);
  const uint32_t ray = zyr::Create3DPhysicsRay(), v = zyr::CreateVector3();
  const struct {
    const char* name;
    Segment segment;
    int allHits;
    // The closest cast turns the normal against the ray, so it is 0, -1, 0 from below. The
    // all-hits cast leaves the plane's own normal whichever side the ray comes from.
    btVector3 normal;
    // From -10 to 30 the ray meets the plane after 10 of 40 units, hence 0.25. The all-hits cases
    // expect 1 whatever the distance.
    float fraction;
  } cases[] = {
      {"closest from above", MakeSegment(0, 10, 0, 0, -10, 0), 0, {0, 1, 0}, 0.5f},
      {"closest from below", MakeSegment(0, -10, 0, 0, 30, 0), 0, {0, -1, 0}, 0.25f},
      {"all from above", MakeSegment(0, 10, 0, 0, -10, 0), 1, {0, 1, 0}, 1},
      {"all from below", MakeSegment(0, -10, 0, 0, 30, 0), 1, {0, 1, 0}, 1},
  };
  for (const auto& c : cases) {
    zyr::RayCast3DPhysics(ray, c.segment.from, c.segment.to, c.allHits);
    ASSERT_EQ(zyr::Get3DPhysicsRayCastNumHits(ray), 1) << c.name;
    // The object getter gives -1 for a plane and also for a miss, so only the number of hits,
    // checked just before, tells the two apart.
    EXPECT_EQ(zyr::Get3DPhysicsRayCastClosestObjectHit(ray), -1) << c.name;
    EXPECT_NEAR(zyr::Get3DPhysicsRayCastFraction(ray), c.fraction, 1e-5) << c.name;
    EXPECT_EQ(zyr::Get3DPhysicsRayCastClosestContactPosition(ray, v), 1);
    // Each case crosses the plane at the origin, so the length of the position is its error.
    EXPECT_NEAR(Read(v).length(), 0, 1e-3) << c.name;
    zyr::Get3DPhysicsRayCastNormalVector(ray, v);
    EXPECT_NEAR((Read(v) - c.normal).length(), 0, 1e-5) << c.name;
  }
  // A body above the plane is nearer; one below it is farther.
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsKinematicBody, 100);
  StepFixed(1);
  const Segment down = MakeSegment(0, 400, 0, 0, -400, 0);
  // The box's top at 110 lies at fraction 290 / 800 = 0.3625 and the plane at 0.5, so the box is
  // the closest hit.
  zyr::RayCast3DPhysics(ray, down.from, down.to, 0);
  EXPECT_EQ(zyr::Get3DPhysicsRayCastClosestObjectHit(ray), int32_t(box));
  // Now the box's top is at -90, fraction 490 / 800 = 0.6125, which puts it behind the plane.
  zyr::SetObjectPosition(box, 0, -100, 0);
  StepFixed(1);
  zyr::RayCast3DPhysics(ray, down.from, down.to, 0);
  EXPECT_EQ(zyr::Get3DPhysicsRayCastClosestObjectHit(ray), -1);
  zyr::RayCast3DPhysics(ray, down.from, down.to, 1);
  ASSERT_EQ(zyr::Get3DPhysicsRayCastNumHits(ray), 2);
  // The plane and the box share one list ordered by distance, so the plane's -1 comes first.
  EXPECT_EQ(zyr::Get3DPhysicsRayCastObjectHit(ray, 0), -1);
  EXPECT_EQ(zyr::Get3DPhysicsRayCastObjectHit(ray, 1), int32_t(box));
  EXPECT_EQ(TakeMessages(), "");
}

// The records are the ray's own: deleting what they hit leaves them readable, and the index given
// as a float is checked before it becomes a whole number.
TEST_F(Rays, HitRecordsOutliveWhatTheyHitAndIndicesOutOfRangeReadNoHit) {
  zyr::Create3DPhysicsWorld();
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsKinematicBody, 100);
  const uint32_t plane = zyr::Create3DPhysicsStaticPlane(0, 1, 0, 0);
  StepFixed(1);
  const uint32_t ray = zyr::Create3DPhysicsRay(), v = zyr::CreateVector3();
  const Segment down = MakeSegment(0, 400, 0, 0, -400, 0);
  // Records two hits: the box's top at 110 as index 0, then the plane at 0 as index 1.
  zyr::RayCast3DPhysics(ray, down.from, down.to, 1);
  zyr::Delete3DPhysicsBody(box);
  zyr::Delete3DPhysicsStaticPlane(plane);
  // Runs the world without the body and the plane before the records are read again.
  StepFixed(1);
  // Only the body is gone. The record still gives the object's ID.
  EXPECT_EQ(zyr::Get3DPhysicsRayCastClosestObjectHit(ray), int32_t(box));
  EXPECT_EQ(zyr::Get3DPhysicsRayCastObjectHit(ray, 1), -1);
  // Converting a float to an integer type that cannot hold it is undefined in C++. That covers
  // NaN, the infinities and 3e9, which is past the largest 32-bit signed value, 2147483647.
  for (const float index : {NAN, INFINITY, -INFINITY, 3e9f, -3e9f, -1.0f})
    EXPECT_EQ(zyr::Get3DPhysicsRayCastObjectHit(ray, index), -1) << index;
  // Truncation goes towards zero, so -0.5 becomes index 0 and reads the first hit, while -1 stays
  // out of range.
  EXPECT_EQ(zyr::Get3DPhysicsRayCastObjectHit(ray, -0.5f), int32_t(box));
  EXPECT_EQ(zyr::Get3DPhysicsRayCastContactPosition(ray, NAN, v), 0);
  // A refused index still writes the vector: -1 in physics units, times the scale of 40.
  EXPECT_EQ(zyr::GetVector3X(v), -40);
  EXPECT_EQ(TakeMessages(), "");
}

// Static bodies are triangle meshes: a ray from above meets their top, whose normal points out,
// in both modes (the all-hits cast keeps Bullet's unflipped normal).
TEST_F(Rays, ClosestHitsMeetTheTopOfStaticMeshes) {
  const struct {
    const char* name;
    uint32_t (*make)();
  } kinds[] = {{"box", [] { return zyr::CreateObjectBox(400, 20, 400); }},
               {"cylinder", [] { return zyr::CreateObjectCylinder(20, 400, 32); }},
               {"sphere", [] { return zyr::CreateObjectSphere(20, 16, 32); }}};
  // Each kind gets a world of its own, so nothing left from the kind before can be hit.
  for (const auto& kind : kinds) {
    zyr::Create3DPhysicsWorld();
    const uint32_t floor = kind.make();
    // The object is moved before its body is made and the cast follows without a step, so the body
    // has to take the position when it is created.
    zyr::SetObjectPosition(floor, 0, -10, 0);
    zyr::Create3DPhysicsStaticBody(floor);
    const uint32_t ray = zyr::Create3DPhysicsRay(), normal = zyr::CreateVector3();
    // Slightly off the vertical axis, where the top of a round mesh can have a corner shared by
    // many triangles.
    const Segment down = MakeSegment(0.5f, 10, 0.3f, 0.5f, -10, 0.3f);
    zyr::RayCast3DPhysics(ray, down.from, down.to, 0);
    ASSERT_EQ(zyr::Get3DPhysicsRayCastNumHits(ray), 1) << kind.name;
    // The tolerance of 0.005 is 0.1 units on a ray of 20, which leaves room for a sphere whose
    // flat faces lie a little below its ideal top.
    EXPECT_NEAR(zyr::Get3DPhysicsRayCastFraction(ray), 0.5f, 0.005f) << kind.name;
    EXPECT_EQ(zyr::Get3DPhysicsRayCastClosestObjectHit(ray), int32_t(floor)) << kind.name;
    zyr::Get3DPhysicsRayCastNormalVector(ray, normal);
    EXPECT_GT(zyr::GetVector3Y(normal), 0.99f) << kind.name;
    zyr::RayCast3DPhysics(ray, down.from, down.to, 1);
    ASSERT_GE(zyr::Get3DPhysicsRayCastNumHits(ray), 1) << kind.name;
    // The vector named normal is borrowed here for the contact position. If the getter reports no
    // hit, 99 takes the place of the height and fails the check.
    EXPECT_NEAR(zyr::Get3DPhysicsRayCastContactPosition(ray, 0, normal) ? zyr::GetVector3Y(normal) : 99, 0, 0.1f)
        << kind.name;
    zyr::Get3DPhysicsRayCastNormalVector(ray, normal);
    EXPECT_GT(zyr::GetVector3Y(normal), 0.99f) << kind.name;
    zyr::Delete3DPhysicsWorld();
    zyr::DeleteObject(floor);
  }
  EXPECT_EQ(TakeMessages(), "");
}

// Reads a ray that was never cast. The getters differ here: the normal leaves the vector as it
// was, while the positions overwrite it although they return 0.
TEST_F(Rays, WithoutHitsPositionsAreMinusScaleAndTheNormalIsNotWritten) {
  zyr::Create3DPhysicsWorld();
  const uint32_t ray = zyr::Create3DPhysicsRay();
  const uint32_t v = zyr::CreateVector3(7, 7, 7);
  EXPECT_EQ(zyr::Get3DPhysicsRayCastFraction(ray), 0);
  zyr::Get3DPhysicsRayCastNormalVector(ray, v);
  EXPECT_EQ(Read(v), btVector3(7, 7, 7));
  EXPECT_EQ(zyr::Get3DPhysicsRayCastClosestContactPosition(ray, v), 0);
  EXPECT_EQ(Read(v), btVector3(-40, -40, -40));
  // Puts back the marker values, or the next check could pass on what the previous getter wrote.
  zyr::SetVector3(v, 7, 7, 7);
  EXPECT_EQ(zyr::Get3DPhysicsRayCastContactPosition(ray, 2, v), 0);
  EXPECT_EQ(Read(v), btVector3(-40, -40, -40));
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Rays, SphereRadiusIsPhysicsUnitsAndHitsAreTheCentre) {
  zyr::Create3DPhysicsWorld();
  const uint32_t box = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsKinematicBody);
  StepFixed(1);
  const uint32_t ray = zyr::Create3DPhysicsRay();
  // Radius 1 is 40 object units: the sphere passing 45 units from the box's side misses, 35 hits.
  const Segment miss = MakeSegment(55, 400, 0, 55, -400, 0);
  // The line runs 55 - 10 = 45 units from the box's side, more than the 40 of the sphere's radius.
  zyr::SphereCast3DPhysics(ray, miss.from, miss.to, 1);
  EXPECT_EQ(zyr::Get3DPhysicsRayCastNumHits(ray), 0);
  const Segment hit = MakeSegment(45, 400, 0, 45, -400, 0);
  EXPECT_EQ(zyr::SphereCast3DPhysicsObject(box, ray, hit.from, hit.to, 1), 1);
  const uint32_t v = zyr::CreateVector3();
  // The position is the sphere's centre, at a height of about 10 + 19.36 = 29.36, not the point on
  // the box that it touches.
  EXPECT_EQ(zyr::Get3DPhysicsRayCastClosestContactPosition(ray, v), 1);
  // The centre stops where the sphere touches the box's top edge: 35 across, √(40² - 35²) up.
  // Bullet's sweep stops within its tolerance of the touching point.
  EXPECT_NEAR(zyr::GetVector3Y(v), 10 + std::sqrt(40.0f * 40 - 35 * 35), 1);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Rays, AnObjectBehindAnotherIsHitOnlyInAllHitsMode) {
  zyr::Create3DPhysicsWorld();
  const uint32_t front = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsKinematicBody, 100);
  const uint32_t hidden = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsKinematicBody);
  StepFixed(1);
  const uint32_t ray = zyr::Create3DPhysicsRay();
  const Segment down = MakeSegment(0, 400, 0, 0, -400, 0);
  // The front box's top at 110 is met before the hidden one's at 10. In mode 0 the object form
  // returns 1 only if the closest hit is the object asked for.
  EXPECT_EQ(zyr::RayCast3DPhysicsObject(hidden, ray, down.from, down.to, 0), 0);
  EXPECT_EQ(zyr::RayCast3DPhysicsObject(front, ray, down.from, down.to, 0), 1);
  EXPECT_EQ(zyr::RayCast3DPhysicsObject(hidden, ray, down.from, down.to, 1), 1);
  // The sphere cast has no mode argument and finds only the closest body, so the hidden box is not
  // reported.
  EXPECT_EQ(zyr::SphereCast3DPhysicsObject(hidden, ray, down.from, down.to, 0.1f), 0);
}

// TakeMessages empties the log, so each check sees just the messages since the one before it.
TEST_F(Rays, ChecksAndLifetime) {
  EXPECT_EQ(zyr::Create3DPhysicsRay(), 0u);
  EXPECT_EQ(TakeMessages(), Line("The physics world does not exist "));
  zyr::Create3DPhysicsWorld();
  const uint32_t ray = zyr::Create3DPhysicsRay();
  const uint32_t v = zyr::CreateVector3();
  EXPECT_EQ(zyr::Ray3DPhysicsExist(ray), 1);
  // One past the newest ID stands for a ray that does not exist. The same is done with vectors
  // below.
  EXPECT_EQ(zyr::Ray3DPhysicsExist(ray + 1), 0);
  EXPECT_EQ(TakeMessages(), "");
  zyr::Delete3DPhysicsRay(ray + 1);
  EXPECT_EQ(TakeMessages(), Line("Delete3DPhysicsRay: Ray ID is not valid"));
  EXPECT_EQ(zyr::Get3DPhysicsRayCastNumHits(ray + 1), -1);
  EXPECT_EQ(TakeMessages(), Line("Get3DPhysicsRayCastNumHits: Ray ID is not valid"));
  zyr::RayCast3DPhysics(ray, v, v + 1, 0);
  EXPECT_EQ(TakeMessages(), Line("RayCast3DPhysics: Vector ID not valid"));
  // The ray is checked before the object: whatever object 1 is, the only message is about the ray.
  EXPECT_EQ(zyr::SphereCast3DPhysicsObject(1, ray + 1, v, v, 1), 0);
  EXPECT_EQ(TakeMessages(), Line("SphereCast3DPhysicsObject: Ray ID is not valid"));
  // The closest form reports an invalid ray under the name of the indexed form, as the expected
  // messages show.
  EXPECT_EQ(zyr::Get3DPhysicsRayCastClosestContactPosition(ray + 1, v), 0);
  EXPECT_EQ(zyr::Get3DPhysicsRayCastContactPosition(ray, 0, v + 1), 0);
  EXPECT_EQ(TakeMessages(), Line("Get3DPhysicsRayCastContactPosition: Ray ID is not valid") +
                                Line("Get3DPhysicsRayCastContactPosition: Vector ID not valid"));
  zyr::Delete3DPhysicsRay(ray);
  EXPECT_EQ(zyr::Ray3DPhysicsExist(ray), 0);
  // The world's reset and deletion take every ray.
  zyr::Create3DPhysicsRay();
  zyr::Reset3DPhysicsWorld();
  EXPECT_EQ(zyr::rays3D.GetItemCount(), 0u);
  zyr::Create3DPhysicsRay();
  zyr::Delete3DPhysicsWorld();
  EXPECT_EQ(zyr::rays3D.GetItemCount(), 0u);
}

}  // namespace
}  // namespace physics3dtest
