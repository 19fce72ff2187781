// Object ray casts, sphere casts and sphere slides: the box example, which objects take part,
// world-space hits of moved and scaled objects and of instances, bone boxes, the getters'
// range, and the slide's one, two and three contacts.
#include <vector>

#include "object_fixture.h"
#include "scene3d/collisionresults.h"
#include "scene3d/skeleton3d.h"

namespace {

using scene3dtest::Objects;
using zyr::ZYRVector;

// The object getters hand out one coordinate at a time, so the three arrive as loose floats.
// EXPECT rather than ASSERT lets one run report more than one wrong axis.
void ExpectComponents(float x, float y, float z, const ZYRVector& expected, float tolerance) {
  EXPECT_NEAR(x, expected.x, tolerance);
  EXPECT_NEAR(y, expected.y, tolerance);
  EXPECT_NEAR(z, expected.z, tolerance);
}

// The unit box is centred on the origin, so its top lies at y = 0.5. With an object's ID a cast
// answers 1 or 0; with ID 0 it answers the ID of the object hit, as the later calls show.
TEST_F(Objects, RayDownOntoTheUnitBox) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  EXPECT_EQ(zyr::ObjectRayCast(box, 0, 10, 0, 0, -10, 0), 1u);
  EXPECT_EQ(zyr::GetObjectRayCastNumHits(), 1);
  // 0.5 grown by 0.5 x 0.00001, then 0.0001 off the surface; the end pushed back onto that plane.
  ExpectComponents(zyr::GetObjectRayCastX(0), zyr::GetObjectRayCastY(0), zyr::GetObjectRayCastZ(0), {0, 0.500105f, 0},
               1e-6f);
  ExpectComponents(zyr::GetObjectRayCastNormalX(0), zyr::GetObjectRayCastNormalY(0), zyr::GetObjectRayCastNormalZ(0),
               {0, 1, 0}, 1e-6f);
  // The bounce is a direction as long as the ray, not a position or a unit vector: (0, -20, 0)
  // mirrored on the normal (0, 1, 0) gives (0, 20, 0).
  ExpectComponents(zyr::GetObjectRayCastBounceX(0), zyr::GetObjectRayCastBounceY(0), zyr::GetObjectRayCastBounceZ(0),
               {0, 20, 0}, 1e-5f);
  ExpectComponents(zyr::GetObjectRayCastSlideX(0), zyr::GetObjectRayCastSlideY(0), zyr::GetObjectRayCastSlideZ(0),
               {0, 0.500105f, 0}, 1e-6f);
  // The distance runs to the true surface, 10 - 0.5 = 9.5. It leaves out the 0.000105 by which the
  // hit point is pushed off, a difference this comparison would notice.
  EXPECT_FLOAT_EQ(zyr::GetObjectRayCastDistance(0), 9.5f);
  EXPECT_EQ(zyr::GetObjectRayCastHitID(0), box);

  // The indexes just below and just above slots 0 to 3. The getters answer zero for them rather
  // than reading outside the slots.
  for (int index : {-1, 4}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(zyr::GetObjectRayCastX(index), 0);
    EXPECT_EQ(zyr::GetObjectRayCastNormalY(index), 0);
    EXPECT_EQ(zyr::GetObjectRayCastSlideY(index), 0);
    EXPECT_EQ(zyr::GetObjectRayCastDistance(index), 0);
    EXPECT_EQ(zyr::GetObjectRayCastHitID(index), 0u);
  }

  EXPECT_EQ(zyr::ObjectRayCast(0, 0, 10, 0, 0, -10, 0), box);
  // The sphere's centre stops one radius above the top, at 0.5 + 0.5 = 1, so it has travelled 10 -
  // 1 = 9.
  EXPECT_EQ(zyr::ObjectSphereCast(0, 0, 10, 0, 0, -10, 0, 0.5f), box);
  EXPECT_NEAR(zyr::GetObjectRayCastY(0), 1.0001f, 1e-4f);  // the sphere's centre at contact
  EXPECT_NEAR(zyr::GetObjectRayCastDistance(0), 9, 1e-5f);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, CastsTestObjectsWithCollisionOnWhetherShownOrNot) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  struct Case {
    const char* name;
    int collision, visible;
    bool hit;
  };
  const Case cases[] = {
      {"collision off", 0, 1, false},
      {"invisible", 1, 0, true},
  };
  // Both settings are written in every pass, so the second case turns collision on again after the
  // first switched it off.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zyr::SetObjectCollisionMode(box, c.collision);
    zyr::SetObjectVisible(box, c.visible);
    EXPECT_EQ(zyr::ObjectRayCast(box, 0, 10, 0, 0, -10, 0), c.hit ? 1u : 0u);
    EXPECT_EQ(zyr::ObjectRayCast(0, 0, 10, 0, 0, -10, 0), c.hit ? box : 0u);
    EXPECT_EQ(zyr::ObjectSphereCast(box, 0, 10, 0, 0, -10, 0, 0.5f), c.hit ? 1u : 0u);
    EXPECT_EQ(zyr::ObjectSphereSlide(box, 0, 10, 0, 0, -10, 0, 0.5f), c.hit ? 1u : 0u);
    // The casts and the slide share one set of results, so the count read here is the one left by
    // the slide just above.
    EXPECT_EQ(zyr::GetObjectRayCastNumHits(), c.hit ? 1 : 0);
  }
}

TEST_F(Objects, MissesLeaveNoHitsAndEarlierSlotsAsTheyWere) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  // Fills slot 0 with a real hit first, so that the checks below can tell what a miss resets from
  // what it leaves standing.
  ASSERT_EQ(zyr::ObjectRayCast(box, 0, 10, 0, 0, -10, 0), 1u);
  // Ends short of the surface; a missing object is no hit, without report.
  EXPECT_EQ(zyr::ObjectRayCast(box, 0, 10, 0, 0, 0.6f, 0), 0u);
  EXPECT_EQ(zyr::GetObjectRayCastNumHits(), 0);
  // A miss sets the count to 0 and the distance to 1e9 but keeps the old hit point. Callers must
  // therefore look at the answer or the count before they read a position.
  EXPECT_EQ(zyr::GetObjectRayCastDistance(0), 1e9f);
  EXPECT_NEAR(zyr::GetObjectRayCastY(0), 0.500105f, 1e-6f);
  EXPECT_EQ(zyr::ObjectSphereCast(box + 1, 0, 10, 0, 0, -10, 0, 0.5f), 0u);
  // The sphere ends with its centre at y = 2 and its lowest point at 1.5, still 1 above the box's
  // top.
  EXPECT_EQ(zyr::ObjectSphereSlide(0, 0, 10, 0, 0, 2, 0, 0.5f), 0u);
  EXPECT_EQ(zyr::GetObjectRayCastNumHits(), 0);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, MovedTurnedAndScaledObjectsAreHitWhereTheyStand) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  zyr::SetObjectPosition(box, 5, 1, -2);
  zyr::SetObjectRotation(box, 0, 0, 90);  // the box's +x side now faces up
  struct Case {
    ZYRVector scale;
    float top;  // world height of the upper side
  };
  // Scale works along the box's own axes before the turn, so its x scale sets the height: top = 1
  // + 0.5 * scale.x. For the scale (3, 0.5, 1) that is 1 + 1.5 = 2.5.
  const Case cases[] = {{{1, 1, 1}, 1.5f}, {{2, 2, 2}, 2}, {{3, 0.5f, 1}, 2.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    zyr::SetObjectScale(box, c.scale.x, c.scale.y, c.scale.z);
    ASSERT_EQ(zyr::ObjectRayCast(0, 5, 10, -2, 5, -10, -2), box);
    // The tolerance leaves room for the push off the surface, 0.0001 + 2.5 * 0.00001 = 0.000125 at
    // the highest top. The distance has no such push and is held to 1e-5.
    EXPECT_NEAR(zyr::GetObjectRayCastY(0), c.top, 2e-4f);
    EXPECT_NEAR(zyr::GetObjectRayCastNormalY(0), 1, 1e-6f);
    EXPECT_NEAR(zyr::GetObjectRayCastDistance(0), 10 - c.top, 1e-5f);
    // The radius is a world length that the object's scale must not stretch: the centre rests 0.25
    // above the top for all three scales.
    ASSERT_EQ(zyr::ObjectSphereCast(0, 5, 10, -2, 5, -10, -2, 0.25f), box);
    EXPECT_NEAR(zyr::GetObjectRayCastY(0), c.top + 0.25f, 2e-4f);
    EXPECT_NEAR(zyr::GetObjectRayCastDistance(0), 10 - c.top - 0.25f, 1e-5f);
  }
}

TEST_F(Objects, AnInstanceIsHitThroughItsSourcesTree) {
  const uint32_t source = zyr::CreateObjectBox(1, 1, 1);
  // Collision is off for the source and on for the instance, which shows that the mode belongs to
  // the object while the shape is shared.
  zyr::SetObjectCollisionMode(source, 0);
  const uint32_t instance = zyr::InstanceObject(source);
  zyr::SetObjectCollisionMode(instance, 1);
  zyr::SetObjectPosition(instance, 10, 0, 0);
  EXPECT_EQ(zyr::ObjectRayCast(0, 10, 10, 0, 10, -10, 0), instance);
  EXPECT_NEAR(zyr::GetObjectRayCastY(0), 0.500105f, 1e-6f);
  // The source still stands at the origin, but its own mode keeps it out of the cast.
  EXPECT_EQ(zyr::ObjectRayCast(0, 0, 10, 0, 0, -10, 0), 0u);
}

// A bone-only object: one bone at (0, 5, 0) whose box of half-size 1 casts shrink to 0.9.
class BoneCasts : public Objects {
 protected:
  // The object gets its ID by hand because no create command made it. These tests call its RayCast
  // directly and read their own results instead of the object getters.
  BoneCasts() {
    object.objID = 77;
    bone = new zyr::Bone3D;
    bone->SetNodePosition(0, 5, 0);
    bone->box.Set(-1, -1, -1, 1, 1, 1);
    zyr::Skeleton3D* skeleton = new zyr::Skeleton3D;
    skeleton->SetBones(&bone, 1);
    skeleton->AttachRootBones(&object);
    object.SetSkeleton(skeleton);
  }

  zyr::cObject3D object;
  zyr::Bone3D* bone;
  // GoogleTest builds a new fixture for each test, so no hit carries over from one bone test to
  // the next.
  zyr::CollisionResults results{4};
};

TEST_F(BoneCasts, RaysHitTheShrunkBoxFromOutsideOnly) {
  struct Case {
    const char* name;
    ZYRVector start, end;
    bool hit;
    ZYRVector point, normal;
  };
  // Shrunk to 0.9 around y = 5, the box spans y from 4.1 to 5.9 and x and z from -0.9 to 0.9. A
  // ray at x = 0.95 would meet the full box but misses this one, and a ray starting at y = 5.5 is
  // inside and gets no hit on its way out.
  const Case cases[] = {
      {"from above", {0, 10, 0}, {0, 0, 0}, true, {0, 5.9f, 0}, {0, 1, 0}},
      {"from the -x side", {-10, 5.5f, 0.5f}, {10, 5.5f, 0.5f}, true, {-0.9f, 5.5f, 0.5f}, {-1, 0, 0}},
      {"from below", {0.2f, 0, 0}, {0.2f, 10, 0}, true, {0.2f, 4.1f, 0}, {0, -1, 0}},
      {"starting inside", {0, 5.5f, 0}, {0, 0, 0}, false, {}, {}},
      {"ending short", {0, 10, 0}, {0, 6, 0}, false, {}, {}},
      {"past the shrunk box", {0.95f, 10, 0}, {0.95f, 0, 0}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives every ray the same starting distance of 1e9, whatever the ray before it found.
    results.Reset(1e9f);
    EXPECT_EQ(object.RayCast(c.start.x, c.start.y, c.start.z, c.end.x, c.end.y, c.end.z, results), c.hit ? 1 : 0);
    if (!c.hit) continue;
    const zyr::CollisionSlot& hit = results.GetSlot(0);
    // Bone hits lie on the box itself: the push used for mesh hits would move y = 5.9 by about
    // 0.00016, more than this tolerance allows.
    ExpectComponents(hit.hit.x, hit.hit.y, hit.hit.z, c.point, 1e-5f);
    ExpectComponents(hit.normal.x, hit.normal.y, hit.normal.z, c.normal, 1e-6f);
    EXPECT_NEAR(hit.distance, c.start.GetDistance(c.point), 1e-5f);
    EXPECT_EQ(hit.objectId, 77u);
  }
}

TEST_F(BoneCasts, BoneScaleIsIgnoredAndRotationFollowed) {
  bone->SetNodeScale(2, 2, 2);
  bone->SetNodeRotation(0.70710678f, 0, 0, 0.70710678f);  // 90 degrees about z
  // A quarter turn maps the cube onto itself, so the top stays at 5.9. Had the scale of 2 counted,
  // it would be at 5 + 1.8 = 6.8.
  ASSERT_EQ(object.RayCast(0, 10, 0, 0, 0, 0, results), 1);
  const zyr::CollisionSlot& hit = results.GetSlot(0);
  ExpectComponents(hit.hit.x, hit.hit.y, hit.hit.z, {0, 5.9f, 0}, 1e-5f);
  ExpectComponents(hit.normal.x, hit.normal.y, hit.normal.z, {0, 1, 0}, 1e-5f);
}

TEST_F(BoneCasts, CollisionOffHidesTheBones) {
  object.SetCollisionMode(0);
  EXPECT_EQ(object.RayCast(0, 10, 0, 0, 0, 0, results), 0);
  EXPECT_EQ(results.GetSlot(0).distance, 1e9f);
}

// A floor whose top is y = 0, a wall whose -x side stands at x = 1.5 and one whose -z side
// stands at z = 1.5; a sphere of radius 0.5 slides into them.
class Slides : public Objects {
 protected:
  Slides() {
    floor = zyr::CreateObjectBox(20, 1, 20);
    zyr::SetObjectPosition(floor, 0, -0.5f, 0);
  }
  // x and z are the wall's centre. It is 4 high and centred at y = 2, so it stands on the floor:
  // Wall(2, 0, 1, 10) spans x from 1.5 to 2.5 and z from -5 to 5.
  uint32_t Wall(float x, float z, float width, float length) {
    const uint32_t wall = zyr::CreateObjectBox(width, 4, length);
    zyr::SetObjectPosition(wall, x, 2, z);
    return wall;
  }

  uint32_t floor;
};

TEST_F(Slides, OneTwoAndThreeContacts) {
  struct Case {
    const char* name;
    int walls;
    ZYRVector end;
    int contacts;
    ZYRVector rest;
    std::vector<ZYRVector> normals;  // of the contacts in the order met
  };
  // The order follows from the path. Towards (3, -1, 0) the centre reaches x = 1 after a third of
  // the way, at y = 1, before it could reach the floor at y = 0.5. The end is then pushed back to
  // x = 1, and the rest of the move leads down to the floor.
  const Case cases[] = {
      {"a floor", 0, {1, -1, 0}, 1, {1, 0.5f, 0}, {{0, 1, 0}}},
      {"a floor and a wall", 1, {3, -1, 0}, 2, {1, 0.5f, 0}, {{-1, 0, 0}, {0, 1, 0}}},
      {"a floor and two walls", 2, {3, -1.5f, 2}, 3, {1, 0.5f, 1}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> walls;
    if (c.walls >= 1) walls.push_back(Wall(2, 0, 1, 10));
    if (c.walls >= 2) walls.push_back(Wall(0, 2, 10, 1));
    const uint32_t first = walls.empty() ? floor : walls[0];
    // With ID 0 the slide answers the first object met, not the one it comes to rest against.
    EXPECT_EQ(zyr::ObjectSphereSlide(0, 0, 2, 0, c.end.x, c.end.y, c.end.z, 0.5f), first);
    ASSERT_EQ(zyr::GetObjectRayCastNumHits(), c.contacts);
    ExpectComponents(zyr::GetObjectRayCastSlideX(0), zyr::GetObjectRayCastSlideY(0), zyr::GetObjectRayCastSlideZ(0),
                 c.rest, 1e-3f);
    // Slots 1 to 3 keep the contacts in order, which is why a slide needs four slots.
    for (int i = 1; i <= c.contacts; ++i) {
      SCOPED_TRACE(i);
      ExpectComponents(zyr::GetObjectRayCastNormalX(i), zyr::GetObjectRayCastNormalY(i), zyr::GetObjectRayCastNormalZ(i),
                   c.normals[i - 1], 1e-5f);
    }
    // Slot 0 is the last contact, with the resting position.
    EXPECT_EQ(zyr::GetObjectRayCastHitID(0), zyr::GetObjectRayCastHitID(c.contacts));
    EXPECT_EQ(zyr::GetObjectRayCastNormalY(0), zyr::GetObjectRayCastNormalY(c.contacts));
    // With the first object's ID the answer is 1, whatever was met after it.
    EXPECT_EQ(zyr::ObjectSphereSlide(first, 0, 2, 0, c.end.x, c.end.y, c.end.z, 0.5f), 1u);
    // Objects outlive the pass, so walls left standing would still be there, doubled, in the next
    // case.
    for (uint32_t wall : walls) zyr::DeleteObject(wall);
  }
}

TEST_F(Slides, OneObjectsSlideMatchesTheCommand) {
  const uint32_t wall = Wall(2, 0, 1, 10);
  zyr::CollisionResults results(1);  // too small: remade with 4
  ASSERT_EQ(zyr::GetObjectPtr(wall)->SphereSlide(0, 2, 0, 3, -1, 0, 0.5f, results), 1);
  EXPECT_EQ(results.GetCapacity(), 4);
  EXPECT_EQ(results.GetCount(), 1);  // the floor is not this object
  const zyr::CollisionSlot& rest = results.GetSlot(0);
  // Just x is pushed back, from 3 to 1. y keeps its -1, below the floor's top, because this slide
  // tests the wall alone.
  ExpectComponents(rest.slide.x, rest.slide.y, rest.slide.z, {1, -1, 0}, 1e-3f);
  EXPECT_EQ(rest.objectId, wall);
}

}  // namespace
