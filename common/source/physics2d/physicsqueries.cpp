// The kept state of the 2D queries and the contact, collision and distance commands.
#include "physics2d/physicsqueries.h"

#include <initializer_list>

#include "box2d/box2d.h"
#include "core/apperrors.h"
#include "physics2d/bodysprite.h"
#include "core/registries.h"
#include "physics2d/physicsunits.h"
#include "physics2d/physicsworld2d.h"
#include "physics2d/raycast.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {
namespace {

// A contact can hold the body on either side, so both fixtures are tested.
bool Involves(const b2Contact* contact, const b2Body* body) {
  return contact->GetFixtureA()->GetBody() == body || contact->GetFixtureB()->GetBody() == body;
}

// The library lists a contact as soon as two fixtures' bounding boxes overlap, so the ones that do
// not touch have to be skipped. Gives null at the end of the list, and for null.
b2Contact* FirstTouching(b2Contact* contact) {
  while (contact && !contact->IsTouching()) contact = contact->GetNext();
  return contact;
}

// The world's iteration moves past the contacts of the body, touching or not.
void StepWorldContactPast(const b2Body* body) {
  // A reference, so the loop moves the kept iteration itself and not a copy.
  b2Contact*& contact = GetPhysicsQueries().contact;
  while (contact && Involves(contact, body)) contact = contact->GetNext();
}

// A sprite of the collision and distance commands: reported by its signed ID when missing.
cSprite* FindSprite(uint32_t spriteID) {
  cSprite* sprite = spriteRegistry.GetItem(spriteID);
  if (!sprite) ReportMessage("Error", __FILE__, __LINE__, "Sprite %d does not exist", int(spriteID));
  return sprite;
}

}  // namespace

// One state for the whole program, made at the first call; the queries below leave their results
// here for the getters that follow them.
PhysicsQueries& GetPhysicsQueries() {
  static PhysicsQueries queries;
  return queries;
}

// Drops the world contact and all three kept sprites, after which the getters that rely on them
// give 0 or null until a new query is made.
void ForgetSteppedQueries() {
  PhysicsQueries& queries = GetPhysicsQueries();
  queries.contact = nullptr;
  queries.contactSprite = nullptr;
  queries.collisionSprite = nullptr;
  queries.distanceSprite = nullptr;
}

// Clears only the places that hold this sprite, so queries kept for other sprites go on.
void ForgetSpriteInQueries(const cSprite* sprite) {
  PhysicsQueries& queries = GetPhysicsQueries();
  if (queries.contactSprite == sprite) queries.contactSprite = nullptr;
  if (queries.collisionSprite == sprite) queries.collisionSprite = nullptr;
  if (queries.distanceSprite == sprite) queries.distanceSprite = nullptr;
  ForgetRayCastSprite(sprite);
}

// Has to run while the body still exists, because the library frees a body's contacts together
// with it. Three kinds of kept pointers are moved off them: the world iteration, the iterations of
// touching sprites and the kept collision.
void ReleaseBodyContacts(b2Body* body) {
  if (!body) return;
  StepWorldContactPast(body);
  // Each edge leads to the body on the other side. That body's sprite may be iterating over its
  // own contacts and stand on one shared with this body.
  for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next)
    if (cSprite* other = SpriteOf(edge->other)) other->StepContactEdgePast(body);
  cSprite* kept = GetPhysicsQueries().collisionSprite;
  // The kept collision is dropped only if this body is part of it.
  if (kept && kept->GetCollisionContact() && Involves(kept->GetCollisionContact(), body)) kept->ForgetCollisionContact();
}

void Reset2DContactsCollisionsAndRayCasts() { ForgetSteppedQueries(); }

void PrepareToDeleteSpriteContacts(cSprite* sprite) {
  b2Contact*& contact = GetPhysicsQueries().contact;
  // Goes by the fixtures' sprites, where ReleaseBodyContacts goes by the body. All contacts of the
  // sprite that follow each other are skipped.
  while (contact && (SpriteOf(contact->GetFixtureA()) == sprite || SpriteOf(contact->GetFixtureB()) == sprite))
    contact = contact->GetNext();
}

// The world's contacts.
int GetFirstContact() {
  b2Contact*& contact = GetPhysicsQueries().contact;
  // Starts over from the head of the world's list. Without a world there is no contact, and the
  // kept one becomes null.
  contact = g_pPhysicsWorld ? FirstTouching(g_pPhysicsWorld->GetContactList()) : nullptr;
  return contact ? 1 : 0;
}

int GetNextContact() {
  b2Contact*& contact = GetPhysicsQueries().contact;
  // Once the iteration has ended, or before GetFirstContact, this stays at 0 and does not start
  // again.
  if (!contact) return 0;
  contact = FirstTouching(contact->GetNext());
  return contact ? 1 : 0;
}

// Sprites 1 and 2 are the contact's fixtures A and B, an order the library chooses; callers should
// not expect a certain sprite to come first.
cSprite* GetContactSprite1() {
  const b2Contact* contact = GetPhysicsQueries().contact;
  return contact ? SpriteOf(contact->GetFixtureA()) : nullptr;
}

cSprite* GetContactSprite2() {
  const b2Contact* contact = GetPhysicsQueries().contact;
  return contact ? SpriteOf(contact->GetFixtureB()) : nullptr;
}

// 0 stands for no current contact as well as for a fixture without a sprite.
uint32_t GetContactSpriteID1() {
  const cSprite* sprite = GetContactSprite1();
  return sprite ? sprite->GetID() : 0;
}

uint32_t GetContactSpriteID2() {
  const cSprite* sprite = GetContactSprite2();
  return sprite ? sprite->GetID() : 0;
}

// The first manifold point, taken through body B's transform.
static b2Vec2 ContactPoint(const b2Contact* contact) {
  return b2Mul(contact->GetFixtureB()->GetBody()->GetTransform(), contact->GetManifold()->points[0].localPoint);
}

// Worked out anew on each call from the contact's present data, not stored by GetFirstContact.
float GetContactWorldX() {
  const b2Contact* contact = GetPhysicsQueries().contact;
  return contact ? ToVirtualX(ContactPoint(contact).x) : 0;
}

float GetContactWorldY() {
  const b2Contact* contact = GetPhysicsQueries().contact;
  return contact ? ToVirtualY(ContactPoint(contact).y) : 0;
}

// One sprite's contacts.
int GetSpriteFirstContact(uint32_t spriteID) {
  cSprite*& kept = GetPhysicsQueries().contactSprite;
  // Cleared first, so after a failed start the getters give 0 instead of the previous sprite's
  // contact.
  kept = nullptr;
  cSprite* sprite = spriteRegistry.GetItem(spriteID);
  if (!sprite) {
    ReportMessage("Error", __FILE__, __LINE__, "Sprite %d does not exist", int(spriteID));
    return 0;
  }
  if (!sprite->GetBody()) {
    // Without a world SetSpritePhysicsOn has said why no sprite has a body.
    if (g_pPhysicsWorld)
      ReportMessage("Error", __FILE__, __LINE__, "Sprite %d is not setup for physics", int(spriteID));
    return 0;
  }
  // The sprite keeps its own place in its contact list; only which sprite is being walked is kept
  // here, and only if it has a contact.
  if (!sprite->GetFirstContact()) return 0;
  kept = sprite;
  return 1;
}

// Needs a successful GetSpriteFirstContact before it; otherwise no sprite is kept and the result
// is 0.
int GetSpriteNextContact() {
  cSprite* kept = GetPhysicsQueries().contactSprite;
  return kept && kept->GetNextContact() ? 1 : 0;
}

cSprite* GetSpriteContactSprite() {
  const cSprite* kept = GetPhysicsQueries().contactSprite;
  return kept ? kept->GetContactSprite() : nullptr;
}

uint32_t GetSpriteContactSpriteID() {
  const cSprite* sprite = GetSpriteContactSprite();
  return sprite ? sprite->GetID() : 0;
}

float GetSpriteContactWorldX() {
  const cSprite* kept = GetPhysicsQueries().contactSprite;
  return kept ? kept->GetContactWorldX() : 0;
}

float GetSpriteContactWorldY() {
  const cSprite* kept = GetPhysicsQueries().contactSprite;
  return kept ? kept->GetContactWorldY() : 0;
}

// Collision between two sprites' bodies.
int GetPhysicsCollision(uint32_t spriteID1, uint32_t spriteID2) {
  cSprite* sprite1 = FindSprite(spriteID1);
  if (!sprite1) return 0;
  cSprite* sprite2 = FindSprite(spriteID2);
  if (!sprite2) return 0;
  for (uint32_t id : {spriteID1, spriteID2}) {
    // Both IDs were found just above, so the lookup gives a sprite. Going through the IDs lets the
    // report name the one without a body.
    if (!spriteRegistry.GetItem(id)->GetBody()) {
      if (g_pPhysicsWorld) ReportMessage("Error", __FILE__, __LINE__, "Sprite %d not setup for physics", int(id));
      return 0;
    }
  }
  // Kept before the test, so the position getters refer to sprite 1 of the latest call even when
  // it finds no collision.
  GetPhysicsQueries().collisionSprite = sprite1;
  return sprite1->GetPhysicsCollision(sprite2) ? 1 : 0;
}

float GetPhysicsCollisionX() {
  const cSprite* kept = GetPhysicsQueries().collisionSprite;
  return kept ? kept->GetPhysicsCollisionX() : 0;
}

float GetPhysicsCollisionY() {
  const cSprite* kept = GetPhysicsQueries().collisionSprite;
  return kept ? kept->GetPhysicsCollisionY() : 0;
}

// Like the other collision getters, reads what the kept sprite stored and gives 0 before the first
// query.
float GetPhysicsCollisionWorldX() {
  const cSprite* kept = GetPhysicsQueries().collisionSprite;
  return kept ? kept->GetPhysicsCollisionWorldX() : 0;
}

float GetPhysicsCollisionWorldY() {
  const cSprite* kept = GetPhysicsQueries().collisionSprite;
  return kept ? kept->GetPhysicsCollisionWorldY() : 0;
}

// Distance between two sprites' main shapes.
float GetSpriteDistance(uint32_t spriteID1, uint32_t spriteID2) {
  cSprite* sprite1 = FindSprite(spriteID1);
  if (!sprite1) return 0;
  cSprite* sprite2 = FindSprite(spriteID2);
  if (!sprite2) return 0;
  // Sprite 1 holds the result and both nearest points, so the point getters below ask it alone. A
  // call with a missing sprite returns earlier and leaves the former result in place.
  GetPhysicsQueries().distanceSprite = sprite1;
  return sprite1->GetDistance(sprite2);
}

float GetSpriteDistancePoint1X() {
  const cSprite* kept = GetPhysicsQueries().distanceSprite;
  return kept ? kept->GetDistancePoint1X() : 0;
}

float GetSpriteDistancePoint1Y() {
  const cSprite* kept = GetPhysicsQueries().distanceSprite;
  return kept ? kept->GetDistancePoint1Y() : 0;
}

float GetSpriteDistancePoint2X() {
  const cSprite* kept = GetPhysicsQueries().distanceSprite;
  return kept ? kept->GetDistancePoint2X() : 0;
}

float GetSpriteDistancePoint2Y() {
  const cSprite* kept = GetPhysicsQueries().distanceSprite;
  return kept ? kept->GetDistancePoint2Y() : 0;
}

}  // namespace zyr
