// Sprite bodies: made from the sprite's shapes, switched off and on, deleted, the per-shape
// settings and filters of their fixtures, the body settings and their reports.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "sprite_physics_fixture.h"

namespace {

using physicstest::SpritePhysics;

// Builds sprites with one or two shapes, switches physics on and compares the effect of the
// engine's setters with the Box2D body and fixtures read directly. The sprite holds its own shapes
// and filter words, and the main shape's fixture uses that shape in place, so a change has to
// reach both sides. A shape index of 1 means the main shape, 2 the first added one, and 0 or no
// index the whole sprite. A refused call leaves the state as it was and adds a report, which the
// test collects with TakeReports.
class SpriteBodies : public SpritePhysics {
 protected:
  // The sprite's fixtures, oldest first.
  static std::vector<b2Fixture*> Fixtures(uint32_t id) {
    // Box2D puts a new fixture at the head of the body's list, so inserting at the front turns the
    // order round. The index matches the shape number less one only until a shape is replaced,
    // since its fixture is then a new one. The body must exist.
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = BodyOf(id)->GetFixtureList(); f; f = f->GetNext()) fixtures.insert(fixtures.begin(), f);
    return fixtures;
  }
  // A dynamic box with an additional circle: shape 1 the box, shape 2 the circle.
  static uint32_t TwoShapes() {
    const uint32_t id = Box(50, 50);
    zyr::SetSpriteShape(id, 2);  // the command's 2 is the box
    // Added before physics goes on, so that making the body makes both fixtures. Radius 3 is 0.6
    // world units at the default scale of 0.2.
    zyr::AddSpriteShapeCircle(id, 0, 0, 3);
    zyr::SetSpritePhysicsOn(id, 2);
    return id;
  }
  static std::string Id(uint32_t id) { return std::to_string(id); }
};

TEST_F(SpriteBodies, ABodyUsesTheSpritesShapesAndTurnsAboutItsPosition) {
  const uint32_t id = Box(30, 40);
  zyr::SetSpriteOffset(id, 0, 0);  // the shapes' centroid lies at (5, 5) from the position
  zyr::SetSpritePositionByOffset(id, 30, 40);
  zyr::SetSpritePhysicsOn(id, 2);
  const zyr::cSprite& sprite = *zyr::GetSpritePtr(id);
  b2Body* body = sprite.GetBody();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetType(), b2_dynamicBody);
  EXPECT_EQ(zyr::SpriteOf(body), &sprite);
  EXPECT_EQ(Virtual(body->GetPosition()), b2Vec2(30, 40));
  ASSERT_EQ(Fixtures(id).size(), 1u);
  const b2Fixture* fixture = Fixtures(id)[0];
  EXPECT_EQ(fixture->GetShape(), sprite.GetMainShape());  // shared, not copied
  EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.3f);
  EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.1f);
  EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.0f);
  // Sides of 10 become 2 world units, so the area is 4 at density 1.
  EXPECT_FLOAT_EQ(zyr::GetSpritePhysicsMass(id), 4.0f);
  // The centre of mass starts at the body's position although the shape lies to one side of it,
  // and so the body turns about that position. It moves to the centroid once
  // CalculateSpritePhysicsCOM is called.
  EXPECT_EQ(zyr::GetSpritePhysicsCOMX(id), 0.0f);
  EXPECT_EQ(zyr::GetSpritePhysicsCOMY(id), 0.0f);
  zyr::CalculateSpritePhysicsCOM(id);
  EXPECT_NEAR(zyr::GetSpritePhysicsCOMX(id), 5, 1e-4f);
  EXPECT_NEAR(zyr::GetSpritePhysicsCOMY(id), 5, 1e-4f);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(SpriteBodies, ModesAndTheirReports) {
  struct Case {
    int mode;
    b2BodyType type;
  };
  for (const Case& c : std::vector<Case>{{1, b2_staticBody}, {2, b2_dynamicBody}, {3, b2_kinematicBody}}) {
    const uint32_t id = Body(50, 50, c.mode);
    EXPECT_EQ(BodyOf(id)->GetType(), c.type);
  }
  const uint32_t id = Box(50, 50);
  // A mode outside 1 to 3 gives a report and no body, rather than falling back to some type.
  zyr::SetSpritePhysicsOn(id, 4);
  EXPECT_EQ(BodyOf(id), nullptr);
  EXPECT_EQ(zyr::GetSpritePhysicsMass(id), 0.0f);
  EXPECT_EQ(zyr::GetSpritePhysicsCOMX(id), 0.0f);  // silent without a body
  zyr::SetSpritePhysicsVelocity(id + 100, 1, 1);
  EXPECT_EQ(TakeReports(), "Unrecognised physics mode for sprite " + Id(id) + "\nSprite " + Id(id) +
                               " is not setup for physics\nSprite " + Id(id + 100) + " does not exist\n");
}

TEST_F(SpriteBodies, OffAndOnKeepsTheBodyDeleteAndOnMakesANewOne) {
  const uint32_t id = TwoShapes();
  b2Body* body = BodyOf(id);
  zyr::SetSpritePhysicsVelocity(id, 10, -5);
  zyr::SetSpritePhysicsFriction(id, 0.9f, 2);
  zyr::SetSpriteCategoryBits(id, 4, 2);
  zyr::SetSpritePhysicsOff(id);
  // Switching off disables the body without destroying it, so its velocity and the settings of its
  // fixtures are still there afterwards, and a pointer to it stays good.
  EXPECT_FALSE(body->IsEnabled());
  zyr::SetSpritePhysicsOn(id, 1);  // the mode is not applied again
  EXPECT_EQ(BodyOf(id), body);
  EXPECT_TRUE(body->IsEnabled());
  EXPECT_EQ(body->GetType(), b2_dynamicBody);
  EXPECT_NEAR(zyr::GetSpritePhysicsVelocityX(id), 10, 1e-4f);
  EXPECT_NEAR(zyr::GetSpritePhysicsVelocityY(id), -5, 1e-4f);
  EXPECT_FLOAT_EQ(Fixtures(id)[1]->GetFriction(), 0.9f);

  zyr::SetSpritePhysicsDelete(id);
  EXPECT_EQ(BodyOf(id), nullptr);
  zyr::SetSpritePhysicsOn(id, 2);
  ASSERT_EQ(Fixtures(id).size(), 2u);
  // An address could not show that the body is new, since Box2D's allocator may hand out the freed
  // block again. The settings do: the friction of 0.9 and the category 4 given to shape 2 are back
  // at the defaults.
  for (const b2Fixture* fixture : Fixtures(id)) {
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 1);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.3f);
  }
  EXPECT_EQ(zyr::GetSpritePhysicsVelocityX(id), 0.0f);
}

TEST_F(SpriteBodies, PerShapeSettingsReachTheShapesFixturesAndReportMissingShapes) {
  const uint32_t id = TwoShapes();
  zyr::SetSpritePhysicsRestitution(id, 0.5f, 2);
  EXPECT_FLOAT_EQ(Fixtures(id)[0]->GetRestitution(), 0.1f);
  EXPECT_FLOAT_EQ(Fixtures(id)[1]->GetRestitution(), 0.5f);
  zyr::SetSpritePhysicsFriction(id, 0.7f);  // shape 0: every shape
  for (const b2Fixture* fixture : Fixtures(id)) EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.7f);
  zyr::SetSpritePhysicsIsSensor(id, 1, 1);
  EXPECT_TRUE(Fixtures(id)[0]->IsSensor());
  EXPECT_FALSE(Fixtures(id)[1]->IsSensor());
  EXPECT_EQ(TakeReports(), "");

  // The sprite has two shapes, so each of these nine calls has to add its own report and leave the
  // fixtures alone.
  zyr::SetSpritePhysicsDensity(id, 2, 3);
  zyr::SetSpritePhysicsFriction(id, 2, 3);
  zyr::SetSpritePhysicsRestitution(id, 2, 3);
  zyr::SetSpritePhysicsIsSensor(id, 1, 3);
  zyr::SetSpriteCategoryBit(id, 2, 1, 3);
  zyr::SetSpriteCategoryBits(id, 2, 3);
  zyr::SetSpriteCollideBit(id, 2, 1, 3);
  zyr::SetSpriteCollideBits(id, 2, 3);
  zyr::SetSpriteGroup(id, 2, 3);
  // The names stand in the order of the calls above. The whole text is compared, so a call added
  // or moved there needs the same change here.
  std::string expected;
  for (const char* setting : {"density", "friction", "restitution", "sensor", "category bit", "category bits",
                              "collide bit", "collide bits", "group"})
    expected += std::string("Failed to set shape ") + setting + ", shape 3 does not exist\n";
  EXPECT_EQ(TakeReports(), expected);
  EXPECT_FLOAT_EQ(Fixtures(id)[1]->GetFriction(), 0.7f);
}

TEST_F(SpriteBodies, ADensityThatIsNegativeOrNotANumberIsRefused) {
  const uint32_t id = TwoShapes();
  const float mass = zyr::GetSpritePhysicsMass(id);
  // Not a number needs its own check: density < 0 is false for it, so a test of the sign alone
  // would let it through into the mass.
  for (float density : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    zyr::SetSpritePhysicsDensity(id, density, 0);
    EXPECT_EQ(TakeReports(), "Failed to set shape density, density must be a finite number of 0 or more\n");
    EXPECT_EQ(zyr::GetSpritePhysicsMass(id), mass);
    for (const b2Fixture* fixture : Fixtures(id)) EXPECT_FLOAT_EQ(fixture->GetDensity(), 1.0f);
  }
  // Box2D's SetDensity leaves the body's mass alone until ResetMassData runs, so reading the new
  // mass straight away shows that the setter does both. The mass goes from about 5.13 to 9.13.
  zyr::SetSpritePhysicsDensity(id, 2, 1);  // the box alone: 4 x 2, the circle's 1 x pi 0.6^2 kept
  EXPECT_NEAR(zyr::GetSpritePhysicsMass(id), 8 + b2_pi * 0.36f, 1e-4f);
}

TEST_F(SpriteBodies, AMassOrCentreOfMassThatIsNotFiniteIsRefused) {
  const uint32_t id = Body(50, 50);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const std::string mass = "Failed to set physics mass, mass must be a finite number\n";
  const std::string centre = "Failed to set physics centre of mass, its position must be finite numbers\n";
  struct Case {
    const char* what;
    std::function<void()> set;
    // Refers to one of the two strings above, which therefore have to outlive the table.
    const std::string& report;
  } cases[] = {
      {"mass not a number", [&] { zyr::SetSpritePhysicsMass(id, nan); }, mass},
      {"infinite mass", [&] { zyr::SetSpritePhysicsMass(id, inf); }, mass},
      {"centre not a number", [&] { zyr::SetSpritePhysicsCOM(id, nan, 0); }, centre},
      {"infinite centre", [&] { zyr::SetSpritePhysicsCOM(id, 0, -inf); }, centre},
  };
  const float before = zyr::GetSpritePhysicsMass(id);
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(TakeReports(), c.report) << c.what;
    EXPECT_EQ(zyr::GetSpritePhysicsMass(id), before) << c.what;
    EXPECT_EQ(BodyOf(id)->GetLocalCenter(), b2Vec2(0, 0)) << c.what;
  }
  // A bad mass or centre that had slipped through would spread into the position as the steps
  // integrate it.
  Steps(5);
  EXPECT_TRUE(BodyOf(id)->GetPosition().IsValid());
}

TEST_F(SpriteBodies, FiltersChangeTheSpritesWordAndTheMatchingFixtures) {
  const uint32_t id = TwoShapes();
  // A Box2D group index is a signed 16-bit number of at most 32767. A plain cast would wrap 40000
  // to 40000 - 65536 = -25536, a negative group, whose members do not collide with each other. The
  // fixtures get 0 instead, while the sprite keeps the number given.
  zyr::SetSpriteGroup(id, 40000);
  EXPECT_EQ(zyr::GetSpriteGroup(id), 40000);
  for (const b2Fixture* fixture : Fixtures(id)) EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
  zyr::SetSpriteGroup(id, -3, 2);
  EXPECT_EQ(zyr::GetSpriteGroup(id), 40000);  // only index below 1 changes the word
  EXPECT_EQ(Fixtures(id)[1]->GetFilterData().groupIndex, -3);

  // Bits are numbered from 1 to 16, so 0 and 17 lie just outside the range and change neither the
  // sprite's words nor the fixtures.
  for (uint32_t bit : {0u, 17u}) {
    zyr::SetSpriteCategoryBit(id, bit, 1);
    zyr::SetSpriteCollideBit(id, bit, 0);
  }
  EXPECT_EQ(zyr::GetSpritePtr(id)->GetCategoryBits(), 1u);
  EXPECT_EQ(zyr::GetSpritePtr(id)->GetCollideBits(), 0xFFFFu);
  for (const b2Fixture* fixture : Fixtures(id)) {
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 1);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
  }
  // Bit n stands for 1 << (n - 1): bit 3 adds 4 to the circle's 1 and makes 5, and clearing bit 16
  // takes 0x8000 from 0xFFFF.
  zyr::SetSpriteCategoryBit(id, 3, 1, 2);
  zyr::SetSpriteCollideBit(id, 16, 0);
  EXPECT_EQ(Fixtures(id)[0]->GetFilterData().categoryBits, 1);
  EXPECT_EQ(Fixtures(id)[1]->GetFilterData().categoryBits, 5);
  for (const b2Fixture* fixture : Fixtures(id)) EXPECT_EQ(fixture->GetFilterData().maskBits, 0x7FFF);
  EXPECT_EQ(zyr::GetSpritePtr(id)->GetCollideBits(), 0x7FFFu);
}

TEST_F(SpriteBodies, FrictionIsMixedIntoContactsByRootAndRestitutionByMaximum) {
  const uint32_t id = Body(50, 94.9f);
  Steps(30);
  // Box2D mixes friction and restitution into a contact when it is made, and a fixture's own
  // setters leave existing contacts as they are. The engine's setters must refresh this one, as no
  // step runs before it is read again.
  const b2Contact* contact = BodyOf(id)->GetContactList()->contact;
  ASSERT_TRUE(contact->IsTouching());
  zyr::SetSpritePhysicsFriction(id, 0.5f, 1);
  // The root of 0.5 * 0.2 = 0.1.
  EXPECT_NEAR(contact->GetFriction(), 0.3162f, 1e-4f);  // against the wall's 0.2
  zyr::SetSpritePhysicsRestitution(id, 0.05f);
  EXPECT_FLOAT_EQ(contact->GetRestitution(), 0.05f);  // the wall's is 0
}

TEST_F(SpriteBodies, BodySettersConvertUnitsAndActOnTheRightBodies) {
  zyr::SetPhysicsScale(0.5f);
  zyr::SetPhysicsGravity(0, 0);
  // Made after the scale is set: at 0.5 the sides are 5 world units, which gives the mass of 25
  // used below.
  const uint32_t id = Body(50, 50);
  zyr::SetSpritePhysicsVelocity(id, 4, -2);
  EXPECT_EQ(BodyOf(id)->GetLinearVelocity(), b2Vec2(2, -1));
  // Applied at the centre, so it adds no spin. 12.5 / 25 is 0.5 world units a second, or 1 virtual
  // unit on top of the 4 set above.
  zyr::SetSpritePhysicsImpulse(id, 50, 50, 25, 0);  // 12.5 over the mass of 25
  EXPECT_NEAR(zyr::GetSpritePhysicsVelocityX(id), 5, 1e-4f);
  zyr::SetSpritePhysicsAngularVelocity(id, 1.5f);
  EXPECT_FLOAT_EQ(zyr::GetSpritePhysicsAngularVelocity(id), 1.5f);
  zyr::SetSpritePhysicsMass(id, 50);
  EXPECT_FLOAT_EQ(zyr::GetSpritePhysicsMass(id), 50);
  zyr::SetSpritePhysicsCOM(id, 2, 4);
  EXPECT_EQ(BodyOf(id)->GetLocalCenter(), b2Vec2(1, 2));
  EXPECT_NEAR(zyr::GetSpritePhysicsCOMY(id), 4, 1e-5f);
  zyr::SetSpritePhysicsCanRotate(id, 0);
  EXPECT_TRUE(BodyOf(id)->IsFixedRotation());
  // Fixing the rotation also stops the spin of 1.5 given earlier.
  EXPECT_EQ(zyr::GetSpritePhysicsAngularVelocity(id), 0.0f);

  const uint32_t still = Body(20, 20, 1);
  const uint32_t moving = Body(80, 20, 3);
  // Put to sleep first, so that finding it awake after the loop shows that the force or torque
  // woke it.
  BodyOf(id)->SetAwake(false);
  for (uint32_t target : {id, still, moving}) {
    zyr::SetSpritePhysicsForce(target, 50, 50, 10, 0);
    zyr::SetSpritePhysicsTorque(target, 1);
  }
  EXPECT_TRUE(BodyOf(id)->IsAwake());
  zyr::StepPhysics(0.1f);
  // Box2D lets forces act on dynamic bodies alone, so the static and the kinematic one stay at
  // rest, and the calls on them add no report.
  EXPECT_EQ(BodyOf(still)->GetLinearVelocity(), b2Vec2_zero);
  EXPECT_EQ(BodyOf(moving)->GetLinearVelocity(), b2Vec2_zero);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(SpriteBodies, TheBodyFollowsTheSpriteAndTheSpriteItsBody) {
  const uint32_t id = Body(50, 50);
  zyr::SetSpritePhysicsVelocity(id, 3, 3);
  zyr::SetSpritePositionByOffset(id, 20, 30);
  EXPECT_EQ(Virtual(BodyOf(id)->GetPosition()), b2Vec2(20, 30));
  // Placing the sprite also drops the velocity of 3, 3, so the body does not drift on from its new
  // place.
  EXPECT_EQ(BodyOf(id)->GetLinearVelocity(), b2Vec2_zero);
  zyr::SetSpriteAngle(id, 90);
  EXPECT_NEAR(BodyOf(id)->GetAngle(), b2_pi / 2, 1e-5f);
  // The other direction: the body is moved directly, and Update(0) is enough to carry its position
  // and angle over to the sprite.
  BodyOf(id)->SetTransform(zyr::ToPhysics(60, 70), 0.25f);
  zyr::Update(0);
  EXPECT_NEAR(zyr::GetSpriteXByOffset(id), 60, 1e-3f);
  EXPECT_NEAR(zyr::GetSpriteAngleRad(id), 0.25f, 1e-6f);
}

TEST_F(SpriteBodies, ANewShapeReplacesItsFixtureWithTheSameSettings) {
  const uint32_t id = TwoShapes();
  zyr::SetSpritePhysicsFriction(id, 0.8f, 1);
  zyr::SetSpriteShape(id, 1, 1);  // the main shape becomes a circle
  std::vector<b2Fixture*> fixtures = Fixtures(id);
  ASSERT_EQ(fixtures.size(), 2u);
  // The circle's fixture is a new one and its place in the list may have changed, so it is found
  // by the shape it uses, not by its index.
  const b2Fixture* replaced = fixtures[0]->GetShape() == zyr::GetSpritePtr(id)->GetMainShape() ? fixtures[0] : fixtures[1];
  EXPECT_EQ(replaced->GetShape()->GetType(), b2Shape::e_circle);
  EXPECT_FLOAT_EQ(replaced->GetFriction(), 0.8f);
  zyr::AddSpriteShapeBox(id, -1, -1, 1, 1, 0);
  EXPECT_EQ(Fixtures(id).size(), 3u);
  zyr::SetSpriteShape(id, 2);  // every shape: the additional ones go
  EXPECT_EQ(Fixtures(id).size(), 1u);
  EXPECT_EQ(Fixtures(id)[0]->GetShape(), zyr::GetSpritePtr(id)->GetMainShape());
}

TEST_F(SpriteBodies, AShapeScaledInPlaceGetsNewBoundsAtTheNextStepThoughTheBodyStandsStill) {
  const uint32_t id = Body(50, 50, 3);  // kinematic, at rest
  Steps(3);
  const b2Fixture* fixture = BodyOf(id)->GetFixtureList();
  // Half the box plus one skin, 1 + 0.01 = 1.01. Scaling doubles the box but not the skin, giving
  // 2.01, which is 2 * 1.01 - 0.01.
  const float before = fixture->GetAABB(0).GetExtents().x;
  zyr::SetSpriteScaleByOffset(id, 2, 2);
  // The fixture uses the sprite's own shape, so scaling changes the vertices under it while its
  // stored bounds still have the old size. If the step did not renew them, the broad phase could
  // miss bodies near the larger box.
  Steps(1);
  b2AABB shape;
  fixture->GetShape()->ComputeAABB(&shape, BodyOf(id)->GetTransform(), 0);
  EXPECT_NEAR(shape.GetExtents().x, 2 * before - b2_polygonRadius, 1e-5f);  // twice the box, one skin
  EXPECT_TRUE(fixture->GetAABB(0).Contains(shape));
}

}  // namespace
