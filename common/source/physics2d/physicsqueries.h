// What the 2D contact, collision and distance queries keep between calls. Contacts belong to the
// world and go in a step or with their bodies, so each step forgets the iterations and the kept
// results, and a body about to lose its contacts releases them first.
#pragma once

class b2Body;
class b2Contact;

namespace zyr {

class cSprite;

struct PhysicsQueries {
  b2Contact* contact = nullptr;           // the world's contact iteration
  cSprite* contactSprite = nullptr;       // whose contacts are walked (its current contact edge)
  cSprite* collisionSprite = nullptr;     // sprite 1 of the last collision test (its kept contact)
  cSprite* distanceSprite = nullptr;      // sprite 1 of the last distance (its distance result)
};

PhysicsQueries& GetPhysicsQueries();

// Each step: the iterations and the kept collision and distance sprites are forgotten.
void ForgetSteppedQueries();
// A sprite going away: nothing kept refers to it afterwards, the ray-cast hit included.
void ForgetSpriteInQueries(const cSprite* sprite);
// Before the body's contacts are destroyed (its body deactivated or destroyed, or a fixture of it
// destroyed): the world's iteration moves past them, every sprite walking its contacts moves past
// the edges that lead to the body, and a kept collision contact of the body is dropped.
void ReleaseBodyContacts(b2Body* body);
// Master reset: no iteration, collision or distance kept (a ray cast's result lasts until the
// next ray cast).
void Reset2DContactsCollisionsAndRayCasts();

}  // namespace zyr
