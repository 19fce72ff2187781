// One island of a step: bodies linked by touching contacts and joints, sized exactly and solved on
// whichever thread takes it. Static bodies can be shared with islands solved at the same time, so
// the island reads them only and keeps its own table of their solver indices.
#pragma once

#include "box2d/b2_body.h"
#include "box2d/b2_time_step.h"
#include "dynamics/b2staticbodytable.h"

class b2Allocator;
class b2Contact;
class b2ContactListener;
class b2ContactSolver;
class b2Joint;
struct b2ContactVelocityConstraint;
struct b2Profile;

class b2Island {
 public:
  b2Island(int32 bodyCapacity, int32 contactCapacity, int32 jointCapacity, b2Allocator* allocator,
           b2ContactListener* listener);
  ~b2Island();
  b2Island(const b2Island&) = delete;
  b2Island& operator=(const b2Island&) = delete;

  void Clear() {
    m_bodyCount = 0;
    m_staticBodyCount = 0;
    m_contactCount = 0;
    m_jointCount = 0;
  }

  void Add(b2Body* body) {
    b2Assert(m_bodyCount < m_bodyCapacity);
    body->m_islandIndex = m_bodyCount;
    m_bodies[m_bodyCount++] = body;
    if (body->m_type == b2_staticBody) ++m_staticBodyCount;
  }
  void Add(b2Contact* contact) {
    b2Assert(m_contactCount < m_contactCapacity);
    m_contacts[m_contactCount++] = contact;
  }
  void Add(b2Joint* joint) {
    b2Assert(m_jointCount < m_jointCapacity);
    m_joints[m_jointCount++] = joint;
  }

  // Main thread: makes the static-body table (when the island has static bodies) and the contact
  // solver with its constraint arrays, which Solve fills.
  void InitContactSolver(const b2TimeStep& step);

  // Any thread: writes only the island's own non-static bodies, contacts and joints.
  void Solve(b2Profile* profile, const b2TimeStep& step, const b2Vec2& gravity, bool allowSleep);

  // Main thread: one time-of-impact sub-step of the bodies toiIndexA and toiIndexB.
  void SolveTOI(const b2TimeStep& subStep, int32 toiIndexA, int32 toiIndexB);

  void Report(const b2ContactVelocityConstraint* constraints);

  b2Allocator* m_allocator;
  b2ContactListener* m_listener;

  b2Body** m_bodies;
  b2Contact** m_contacts;
  b2Joint** m_joints;

  b2Position* m_positions;
  b2Velocity* m_velocities;

  b2StaticBodyEntry* m_staticBodies = nullptr;
  int32 m_staticTableCount = 0;

  int32 m_bodyCount = 0;
  int32 m_staticBodyCount = 0;
  int32 m_jointCount = 0;
  int32 m_contactCount = 0;

  int32 m_bodyCapacity;
  int32 m_contactCapacity;
  int32 m_jointCapacity;

  b2ContactSolver* m_contactSolver = nullptr;

 private:
  void DestroyContactSolver();
};

// A measure of the time the island's Solve takes, for sharing islands out among lanes: its
// constraints. Bodies alone are left out: a body without constraints takes about as long to solve
// as it takes the calling thread to fetch it back from another lane's cache afterwards.
inline int32 b2IslandWork(const b2Island& island) { return island.m_contactCount + island.m_jointCount; }
