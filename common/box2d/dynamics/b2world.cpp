/*
 * Keeps the world's bodies and joints, passes queries on to the broad-phase and starts and stops
 * the solver threads. New bodies and joints go to the head of doubly linked lists, and a joint
 * also hangs in a list of each of its two bodies through edges stored inside the joint. Creating
 * and destroying do nothing while the world is locked. The set of worker threads is never changed
 * in part: it is stopped as a whole and built anew.
 */
#include "dynamics/b2world.h"

#include <new>

#include "box2d/b2_body.h"
#include "box2d/b2_contact.h"
#include "box2d/b2_fixture.h"
#include "box2d/b2_joint.h"
#include "dynamics/b2islandworker.h"
#include "zyr.h"

b2World::b2World(const b2Vec2& gravity) : m_gravity(gravity) {
  m_contactManager.m_allocator = &m_blockAllocator;
  // The threads use m_queue as soon as they start; as a member it is already constructed here.
  SetWorkerThreads(zyr::GetNumProcessors());
}

b2World::~b2World() {
  for (b2Body* b = m_bodyList; b; b = b->m_next) {
    b2Fixture* f = b->m_fixtureList;
    while (f) {
      b2Fixture* next = f->m_next;
      // Proxies are not taken out of the broad-phase one by one, as DestroyBody does, because the
      // broad-phase goes with the world. The count is cleared so that the fixture holds none when
      // it is destroyed.
      f->m_proxyCount = 0;
      f->Destroy(&m_blockAllocator);
      f = next;
    }
  }
  // Must happen before the members are destroyed, since the workers wait on the queue's signals.
  StopWorkerThreads();
}

b2Body* b2World::CreateBody(const b2BodyDef* def) {
  if (IsLocked()) return nullptr;
  b2Body* b = new (m_blockAllocator.Allocate(sizeof(b2Body))) b2Body(def, this);
  b->m_prev = nullptr;
  b->m_next = m_bodyList;
  if (m_bodyList) m_bodyList->m_prev = b;
  m_bodyList = b;
  ++m_bodyCount;
  return b;
}

void b2World::DestroyBody(b2Body* b) {
  b2Assert(m_bodyCount > 0);
  if (IsLocked()) return;

  b2JointEdge* je = b->m_jointList;
  while (je) {
    b2Joint* joint = je->joint;
    // Step on first: the edge is part of the joint and is gone after DestroyJoint. The listener
    // hears of the joint while it can still be read.
    je = je->next;
    if (m_destructionListener) m_destructionListener->SayGoodbye(joint);
    DestroyJoint(joint);
    b->m_jointList = je;
  }
  b->m_jointList = nullptr;

  b2ContactEdge* ce = b->m_contactList;
  while (ce) {
    b2Contact* contact = ce->contact;
    ce = ce->next;
    m_contactManager.Destroy(contact);
  }
  b->m_contactList = nullptr;

  b2Fixture* f = b->m_fixtureList;
  while (f) {
    b2Fixture* fixture = f;
    f = f->m_next;
    if (m_destructionListener) m_destructionListener->SayGoodbye(fixture);
    // The broad-phase leads back to the fixture through its proxies, so they must go before the
    // fixture's memory does.
    fixture->DestroyProxies(&m_contactManager.m_broadPhase);
    fixture->Destroy(&m_blockAllocator);
    fixture->~b2Fixture();
    m_blockAllocator.Free(fixture, sizeof(b2Fixture));
    // Kept up to date in every round, so that a listener called for the next fixture does not meet
    // a freed one in the body's list.
    b->m_fixtureList = f;
    b->m_fixtureCount -= 1;
  }
  b->m_fixtureList = nullptr;
  b->m_fixtureCount = 0;

  if (b->m_prev) b->m_prev->m_next = b->m_next;
  if (b->m_next) b->m_next->m_prev = b->m_prev;
  if (b == m_bodyList) m_bodyList = b->m_next;
  --m_bodyCount;
  b->~b2Body();
  m_blockAllocator.Free(b, sizeof(b2Body));
}

// Contacts between the two bodies are filtered again: a joint may decide whether they collide.
void b2World::FlagContactsForFiltering(b2Body* bodyA, b2Body* bodyB) {
  // One body's list is enough, as a contact between the two hangs in both.
  for (b2ContactEdge* edge = bodyB->GetContactList(); edge; edge = edge->next) {
    if (edge->other == bodyA) edge->contact->FlagForFiltering();
  }
}

void b2World::LinkEdge(b2JointEdge* edge, b2Joint* joint, b2Body* body, b2Body* other) {
  edge->joint = joint;
  edge->other = other;
  edge->prev = nullptr;
  edge->next = body->m_jointList;
  if (body->m_jointList) body->m_jointList->prev = edge;
  body->m_jointList = edge;
}

void b2World::UnlinkEdge(b2JointEdge* edge, b2Body* body) {
  if (edge->prev) edge->prev->next = edge->next;
  if (edge->next) edge->next->prev = edge->prev;
  if (edge == body->m_jointList) body->m_jointList = edge->next;
  edge->prev = nullptr;
  edge->next = nullptr;
}

b2Joint* b2World::CreateJoint(const b2JointDef* def) {
  if (IsLocked()) return nullptr;
  b2Joint* j = b2Joint::Create(def, &m_blockAllocator);
  j->m_prev = nullptr;
  j->m_next = m_jointList;
  if (m_jointList) m_jointList->m_prev = j;
  m_jointList = j;
  ++m_jointCount;
  // Each edge names the opposite body, so a walk over one body's joints reaches its neighbours
  // directly.
  LinkEdge(&j->m_edgeA, j, j->m_bodyA, j->m_bodyB);
  LinkEdge(&j->m_edgeB, j, j->m_bodyB, j->m_bodyA);
  if (!def->collideConnected) FlagContactsForFiltering(def->bodyA, def->bodyB);
  return j;
}

void b2World::DestroyJoint(b2Joint* j) {
  if (IsLocked()) return;
  // Read now, because the joint is freed before the value is needed.
  const bool collideConnected = j->m_collideConnected;
  if (j->m_prev) j->m_prev->m_next = j->m_next;
  if (j->m_next) j->m_next->m_prev = j->m_prev;
  if (j == m_jointList) m_jointList = j->m_next;

  b2Body* bodyA = j->m_bodyA;
  b2Body* bodyB = j->m_bodyB;
  // Bodies at rest may have been held up by the joint and must be able to move without it.
  bodyA->SetAwake(true);
  bodyB->SetAwake(true);
  UnlinkEdge(&j->m_edgeA, bodyA);
  UnlinkEdge(&j->m_edgeB, bodyB);
  b2Joint::Destroy(j, &m_blockAllocator);
  b2Assert(m_jointCount > 0);
  --m_jointCount;
  if (!collideConnected) FlagContactsForFiltering(bodyA, bodyB);
}

void b2World::SetAllowSleeping(bool flag) {
  if (flag == m_allowSleep) return;
  m_allowSleep = flag;
  // Allowing sleep leaves the bodies as they are; forbidding it must wake those already asleep.
  if (m_allowSleep) return;
  for (b2Body* b = m_bodyList; b; b = b->m_next) b->SetAwake(true);
}

void b2World::SetAutoClearForces(bool flag) {
  if (flag) {
    m_flags |= e_clearForces;
  } else {
    m_flags &= ~e_clearForces;
  }
}

// Only awake bodies can hold a force: the library's force functions add nothing to sleeping or
// non-dynamic bodies, and a body that falls asleep or changes its type drops its force. So the
// force lines of resting bodies are not touched.
void b2World::ClearForces() {
  for (b2Body* body = m_bodyList; body; body = body->GetNext()) {
    if (!body->IsAwake()) continue;
    body->m_force.SetZero();
    body->m_torque = 0.0f;
  }
}

namespace {

struct QueryWrapper {
  // Called once per proxy, so a fixture with several child shapes can be reported more than once.
  // The callback's answer decides whether the query goes on.
  bool QueryCallback(int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
    return callback->ReportFixture(proxy->fixture);
  }
  const b2BroadPhase* broadPhase;
  b2QueryCallback* callback;
};

struct RayCastWrapper {
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
    b2Fixture* fixture = proxy->fixture;
    b2RayCastOutput output;
    // The bounds were hit but not the shape: returning the current fraction leaves the ray as long
    // as it was.
    if (!fixture->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
    const float fraction = output.fraction;
    // From (0, 0) to (10, 0), a fraction of 0.3 gives the point (3, 0).
    const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
    return callback->ReportFixture(fixture, point, output.normal, fraction);
  }
  const b2BroadPhase* broadPhase;
  b2RayCastCallback* callback;
};

}  // namespace

void b2World::QueryAABB(b2QueryCallback* callback, const b2AABB& aabb) const {
  QueryWrapper wrapper{&m_contactManager.m_broadPhase, callback};
  m_contactManager.m_broadPhase.Query(&wrapper, aabb);
}

void b2World::RayCast(b2RayCastCallback* callback, const b2Vec2& point1, const b2Vec2& point2) const {
  RayCastWrapper wrapper{&m_contactManager.m_broadPhase, callback};
  b2RayCastInput input;
  // Fractions are measured from p1 to p2, so 1 covers exactly the segment asked for.
  input.maxFraction = 1.0f;
  input.p1 = point1;
  input.p2 = point2;
  m_contactManager.m_broadPhase.RayCast(&wrapper, input);
}

// The calling thread is one of the lanes: count lanes take count - 1 workers.
void b2World::SetWorkerThreads(int32 count) {
  StopWorkerThreads();
  if (count < 0) count = zyr::GetNumProcessors();
  // 0 becomes 1 and ends below without workers; StopWorkerThreads has already set the lane count
  // to 1.
  count = b2Clamp(count, 1, b2_maxWorkerThreads);
  if (count < 2) return;
  m_workers = new IslandWorkerThread*[count - 1];
  int32 started = 0;
  for (int32 i = 0; i < count - 1; ++i) {
    auto* worker = new IslandWorkerThread(&m_queue);
    worker->Start();
    if (!worker->HasThread()) {
      // The system refused the thread: the workers that did start are the set.
      zyr::Warning("Failed to start a physics worker thread");
      // It never entered the array, so StopWorkerThreads will not see it.
      delete worker;
      break;
    }
    m_workers[started++] = worker;
  }
  // With 8 lanes asked for and 5 workers started, this is 6. Loops over m_workers rely on it being
  // one more than the entries filled.
  m_workerCount = started + 1;
  // Frees the array that stayed empty and sets the pointer back to null.
  if (started == 0) StopWorkerThreads();
}

void b2World::StopWorkerThreads() {
  if (m_workers) {
    // Every worker is asked before any is woken: a sleeper tests the request when it wakes and
    // would wait again without it.
    for (int32 i = 0; i < m_workerCount - 1; ++i) m_workers[i]->Stop();
    winapi::Sleep(1);
    m_queue.startSignal.Lock();
    m_queue.startSignal.Broadcast();
    m_queue.startSignal.Unlock();
    for (int32 i = 0; i < m_workerCount - 1; ++i) {
      // A worker's object must outlive its thread, which still reads it while it runs out.
      if (m_workers[i]->IsRunning()) m_workers[i]->Join();
      delete m_workers[i];
    }
    delete[] m_workers;
    m_workers = nullptr;
    // Any job left belongs to the temporary allocator.
    winapi::EnterCriticalSection(&m_queue.lock);
    m_queue.head.store(nullptr, std::memory_order_relaxed);
    winapi::LeaveCriticalSection(&m_queue.lock);
  }
  // Also reached without workers, so calling this twice does no harm.
  m_workerCount = 1;
}
