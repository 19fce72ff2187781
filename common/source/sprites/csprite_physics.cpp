// cSprite: the physics body made from the sprite's shapes, the per-shape settings and filters of
// its fixtures, the body's settings and read-outs, and its contacts.
#include <algorithm>
#include <cmath>

#include "box2d/box2d.h"
#include "core/apperrors.h"
#include "physics2d/bodysprite.h"
#include "physics2d/finitevalues.h"
#include "physics2d/joints2d.h"
#include "physics2d/physicsqueries.h"
#include "physics2d/physicsworld2d.h"
#include "sprites/csprite.h"
#include "sprites/csprite_shapeutil.h"
#include "zyr.h"

namespace zyr {
namespace {

// Gives a sprite a Box2D body and keeps the two in step. SetPhysicsOn checks the pose, creates the
// body and hangs a fixture on each shape; later settings are checked against the world's limits
// where they carry numbers that could break it. Position and angle go to the body through
// BodyFollowPosition and BodyFollowAngle and come back through UpdateFromBody. The contact
// iterator points into Box2D's own lists, so steps that destroy the body's contacts reset it
// first.
bool IsTouching(const b2ContactEdge* edge) { return edge->contact->IsTouching(); }

// Box2D also lists contacts whose bounding boxes merely overlap, so those are stepped over; null
// means that none is left.
const b2ContactEdge* FirstTouching(b2ContactEdge* edge) {
  while (edge && !IsTouching(edge)) edge = edge->next;
  return edge;
}

// The first point of the contact's world manifold.
b2Vec2 FirstWorldPoint(const b2Contact* contact) {
  const b2Fixture* a = contact->GetFixtureA();
  const b2Fixture* b = contact->GetFixtureB();
  b2WorldManifold manifold;
  // The radii are needed because the world point is worked out from the two surfaces. It has a
  // meaning for a touching contact, which is what the callers pass.
  manifold.Initialize(contact->GetManifold(), a->GetBody()->GetTransform(), a->GetShape()->m_radius,
                      b->GetBody()->GetTransform(), b->GetShape()->m_radius);
  return manifold.points[0];
}

// A push at a point: the point is a length, the push acts on the body's mass.
WorldFit FitPush(float x, float y, float px, float py) {
  // The two limits are checked apart and the greater of the two fits decides.
  return std::max(FitVirtual({{x, y}}, kWorldLengthLimit), FitVirtual({{px, py}}, kWorldMassLimit));
}

// Box2D keeps the group in 16 bits: 65537 would be cut to 1 and join a group nobody asked for.
bool ValidGroup(int group) { return group >= -32767 && group <= 32767; }

// Gives the body's contacts that involve the shape (every contact for none) their mixed value.
template <class Mix>
void MixContacts(b2Body* body, const b2Shape* shape, Mix mix) {
  for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
    b2Contact* contact = edge->contact;
    const b2Fixture* a = contact->GetFixtureA();
    const b2Fixture* b = contact->GetFixtureB();
    if (!shape || a->GetShape() == shape || b->GetShape() == shape) mix(contact, a, b);
  }
}

}  // namespace

// Without a body a value is accepted unchecked, because it reaches the world later through
// SetPhysicsOn, which checks pose and size itself.
bool cSprite::BodyTakes(const char* action, WorldFit fit) const { return !m_phyBody || WorldValues(fit, action, m_iID); }

bool cSprite::BodyTakesPosition(double x, double y) const {
  return !m_phyBody || BodyTakes("set position for sprite ", FitVirtual({{x, y}}, kWorldLengthLimit));
}

// Shapes that grow by a factor reach that much further and weigh at most its square more.
bool cSprite::BodyTakesGeometry(const char* action, const VirtualPoint& size, const VirtualPoint& offset,
                                const VirtualPoint& position, double growth) const {
  if (!m_phyBody) return true;
  // With growth 2, a radius of 3 is checked as 6 and a mass of 5 as 20. When the shapes shrink the
  // mass cannot pass its limit, so 0 stands in for it.
  const WorldFit fit = std::max({FitVirtual({size, offset, position}, kWorldLengthLimit),
                                 FitWorld({m_fPhysicsRadius * growth}, kWorldLengthLimit),
                                 FitWorld({growth > 1 ? FixtureMass() * growth * growth : 0}, kWorldMassLimit)});
  return BodyTakes(action, fit);
}

// Summed from the fixtures rather than read from the body, whose mass may have been set by hand
// and is 0 for a static one. Without a body the sum is 0.
double cSprite::FixtureMass() const {
  double mass = 0;
  b2MassData data;
  for (const b2Fixture* fixture = m_phyBody ? m_phyBody->GetFixtureList() : nullptr; fixture; fixture = fixture->GetNext()) {
    fixture->GetMassData(&data);
    mass += data.mass;
  }
  return mass;
}

float cSprite::GreatestDensity() const {
  float density = 0;
  for (const b2Fixture* fixture = m_phyBody ? m_phyBody->GetFixtureList() : nullptr; fixture; fixture = fixture->GetNext())
    density = std::max(density, fixture->GetDensity());
  return density;
}

// The pose and the shapes enter the world here, whatever set them while the sprite had no body.
void cSprite::SetPhysicsOn(int mode) {
  if (!g_pPhysicsWorld) return;
  // A body that exists is merely switched on again with its settings, and mode is not looked at.
  if (m_phyBody) {
    m_phyBody->SetEnabled(true);
    return;
  }
  // The shape type already chosen is kept when it is 1 to 3; otherwise type 1 is used.
  if (!m_phyShape) SetShape(m_iShapeType >= 1 && m_iShapeType <= 3 ? m_iShapeType : 1, -1);
  if (mode < 0 || mode > 2) {
    Error("Unrecognised physics mode for sprite in SetPhysicsOn()");
    return;
  }
  // Checked as a whole here, since the setters let values through while there was no body.
  const WorldFit fit = std::max(FitVirtual({{m_fX, m_fY}, {m_fWidth, m_fHeight}, {m_fOffsetX, m_fOffsetY}}, kWorldLengthLimit),
                                FitWorld({m_fAngle, m_fPhysicsRadius}, kWorldLengthLimit));
  if (!WorldValues(fit, "set physics on for sprite ", m_iID)) return;
  // Indexed by mode: 0 static, 1 dynamic, 2 kinematic. The range check above must come first.
  static constexpr b2BodyType kTypes[] = {b2_staticBody, b2_dynamicBody, b2_kinematicBody};
  b2BodyDef body;
  body.type = kTypes[mode];
  body.position = ToPhysics(m_fX, m_fY);
  body.angle = m_fAngle;
  // The way back from a body to its sprite, so the sprite has to outlive the body.
  body.userData.pointer = reinterpret_cast<uintptr_t>(this);
  m_phyBody = g_pPhysicsWorld->CreateBody(&body);
  MayUpdate();
  if (m_phyShape) {
    b2FixtureDef fixture;
    // The fixtures use the sprite's own shape objects, not copies. ChangeShapeFixtures and
    // ReplaceShapeFixtures rely on it, as they find fixtures by comparing shape pointers.
    fixture.copyShape = false;
    fixture.friction = 0.3f;
    fixture.restitution = 0.1f;
    fixture.density = 1.0f;
    fixture.filter.categoryBits = m_iCategoryBits;
    fixture.filter.maskBits = m_iCollideBits;
    fixture.filter.groupIndex = int16(m_iGroup);
    for (int i = 0; i <= m_iNumAdditionalShapes; ++i) {
      // Slot 0 is the main shape and the added ones follow; an empty slot gets no fixture.
      fixture.shape = *ShapeSlot(i);
      if (fixture.shape) m_phyBody->CreateFixture(&fixture);
    }
  }
  // The body turns about the sprite's position until its mass data is recalculated.
  b2MassData mass;
  mass.mass = m_phyBody->GetMass();
  mass.center.SetZero();
  // Box2D gives and takes the inertia about the body's origin, so the value stays right though the
  // centre moves to the origin.
  mass.I = m_phyBody->GetInertia();
  m_phyBody->SetMassData(&mass);
}

void cSprite::SetPhysicsOff() {
  if (!m_phyBody) return;
  // Switching a body off destroys its contacts, so the iterator has to let go first. The body and
  // its fixtures stay, ready for SetPhysicsOn.
  ResetContactIterators();
  m_phyBody->SetEnabled(false);
}

void cSprite::SetPhysicsDelete() {
  if (!m_phyBody) return;
  ResetContactIterators();
  // Box2D wants a gear joint gone before the joints it refers to, and DestroyBody takes the body's
  // joints with it, so the gears go first.
  DestroyGearJointsOnBody(m_phyBody);
  g_pPhysicsWorld->DestroyBody(m_phyBody);
  m_phyBody = nullptr;
}

void cSprite::ReleasePhysics() {
  ForgetSpriteInQueries(this);
  SetPhysicsDelete();
}

// Clears pointers and calls nothing on the body, so it can be used when the body no longer exists.
void cSprite::ForgetBody() {
  m_phyBody = nullptr;
  m_pContactEdge = nullptr;
  m_pCollisionContact = nullptr;
}

void cSprite::ResetContactIterators() {
  ReleaseBodyContacts(m_phyBody);
  m_pContactEdge = nullptr;
}

// Moves the iterator off edges shared with the given body, to the next edge with another body or
// to null at the end.
void cSprite::StepContactEdgePast(const b2Body* body) {
  while (m_pContactEdge && m_pContactEdge->other == body) m_pContactEdge = m_pContactEdge->next;
}

// The body is moved with its contacts dropped, so that none of them holds the old place.
void cSprite::BodyFollowPosition() {
  if (!m_phyBody) return;
  ResetContactIterators();
  // The state is remembered because the body is switched off for the move: one that was off stays
  // off and is not woken.
  const bool enabled = m_phyBody->IsEnabled();
  m_phyBody->SetEnabled(false);
  m_phyBody->SetTransform(ToPhysics(m_fX, m_fY), m_phyBody->GetAngle());
  // Stops the travel from before the move. The spin is left alone here, as BodyFollowAngle stops
  // the spin and leaves the travel.
  m_phyBody->SetLinearVelocity(b2Vec2_zero);
  if (!enabled) return;
  m_phyBody->SetEnabled(true);
  // A sleeping body would otherwise hang at its new place without falling.
  m_phyBody->SetAwake(true);
}

void cSprite::BodyFollowAngle() {
  if (!m_phyBody) return;
  ResetContactIterators();
  const bool enabled = m_phyBody->IsEnabled();
  m_phyBody->SetEnabled(false);
  m_phyBody->SetTransform(m_phyBody->GetPosition(), m_fAngle);
  m_phyBody->SetAngularVelocity(0);
  if (!enabled) return;
  m_phyBody->SetEnabled(true);
  m_phyBody->SetAwake(true);
}

// The body must exist. The fields are written directly, so nothing is sent back to the body.
void cSprite::UpdateFromBody() {
  const b2Vec2 position = m_phyBody->GetPosition();
  m_fX = ToVirtualX(position.x);
  m_fY = ToVirtualY(position.y);
  m_fAngle = m_phyBody->GetAngle();
}

// A fixture of a replaced shape is made again on the new shape with its settings; an added shape
// takes the settings of the body's first fixture.
void cSprite::ReplaceShapeFixtures(b2Shape* oldShape, b2Shape* newShape) {
  b2FixtureDef def;
  def.copyShape = false;
  def.shape = newShape;
  if (!oldShape) {
    if (!newShape) return;
    // Box2D puts new fixtures at the head of its list, so this is the one created last.
    if (b2Fixture* first = m_phyBody->GetFixtureList()) {
      def.density = first->GetDensity();
      def.friction = first->GetFriction();
      def.restitution = first->GetRestitution();
      def.isSensor = first->IsSensor();
      def.filter = first->GetFilterData();
      def.userData = first->GetUserData();
    } else {
      def.density = 1.0f;
      def.friction = 0.3f;
      def.restitution = 0.1f;
      def.filter.categoryBits = m_iCategoryBits;
      def.filter.maskBits = m_iCollideBits;
      def.filter.groupIndex = int16(m_iGroup);
    }
    m_phyBody->CreateFixture(&def);
    return;
  }
  // Destroying a fixture destroys its contacts.
  ResetContactIterators();
  for (b2Fixture* fixture = m_phyBody->GetFixtureList(); fixture;) {
    // Fetched before the fixture can be destroyed. The replacement goes to the head of the list,
    // so the loop does not meet it again.
    b2Fixture* next = fixture->GetNext();
    if (fixture->GetShape() == oldShape) {
      def.density = fixture->GetDensity();
      def.friction = fixture->GetFriction();
      def.restitution = fixture->GetRestitution();
      def.isSensor = fixture->IsSensor();
      def.filter = fixture->GetFilterData();
      def.userData = fixture->GetUserData();
      // The settings are copied before this, as the fixture is gone afterwards. A null new shape
      // means plain removal.
      m_phyBody->DestroyFixture(fixture);
      if (newShape) m_phyBody->CreateFixture(&def);
    }
    fixture = next;
  }
}

// Calls change on each fixture of the shape the index names (every fixture for a negative index).
// False without a body, or for an index beyond the shapes, which is reported with the message.
template <class Change>
bool cSprite::ChangeShapeFixtures(int index, const char* message, Change change) {
  if (!m_phyBody) return false;
  if (index > m_iNumAdditionalShapes) {
    // Indices start at 0 with the main shape, while the message counts from 1.
    ReportMessage("Error", __FILE__, __LINE__, message, index + 1);
    return false;
  }
  const b2Shape* shape = index < 0 ? nullptr : *ShapeSlot(index);
  for (b2Fixture* fixture = m_phyBody->GetFixtureList(); fixture; fixture = fixture->GetNext())
    if (index < 0 || fixture->GetShape() == shape) change(fixture);
  return true;
}

// The mass the fixtures would have with the new density passes the door first.
void cSprite::SetPhysicsDensity(float density, int index) {
  if (!std::isfinite(density) || density < 0) {
    Error("Failed to set shape density, density must be a finite number of 0 or more");
    return;
  }
  constexpr const char* kMissing = "Failed to set shape density, shape %d does not exist";
  double mass = FixtureMass();
  const auto weigh = [&mass, density](b2Fixture* fixture) {
    b2MassData data;
    // Density 1 makes the mass equal to the area. For an area of 2, going from density 1 to 3 adds
    // 4. This pass changes no fixture, so a refused density leaves the body as it was.
    fixture->GetShape()->ComputeMass(&data, 1);
    mass += (double(density) - fixture->GetDensity()) * data.mass;
  };
  if (!ChangeShapeFixtures(index, kMissing, weigh)) return;
  if (!BodyTakes("set physics density for sprite ", FitWorld({mass}, kWorldMassLimit))) return;
  ChangeShapeFixtures(index, kMissing, [density](b2Fixture* fixture) { fixture->SetDensity(density); });
  // Box2D does not update the body's mass when a density changes. This also replaces a mass or
  // centre set by hand, including the centre SetPhysicsOn put at the origin.
  m_phyBody->ResetMassData();
}

void cSprite::SetPhysicsFriction(float friction, int index) {
  // An infinite limit leaves the size free and asks for a finite number.
  if (!BodyTakes("set physics friction for sprite ", FitWorld({friction}, INFINITY))) return;
  if (!ChangeShapeFixtures(index, "Failed to set shape friction, shape %d does not exist",
                           [friction](b2Fixture* fixture) { fixture->SetFriction(friction); }))
    return;
  // A contact keeps the friction mixed when it began, so present contacts are mixed again. Box2D
  // takes the root of the product: 0.4 and 0.9 give 0.6.
  MixContacts(m_phyBody, index < 0 ? nullptr : *ShapeSlot(index), [](b2Contact* contact, const b2Fixture* a, const b2Fixture* b) {
    contact->SetFriction(b2MixFriction(a->GetFriction(), b->GetFriction()));
  });
}

void cSprite::SetPhysicsRestitution(float restitution, int index) {
  if (!BodyTakes("set physics restitution for sprite ", FitWorld({restitution}, INFINITY))) return;
  if (!ChangeShapeFixtures(index, "Failed to set shape restitution, shape %d does not exist",
                           [restitution](b2Fixture* fixture) { fixture->SetRestitution(restitution); }))
    return;
  MixContacts(m_phyBody, index < 0 ? nullptr : *ShapeSlot(index), [](b2Contact* contact, const b2Fixture* a, const b2Fixture* b) {
    // Box2D takes the larger of the two: 0.2 against 0.5 gives 0.5, so lowering one side may
    // change nothing.
    contact->SetRestitution(b2MixRestitution(a->GetRestitution(), b->GetRestitution()));
  });
}

void cSprite::SetPhysicsIsSensor(bool sensor, int index) {
  // A sensor pushes nothing apart, yet its contacts can touch and are still visited by
  // GetFirstContact and GetNextContact.
  ChangeShapeFixtures(index, "Failed to set shape sensor, shape %d does not exist",
                      [sensor](b2Fixture* fixture) { fixture->SetSensor(sensor); });
}

// The filter words: the sprite's for index below 1, then the matching fixtures'.
void cSprite::SetGroup(int group, int index) {
  // An index of 0 or below also changes the sprite's own word, which a body made later starts
  // from; a higher index changes that shape's fixtures alone.
  if (index < 1) m_iGroup = group;
  // A group that does not fit becomes 0, which leaves the decision to the category and collide
  // bits.
  const int16 fixtureGroup = ValidGroup(group) ? int16(group) : 0;
  ChangeShapeFixtures(index, "Failed to set shape group, shape %d does not exist", [fixtureGroup](b2Fixture* fixture) {
    b2Filter filter = fixture->GetFilterData();
    filter.groupIndex = fixtureGroup;
    // The filter is handed back as a whole because SetFilterData also makes Box2D filter the
    // present contacts again.
    fixture->SetFilterData(filter);
  });
}

void cSprite::SetCategoryBit(uint32_t bit, int value, int index) {
  if (bit < 1 || bit > 16) return;
  // Bits count from 1, so bit 3 gives mask 4. Numbers outside 1 to 16 are ignored without a
  // report.
  const uint16_t mask = uint16_t(1u << (bit - 1));
  if (index < 1) m_iCategoryBits = value ? m_iCategoryBits | mask : m_iCategoryBits & ~mask;
  ChangeShapeFixtures(index, "Failed to set shape category bit, shape %d does not exist", [mask, value](b2Fixture* fixture) {
    b2Filter filter = fixture->GetFilterData();
    filter.categoryBits = value ? filter.categoryBits | mask : filter.categoryBits & ~mask;
    fixture->SetFilterData(filter);
  });
}

void cSprite::SetCategoryBits(uint32_t bits, int index) {
  // The low 16 bits are kept: 0x10001 becomes 1.
  if (index < 1) m_iCategoryBits = uint16_t(bits);
  ChangeShapeFixtures(index, "Failed to set shape category bits, shape %d does not exist", [bits](b2Fixture* fixture) {
    b2Filter filter = fixture->GetFilterData();
    filter.categoryBits = uint16(bits);
    fixture->SetFilterData(filter);
  });
}

void cSprite::SetCollideBit(uint32_t bit, int value, int index) {
  if (bit < 1 || bit > 16) return;
  const uint16_t mask = uint16_t(1u << (bit - 1));
  if (index < 1) m_iCollideBits = value ? m_iCollideBits | mask : m_iCollideBits & ~mask;
  ChangeShapeFixtures(index, "Failed to set shape collide bit, shape %d does not exist", [mask, value](b2Fixture* fixture) {
    b2Filter filter = fixture->GetFilterData();
    // The sprite's collide bits are what Box2D calls the mask: the categories this fixture
    // accepts.
    filter.maskBits = value ? filter.maskBits | mask : filter.maskBits & ~mask;
    fixture->SetFilterData(filter);
  });
}

void cSprite::SetCollideBits(uint32_t bits, int index) {
  if (index < 1) m_iCollideBits = uint16_t(bits);
  ChangeShapeFixtures(index, "Failed to set shape collide bits, shape %d does not exist", [bits](b2Fixture* fixture) {
    b2Filter filter = fixture->GetFilterData();
    filter.maskBits = uint16(bits);
    fixture->SetFilterData(filter);
  });
}

// Body settings: nothing without a body; Box2D applies velocities to moving bodies only and
// impulses, forces and torques to dynamic ones. Each value passes the body's door.
void cSprite::SetPhysicsIsBullet(bool bullet) {
  if (m_phyBody) m_phyBody->SetBullet(bullet);
}

void cSprite::SetPhysicsCanRotate(bool rotate) {
  // Box2D asks the opposite question, so the value is turned round.
  if (m_phyBody) m_phyBody->SetFixedRotation(!rotate);
}

void cSprite::SetPhysicsDamping(float damping) {
  if (m_phyBody && BodyTakes("set physics damping for sprite ", FitWorld({damping}, INFINITY)))
    m_phyBody->SetLinearDamping(damping);
}

void cSprite::SetPhysicsAngularDamping(float damping) {
  if (m_phyBody && BodyTakes("set physics angular damping for sprite ", FitWorld({damping}, INFINITY)))
    m_phyBody->SetAngularDamping(damping);
}

void cSprite::SetPhysicsVelocity(float vx, float vy) {
  // Speeds are converted like lengths, y with the aspect, and so share the length limit.
  if (m_phyBody && BodyTakes("set physics velocity for sprite ", FitVirtual({{vx, vy}}, kWorldLengthLimit)))
    m_phyBody->SetLinearVelocity(ToPhysics(vx, vy));
}

void cSprite::SetPhysicsAngularVelocity(float w) {
  if (m_phyBody && BodyTakes("set physics angular velocity for sprite ", FitWorld({w}, kWorldLengthLimit)))
    m_phyBody->SetAngularVelocity(w);
}

void cSprite::SetPhysicsLinearImpulse(float x, float y, float ix, float iy) {
  // An impulse changes the velocity at once, and the last argument wakes a sleeping body.
  if (m_phyBody && BodyTakes("set physics impulse for sprite ", FitPush(x, y, ix, iy)))
    m_phyBody->ApplyLinearImpulse(ToPhysics(ix, iy), ToPhysics(x, y), true);
}

void cSprite::SetPhysicsAngularImpulse(float impulse) {
  if (m_phyBody && BodyTakes("set physics angular impulse for sprite ", FitWorld({impulse}, kWorldMassLimit)))
    m_phyBody->ApplyAngularImpulse(impulse, true);
}

void cSprite::SetPhysicsForce(float x, float y, float fx, float fy) {
  // A force acts over the next world step, so a steady push has to be applied again for each step.
  if (m_phyBody && BodyTakes("set physics force for sprite ", FitPush(x, y, fx, fy)))
    m_phyBody->ApplyForce(ToPhysics(fx, fy), ToPhysics(x, y), true);
}

void cSprite::SetPhysicsTorque(float torque) {
  if (m_phyBody && BodyTakes("set physics torque for sprite ", FitWorld({torque}, kWorldMassLimit)))
    m_phyBody->ApplyTorque(torque, true);
}

// Mass data keeps the inertia about the body's origin.
void cSprite::SetPhysicsMass(float mass) {
  constexpr const char* kNotFinite = "Failed to set physics mass, mass must be a finite number";
  if (!m_phyBody || !WorldValues(FitWorld({mass}, kWorldMassLimit), "set physics mass", kNotFinite)) return;
  b2MassData data;
  // Box2D takes a mass of 0 or less as 1.
  data.mass = mass;
  data.center = m_phyBody->GetLocalCenter();
  data.I = m_phyBody->GetInertia();
  m_phyBody->SetMassData(&data);
}

void cSprite::SetPhysicsCOM(float x, float y) {
  if (!m_phyBody) return;
  if (!WorldValues(FitVirtual({{x, y}}, kWorldLengthLimit), "set physics centre of mass",
                   "Failed to set physics centre of mass, its position must be finite numbers"))
    return;
  b2MassData data;
  data.mass = m_phyBody->GetMass();
  // The centre is measured from the body's origin, which is the sprite's offset point, and not in
  // world coordinates.
  data.center = ToPhysics(x, y);
  data.I = m_phyBody->GetInertia();
  m_phyBody->SetMassData(&data);
}

void cSprite::CalculatePhysicsCOM() {
  // Works mass, centre and inertia out from the fixtures again, undoing SetPhysicsMass and
  // SetPhysicsCOM.
  if (m_phyBody) m_phyBody->ResetMassData();
}

float cSprite::GetPhysicsMass() const { return m_phyBody ? m_phyBody->GetMass() : 0; }
float cSprite::GetPhysicsAngularVelocity() const { return m_phyBody ? m_phyBody->GetAngularVelocity() : 0; }
float cSprite::GetPhysicsVelocityX() const { return m_phyBody ? ToVirtualX(m_phyBody->GetLinearVelocity().x) : 0; }
float cSprite::GetPhysicsVelocityY() const { return m_phyBody ? ToVirtualY(m_phyBody->GetLinearVelocity().y) : 0; }
// Relative to the body's origin, matching what SetPhysicsCOM takes.
float cSprite::GetPhysicsCOMX() const { return m_phyBody ? ToVirtualX(m_phyBody->GetLocalCenter().x) : 0; }
float cSprite::GetPhysicsCOMY() const { return m_phyBody ? ToVirtualY(m_phyBody->GetLocalCenter().y) : 0; }

// Contacts: the iteration visits touching contacts only.
bool cSprite::GetFirstContact() {
  m_pContactEdge = m_phyBody ? const_cast<b2ContactEdge*>(FirstTouching(m_phyBody->GetContactList())) : nullptr;
  return m_pContactEdge != nullptr;
}

bool cSprite::GetNextContact() {
  // Once the iterator has run out or been reset this stays false until GetFirstContact starts
  // again.
  if (!m_phyBody || !m_pContactEdge) return false;
  m_pContactEdge = const_cast<b2ContactEdge*>(FirstTouching(m_pContactEdge->next));
  return m_pContactEdge != nullptr;
}

cSprite* cSprite::GetContactSprite() const {
  if (!m_pContactEdge) return nullptr;
  const b2Contact* contact = m_pContactEdge->contact;
  cSprite* a = SpriteOf(contact->GetFixtureA()->GetBody());
  // The sprite may be on either side of the contact, so the side that is not this sprite is
  // returned.
  return a == this ? SpriteOf(contact->GetFixtureB()->GetBody()) : a;
}

float cSprite::GetContactWorldX() const { return m_pContactEdge ? ToVirtualX(FirstWorldPoint(m_pContactEdge->contact).x) : 0; }
float cSprite::GetContactWorldY() const { return m_pContactEdge ? ToVirtualY(FirstWorldPoint(m_pContactEdge->contact).y) : 0; }

bool cSprite::GetPhysicsCollision(cSprite* other) {
  // Cleared first, so that after a false result the collision read-outs give 0 and not the point
  // of an earlier hit.
  m_pCollisionContact = nullptr;
  if (!other || !m_phyBody || !other->m_phyBody) return false;
  for (b2ContactEdge* edge = m_phyBody->GetContactList(); edge; edge = edge->next) {
    // The first touching contact is taken, even when several shapes of the two sprites meet.
    if (edge->other == other->m_phyBody && IsTouching(edge)) {
      m_pCollisionContact = edge->contact;
      MayUpdate();
      return true;
    }
  }
  return false;
}

float cSprite::GetPhysicsCollisionWorldX() const {
  return m_pCollisionContact ? ToVirtualX(FirstWorldPoint(m_pCollisionContact).x) : 0;
}

float cSprite::GetPhysicsCollisionWorldY() const {
  return m_pCollisionContact ? ToVirtualY(FirstWorldPoint(m_pCollisionContact).y) : 0;
}

// The collision point in the sprite's own frame.
float cSprite::GetPhysicsCollisionX() const {
  // Without this check the world read-outs of 0 would pass for a point at the world's origin.
  if (!m_pCollisionContact) return 0;
  const float dx = GetPhysicsCollisionWorldX() - m_fX, dy = GetPhysicsCollisionWorldY() - m_fY;
  return std::cos(m_fAngle) * dx + std::sin(m_fAngle) * dy;
}

float cSprite::GetPhysicsCollisionY() const {
  if (!m_pCollisionContact) return 0;
  const float dx = GetPhysicsCollisionWorldX() - m_fX, dy = GetPhysicsCollisionWorldY() - m_fY;
  return std::cos(m_fAngle) * dy - std::sin(m_fAngle) * dx;
}

}  // namespace zyr
