// Collision shapes: sizes from the collision size, from floats and from vectors, axes, compound
// children, hulls and static polygons, the order of the checks, shapes replaced in contact, and
// replaced shapes and new children met by a ray before the world steps.
#include <functional>

#include "physics3d_fixture.h"

namespace physics3dtest {
namespace {

using Shapes = Physics;

// Bullet stores a box's half extents less the margin, and this getter adds the margin back. The
// result is half the full size in physics units: a side of 2 at scale 40 gives 0.025.
btVector3 HalfExtents(const btCollisionShape* shape) {
  return static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
}

// Compares each component by itself, so a failure shows which axis is off.
void ExpectVectorNear(const btVector3& actual, const btVector3& expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
  EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
  EXPECT_NEAR(actual.z(), expected.z(), 1e-6);
}

// The size of the shape's bounding box less its margin on each side.
btVector3 SizeWithinMargin(const btCollisionShape* shape) {
  btVector3 low, high;
  // With the identity transform the bounds are those of the shape in its own space, so high - low
  // is its size plus a margin at both ends of each axis.
  shape->getAabb(btTransform::getIdentity(), low, high);
  const btScalar margin = shape->getMargin();
  return high - low - btVector3(margin, margin, margin) * 2;
}

// The axis a capsule, cone or cylinder is built along.
int UpAxis(const btCollisionShape* shape) {
  // Each class keeps its axis behind a getter of its own. Whatever is neither capsule nor cone is
  // taken for a cylinder, so other shapes must not be passed.
  switch (shape->getShapeType()) {
    case CAPSULE_SHAPE_PROXYTYPE:
      return static_cast<const btCapsuleShape*>(shape)->getUpAxis();
    case CONE_SHAPE_PROXYTYPE:
      return static_cast<const btConeShape*>(shape)->getConeUpIndex();
    default:
      return static_cast<const btCylinderShape*>(shape)->getUpAxis();
  }
}

TEST_F(Shapes, DynamicBodyBoxFromTheCollisionSize) {
  zyr::Create3DPhysicsWorld();
  const uint32_t obj = BoxWithBody(2, 4, 6, zyr::Create3DPhysicsDynamicBody);
  EXPECT_EQ(Shape(obj)->getShapeType(), BOX_SHAPE_PROXYTYPE);
  // Sides become half extents in physics units: 2 / 40 / 2 = 0.025, and likewise 0.05 and 0.075
  // for 4 and 6.
  ExpectVectorNear(HalfExtents(Shape(obj)), btVector3(0.025f, 0.05f, 0.075f));
  // Bullet keeps the inverse mass, so 1 / 0.2 gives the mass of 5 that a new dynamic body is
  // expected to have.
  EXPECT_NEAR(1 / Body(obj)->getInvMass(), 5, 1e-6);
  // Bullet leaves continuous collision detection off for a body while this threshold is 0.
  EXPECT_GT(Body(obj)->getCcdMotionThreshold(), 0);
}

TEST_F(Shapes, ObjectScaleStretchesBoxAndMesh) {
  zyr::Create3DPhysicsWorld();
  const uint32_t box = zyr::CreateObjectBox(2, 4, 6);
  // Scaled before the body is made. The side of 2 counts as 4, which gives a half extent of 4 / 40
  // / 2 = 0.05.
  zyr::SetObjectScale(box, 2, 1, 1);
  zyr::Create3DPhysicsDynamicBody(box);
  ExpectVectorNear(HalfExtents(Shape(box)), btVector3(0.05f, 0.05f, 0.075f));

  // Makes a static body on the same object, so the shape is now a mesh of its scaled faces. Its
  // whole size is compared, not half of it.
  zyr::Create3DPhysicsStaticBody(box);
  ExpectVectorNear(SizeWithinMargin(Shape(box)), btVector3(4, 4, 6) / 40);
}

// An instance draws its source's vertices: its shapes are built from them, as a clone's are.
TEST_F(Shapes, AnInstanceHasItsSourcesShapes) {
  zyr::Create3DPhysicsWorld();
  const uint32_t source = zyr::CreateObjectBox(2, 4, 6);
  const uint32_t instance = zyr::InstanceObject(source);
  zyr::Create3DPhysicsDynamicBody(instance);
  ExpectVectorNear(HalfExtents(Shape(instance)), btVector3(0.025f, 0.05f, 0.075f));
  zyr::SetObjectShapeStaticPolygon(instance);
  ExpectVectorNear(SizeWithinMargin(Shape(instance)), btVector3(2, 4, 6) / 40);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Shapes, SizesOfTheSetCommands) {
  // At scale 1 physics sizes equal object sizes, so the expected numbers follow straight from the
  // arguments.
  zyr::Create3DPhysicsWorld(1);
  const uint32_t obj = BoxWithBody(1, 2, 3, zyr::Create3DPhysicsDynamicBody);

  // Without a size the sphere comes from the collision size: half of the longest side, 3 / 2 =
  // 1.5.
  zyr::SetObjectShapeSphere(obj);
  ASSERT_EQ(Shape(obj)->getShapeType(), SPHERE_SHAPE_PROXYTYPE);
  EXPECT_FLOAT_EQ(static_cast<btSphereShape*>(Shape(obj))->getRadius(), 1.5f);

  // The width of 2 gives radius 1. Bullet's capsule height leaves out the two round ends, so a
  // total of 6 becomes 6 - 2 * 1 = 4.
  zyr::SetObjectShapeCapsule(obj, 1, 2, 6, 2);
  ASSERT_EQ(Shape(obj)->getShapeType(), CAPSULE_SHAPE_PROXYTYPE);
  EXPECT_FLOAT_EQ(static_cast<btCapsuleShape*>(Shape(obj))->getRadius(), 1);
  EXPECT_FLOAT_EQ(static_cast<btCapsuleShape*>(Shape(obj))->getHalfHeight() * 2, 4);

  const struct {
    int axis;
    // Both cones get the same two numbers, 3 and 2. Along axis 1 the height is 3 and the diameter
    // 2. Along axis 0 they trade places, giving radius 1.5 and height 2.
    float radius, height;
  } cones[] = {{1, 1, 3}, {0, 1.5f, 2}};
  for (const auto& c : cones) {
    zyr::SetObjectShapeCone(obj, c.axis, 3, 2);
    ASSERT_EQ(Shape(obj)->getShapeType(), CONE_SHAPE_PROXYTYPE);
    EXPECT_FLOAT_EQ(static_cast<btConeShape*>(Shape(obj))->getRadius(), c.radius) << "axis " << c.axis;
    EXPECT_FLOAT_EQ(static_cast<btConeShape*>(Shape(obj))->getHeight(), c.height) << "axis " << c.axis;
  }

  // Height 3 and diameter 2 along y, so the half extents are 1, 1.5 and 1.
  zyr::SetObjectShapeCylinder(obj, 1, 3, 2);
  ExpectVectorNear(HalfExtents(Shape(obj)), btVector3(1, 1.5f, 1));
  // The vector form takes full sides as the float form does, so 4, 6, 8 give half extents 2, 3, 4.
  const uint32_t size = zyr::CreateVector3(4, 6, 8);
  zyr::SetObjectShapeBox(obj, size);
  ExpectVectorNear(HalfExtents(Shape(obj)), btVector3(2, 3, 4));
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Shapes, BoxesOfFloatsAndChildrenAtScale40) {
  zyr::Create3DPhysicsWorld();
  const uint32_t obj = BoxWithBody(10, 10, 10, zyr::Create3DPhysicsDynamicBody);
  zyr::SetObjectShapeBox(obj, 4, 4, 4);
  ExpectVectorNear(HalfExtents(Shape(obj)), btVector3(0.05f, 0.05f, 0.05f));

  // Replaces the box with a compound without children. The children added next are numbered in the
  // order they are added.
  zyr::SetObjectShapeCompound(obj);
  const uint32_t position = zyr::CreateVector3(40, 0, 0);
  const uint32_t rotation = zyr::CreateVector3(0, 0, 90);
  const uint32_t size = zyr::CreateVector3(4, 4, 4);
  zyr::AddObjectShapeBox(obj, position, rotation, size);
  zyr::AddObjectShapeCone(obj, position, rotation, size, 1);
  zyr::AddObjectShapeSphere(obj, position, 8);
  EXPECT_EQ(TakeMessages(), "");

  const auto* compound = static_cast<btCompoundShape*>(Shape(obj));
  ASSERT_EQ(compound->getNumChildShapes(), 3);
  // A child box takes its size vector as half extents: 4 / 40 = 0.1. The float form above halves
  // the same 4 to 0.05.
  ExpectVectorNear(HalfExtents(compound->getChildShape(0)), btVector3(0.1f, 0.1f, 0.1f));
  // Child positions are scaled like sizes: 40 / 40 = 1.
  ExpectVectorNear(compound->getChildTransform(0).getOrigin(), btVector3(1, 0, 0));
  // Rotations are in degrees: a quarter turn about z takes the x axis to the y axis.
  ExpectVectorNear(compound->getChildTransform(0).getBasis() * btVector3(1, 0, 0), btVector3(0, 1, 0));
  const auto* cone = static_cast<const btConeShape*>(compound->getChildShape(1));
  // Unlike the child box, the cone reads its size as full measures: diameter 4 gives radius 0.05
  // and height 4 gives 0.1. The sphere's 8 is a diameter too.
  EXPECT_FLOAT_EQ(cone->getRadius(), 0.05f);
  EXPECT_FLOAT_EQ(cone->getHeight(), 0.1f);
  EXPECT_FLOAT_EQ(static_cast<const btSphereShape*>(compound->getChildShape(2))->getRadius(), 0.1f);
}

TEST_F(Shapes, AxesOtherThanZeroAndOneBuildAlongZ) {
  zyr::Create3DPhysicsWorld();
  const uint32_t obj = BoxWithBody(10, 20, 30, zyr::Create3DPhysicsDynamicBody);
  // Includes values that are no axis at all, 7 and -1. They fall to z as 2 does and are not
  // refused.
  const struct { int axis, expected; } axes[] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-1, 2}};
  for (const auto& a : axes) {
    zyr::SetObjectShapeCapsule(obj, a.axis);
    EXPECT_EQ(UpAxis(Shape(obj)), a.expected) << "capsule, axis " << a.axis;
    zyr::SetObjectShapeCone(obj, a.axis);
    EXPECT_EQ(UpAxis(Shape(obj)), a.expected) << "cone, axis " << a.axis;
    zyr::SetObjectShapeCylinder(obj, a.axis);
    EXPECT_EQ(UpAxis(Shape(obj)), a.expected) << "cylinder, axis " << a.axis;
  }
}

TEST_F(Shapes, ChildrenNeedACompoundAndValidVectors) {
  zyr::Create3DPhysicsWorld();
  const uint32_t obj = BoxWithBody(10, 10, 10, zyr::Create3DPhysicsDynamicBody);
  const uint32_t v = zyr::CreateVector3(1, 1, 1);
  // One past the newest vector's ID, so it names no vector.
  const uint32_t bad = v + 1;
  // A child is added only to a compound. On the box it is refused with a message, and the box
  // stays the body's shape.
  zyr::AddObjectShapeSphere(obj, v, 2);
  EXPECT_EQ(TakeMessages(),
            Line("AddObjectShapeSphere: Object needs to be set to compound shape to be able to add shape"));
  zyr::AddObjectShapeCylinder(obj, v, v, v, 1);
  EXPECT_EQ(TakeMessages(),
            Line("AddObjectShapeCylinder: Object needs to be set to compound shape to be able to add shape"));
  EXPECT_EQ(Shape(obj)->getShapeType(), BOX_SHAPE_PROXYTYPE);

  zyr::SetObjectShapeCompound(obj);
  zyr::AddObjectShapeBox(obj, bad, v, v);
  zyr::AddObjectShapeCapsule(obj, v, bad, v, 0);
  zyr::AddObjectShapeCone(obj, v, v, bad, 0);
  // Here the object and all three vectors are invalid and only the object is reported, so the
  // child commands check the object first.
  zyr::AddObjectShapeBox(obj + 1, bad, bad, bad);
  EXPECT_EQ(TakeMessages(), Line("AddObjectShapeBox: positionVec3 ID not valid") +
                                Line("AddObjectShapeCapsule: rotationVec3 ID not valid") +
                                Line("AddObjectShapeCone: sizeVec3 ID not valid") +
                                Line("AddObjectShapeBox: Object ID Is Not Valid"));
  EXPECT_EQ(static_cast<btCompoundShape*>(Shape(obj))->getNumChildShapes(), 0);
}

// The opposite order to the child commands: with both IDs invalid, the message is about the
// vector, and the object is looked at once the vector is valid.
TEST_F(Shapes, VectorFormsCheckTheVectorBeforeTheObject) {
  zyr::Create3DPhysicsWorld();
  const uint32_t missing = zyr::CreateObjectBox(1, 1, 1) + 1;
  // The unsigned suffix makes the argument match the type of a vector ID rather than a float size.
  zyr::SetObjectShapeBox(missing, 7u);
  zyr::SetObjectShapeCapsule(missing, 1, 7u);
  EXPECT_EQ(TakeMessages(),
            Line("SetObjectShapeBox: vector ID is not valid") + Line("SetObjectShapeCapsule: vector ID is not valid"));
  zyr::SetObjectShapeBox(missing, zyr::CreateVector3(1, 1, 1));
  EXPECT_EQ(TakeMessages(), Line("SetObjectShapeBox: Object ID Is Not Valid"));
}

TEST_F(Shapes, HullAndStaticPolygonFromTheCollisionFaces) {
  zyr::Create3DPhysicsWorld();
  const uint32_t obj = BoxWithBody(40, 80, 120, zyr::Create3DPhysicsDynamicBody);
  zyr::SetObjectShapeConvexHull(obj);
  ASSERT_EQ(Shape(obj)->getShapeType(), CONVEX_HULL_SHAPE_PROXYTYPE);
  const auto* hull = static_cast<const btConvexHullShape*>(Shape(obj));
  // A convex hull's margin pads it outwards, so with 0 the shape ends at its points.
  EXPECT_EQ(hull->getMargin(), 0);
  // Starts inside out, so the first point replaces both corners.
  btVector3 low(1e9, 1e9, 1e9), high(-1e9, -1e9, -1e9);
  for (int i = 0; i < hull->getNumPoints(); ++i) {
    low.setMin(hull->getUnscaledPoints()[i]);
    high.setMax(hull->getUnscaledPoints()[i]);
  }
  ExpectVectorNear(high - low, btVector3(1, 2, 3));
  // A box has 12 triangles, which makes 36 corners before equal and needless points are dropped.
  EXPECT_LT(hull->getNumPoints(), 36);  // reduced from three corners per face
  EXPECT_FALSE(Body(obj)->isStaticObject());

  zyr::SetObjectShapeStaticPolygon(obj);
  EXPECT_EQ(Shape(obj)->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);
  // A static polygon turns the dynamic body static with an inverse mass of 0, which the hull above
  // did not do.
  EXPECT_TRUE(Body(obj)->isStaticObject());
  EXPECT_EQ(Body(obj)->getInvMass(), 0);
  // Bullet calls its contact-added callback for a contact only if one of the two objects has this
  // flag.
  EXPECT_TRUE(Body(obj)->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Shapes, HullAndStaticPolygonOfAnObjectWithoutFacesAreRefused) {
  zyr::Create3DPhysicsWorld();
  const uint32_t obj = BoxWithBody(10, 10, 10, zyr::Create3DPhysicsDynamicBody);
  // Takes the only mesh out of collision, which leaves the object with no collision faces to build
  // from.
  zyr::GetObjectPtr(obj)->GetMesh(0)->flags &= ~zyr::cMesh::kCollision;
  const btCollisionShape* shape = Shape(obj);
  zyr::SetObjectShapeConvexHull(obj);
  zyr::SetObjectShapeStaticPolygon(obj);
  EXPECT_EQ(TakeMessages(), Line("SetObjectShapeConvexHull: Object has no collision faces") +
                                Line("SetObjectShapeStaticPolygon: Object has no collision faces"));
  // Compares pointers: a refusal must leave the very same shape in place, not an equal one built
  // again.
  EXPECT_EQ(Shape(obj), shape);
  EXPECT_FALSE(Body(obj)->isStaticObject());
}

// A shape replaced while the body touches another: the pair's collision algorithm was chosen for
// the old shape and must be chosen again for the new one.
TEST_F(Shapes, ReplacedShapeOfATouchingBodyCollidesAsTheNewShape) {
  zyr::Create3DPhysicsWorld();
  zyr::Create3DPhysicsStaticPlane(0, 1, 0, 0);
  const uint32_t obj = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody, 10);
  // Lets the box rest on the plane, so the pair is in contact when its shape is replaced.
  StepFixed(60);
  zyr::SetObjectShapeCompound(obj);
  // The diameter of 40 gives radius 20 and the centre sits 20 above the object, so the sphere's
  // lowest point is the object's origin. The object therefore sinks from 10 to about 0.
  zyr::AddObjectShapeSphere(obj, zyr::CreateVector3(0, 20, 0), 40);
  StepFixed(120);
  EXPECT_NEAR(zyr::GetObjectY(obj), 0, 1);  // the sphere's centre rests 20 above the floor
  EXPECT_EQ(TakeMessages(), "");
}

// A ray cast right after a shape change meets the new shape also where it reaches beyond the old
// one: the body's bounds in the broadphase follow the change at once, not at the next step.
TEST_F(Shapes, ARayMeetsTheNewShapeBeforeTheWorldSteps) {
  zyr::Create3DPhysicsWorld();
  const uint32_t ray = zyr::Create3DPhysicsRay();
  // For the cases that start from the box the body was created with.
  const auto nothing = [](uint32_t) {};
  const struct {
    const char* name;
    std::function<void(uint32_t)> before, change;
  } cases[] = {
      {"box onto a sphere", [](uint32_t o) { zyr::SetObjectShapeSphere(o, 4); },
       [](uint32_t o) { zyr::SetObjectShapeBox(o); }},
      {"compound with a box child", nothing,
       [](uint32_t o) {
         zyr::SetObjectShapeCompound(o);
         zyr::AddObjectShapeBox(o, zyr::CreateVector3(15, 0, 0), zyr::CreateVector3(), zyr::CreateVector3(4, 4, 4));
       }},
      {"sphere child added to a compound", [](uint32_t o) { zyr::SetObjectShapeCompound(o); },
       [](uint32_t o) { zyr::AddObjectShapeSphere(o, zyr::CreateVector3(15, 0, 0), 8); }},
      {"hull onto a box", nothing, [](uint32_t o) { zyr::SetObjectShapeConvexHull(o); }},
      {"mesh onto a box", nothing, [](uint32_t o) { zyr::SetObjectShapeStaticPolygon(o); }},
  };
  float z = 0;
  for (const auto& c : cases) {
    // Each case moves 100 units along z, so the bodies of earlier cases, which stay in the world,
    // are out of the ray's way.
    z += 100;
    const uint32_t obj = BoxWithBody(4, 4, 4, zyr::Create3DPhysicsKinematicBody);
    zyr::SetObjectPosition(obj, 0, 0, z);
    c.before(obj);
    StepFixed(1);  // the broadphase holds the bounds of the 4-unit shape
    // Must come after the step and without another one. The sides grow from 4 to 40, so a shape
    // built from the faces now reaches 20 units from the centre.
    zyr::SetObjectScale(obj, 10, 10, 10);  // the object's faces, and shapes made from them, 40 units
    c.change(obj);
    // 15 units off the centre: outside the old shape's bounds, inside the new shape.
    const uint32_t from = zyr::CreateVector3(15, 100, z), to = zyr::CreateVector3(15, -100, z);
    EXPECT_EQ(zyr::RayCast3DPhysicsObject(obj, ray, from, to, 0), 1) << c.name;
  }
  EXPECT_EQ(TakeMessages(), "");
}

}  // namespace
}  // namespace physics3dtest
